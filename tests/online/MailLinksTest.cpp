// SPDX-License-Identifier: MIT
#include "online/MailLinks.h"
#include "app/EditionInfo.h"
#include "online/MailMessage.h"

#include <gtest/gtest.h>

namespace kalvor::online {
namespace {

// Percent-decoding written for the test, independent of the encoder.
std::string decode(std::string_view text) {
    // Each "%" with two more characters after it becomes the byte those hex digits name, e.g.
    // "%41" gives 'A'; anything else, including a "%" too near the end, is copied as is.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The map link is compared byte for byte; the other rows check only the recipient prefix and that
// the subject decodes back to its UTF-8 text.
TEST(MailLinks, ShortcutsEncodeTheSubjectAsUtf8) {
    EXPECT_EQ(feedbackShortcutLink(FeedbackShortcut::Map, editionInfo()),
              "mailto:info@kalvor.example?subject=%D0%9E%D0%B1%D1%80%D0%B0%D1%82%D0%BD%D0%B0%D1%8F"
              "%20%D1%81%D0%B2%D1%8F%D0%B7%D1%8C%3A%20%D0%9E%D1%88%D0%B8%D0%B1%D0%BA%D0%B0%20%D0%BD"
              "%D0%B0%20%D0%BA%D0%B0%D1%80%D1%82%D0%B5.");
    const struct {
        FeedbackShortcut which;
        const char* to;
        const char* subject;
    } rows[] = {
        {FeedbackShortcut::Organisation, "info@kalvor.example",
         "Обратная связь: Ошибка в справочнике."},
        {FeedbackShortcut::Program, "support@kalvor.example",
         "Обратная связь: Ошибка в программе."},
        {FeedbackShortcut::Ideas, "support@kalvor.example",
         "Обратная связь: Предложения и пожелания."},
    };
    for (const auto& r : rows) {
        const std::string link = feedbackShortcutLink(r.which, editionInfo());
        const std::string head = std::string("mailto:") + r.to + "?subject=";
        // rfind at position 0 is a prefix test: the link must start with "mailto:", the row's
        // address and "?subject=".
        ASSERT_EQ(link.rfind(head, 0), 0u) << link;
        EXPECT_EQ(decode(link.substr(head.size())), r.subject);
    }
}

// The body carries "&", "#", "?cc=", blanks and CR LF; the link may keep only the one "?" and the
// one "&" the builder places before subject and body, so no value can add a field or end the body
// early.
TEST(MailLinks, FormLinkValuesCannotAddRecipientsOrCutTheBody) {
    const std::string body = "\r\n Название фирмы: A & B #1 ?cc=x@evil.example\r\n ID: 1";
    const std::string link = formMailtoLink("sales@kalvor.example", body);
    EXPECT_EQ(link.find('#'), std::string::npos);
    EXPECT_EQ(link.find_first_of(" \r\n"), std::string::npos);
    EXPECT_EQ(std::count(link.begin(), link.end(), '&'), 1);
    EXPECT_EQ(std::count(link.begin(), link.end(), '?'), 1);
    const auto bodyAt = link.find("&body=");
    ASSERT_NE(bodyAt, std::string::npos);
    // The decoded body gains one CR LF at its end, so the builder ends the body with a line break.
    EXPECT_EQ(decode(link.substr(bodyAt + 6)), body + "\r\n");
    EXPECT_EQ(decode(link.substr(0, bodyAt)),
              "mailto:sales@kalvor.example?subject=Обратная связь: Добавление организации.");
}

// No line between CR LF pairs may pass 76 characters, so the 200-character line must be split; "="
// and a space before a line end come out as =3D and =20, and byte 0xC0 as =C0.
TEST(MailMessage, QuotedPrintableKeepsLinesShortAndMarksWhatIsNotPlain) {
    const std::string longLine(200, 'a');
    const std::string qp = quotedPrintable(longLine + "\r\nx=y \r\n\xC0\r\n.");
    size_t start = 0;
    for (size_t end = qp.find("\r\n"); end != std::string::npos; end = qp.find("\r\n", start)) {
        EXPECT_LE(end - start, 76u);
        start = end + 2;
    }
    EXPECT_NE(qp.find("\r\nx=3Dy=20\r\n=C0\r\n.", 0), std::string::npos) << qp;
}

// With time 0 the Date header shows the epoch; the body is converted to windows-1251 and
// quoted-printable, so its two letters follow the blank line as =C4=E0.
TEST(MailMessage, HeadersNameSenderRecipientAndCharset) {
    const std::string m = composeMessage(
        {"info@kalvor.example", "reklama@kalvor.example", "Feedback: New Contact", "\r\n Да"}, 0);
    for (const char* header :
         {"From: <info@kalvor.example>\r\n", "To: <reklama@kalvor.example>\r\n",
          "Subject: Feedback: New Contact\r\n", "Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n",
          "Message-ID: <", "MIME-Version: 1.0\r\n",
          "Content-Type: text/plain; charset=windows-1251\r\n",
          "Content-Transfer-Encoding: quoted-printable\r\n\r\n\r\n =C4=E0\r\n"})
        EXPECT_NE(m.find(header), std::string::npos) << header;
}

} // namespace
} // namespace kalvor::online
