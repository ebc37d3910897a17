// SPDX-License-Identifier: MIT
#include "MailMessage.h"

#include "platform/Cp1251.h"

#include <sodium.h>

namespace kalvor::online {
namespace {

// Only printable ASCII from 0x20 to 0x7E counts; a tab or line break forces the encoded form.
bool isAscii(const std::string& text) {
    for (unsigned char ch : text)
        if (ch < 0x20 || ch > 0x7E) return false;
    return true;
}

// The encoded length includes a terminating NUL. Cutting at the first NUL leaves just the base64
// text.
std::string base64(const std::string& bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.find('\0'));
    return out;
}

// Non-ASCII text is converted from UTF-8 to CP1251 and sent as a base64 encoded word, matching the
// charset of the body.
std::string headerText(const std::string& utf8) {
    if (isAscii(utf8)) return utf8;
    return "=?windows-1251?B?" + base64(cp1251::fromUtf8(utf8)) + "?=";
}

// Uses UTC, which is why the zone is written as +0000.
std::string rfc5322Date(std::time_t now) {
    std::tm t{};
    gmtime_r(&now, &t);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &t);
    return text;
}

std::string messageId(const std::string& from) {
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    unsigned char random[16];
    randombytes_buf(random, sizeof random);
    char hex[sizeof random * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    const auto at = from.find('@');
    return "<" + std::string(hex) + "@" +
           (at == std::string::npos ? std::string("localhost") : from.substr(at + 1)) + ">";
}

} // namespace

// CR LF pairs become hard line breaks. Printable bytes other than "=" stay as they are. A blank
// stays only when it does not end a line; a trailing one becomes "=20". Everything else becomes
// "=XX", so "=" turns into "=3D". A soft break "=\r\n" is put in before a line would pass 75
// characters, which keeps each line within 76 characters with the "=".
std::string quotedPrintable(const std::string& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out, line;
    auto flushLine = [&](bool hard) {
        out += line;
        out += hard ? "\r\n" : "=\r\n";
        line.clear();
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto ch = static_cast<unsigned char>(bytes[i]);
        if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            flushLine(true);
            ++i;
            continue;
        }
        // Any following CR marks a line end, even one that is not part of a CR LF pair.
        const bool atLineEnd = i + 1 == bytes.size() || bytes[i + 1] == '\r';
        const bool blank = ch == ' ' || ch == '\t';
        std::string piece;
        if ((ch >= 33 && ch <= 126 && ch != '=') || (blank && !atLineEnd)) {
            piece = static_cast<char>(ch);
        } else {
            piece = {'=', hex[ch >> 4], hex[ch & 15]};
        }
        if (line.size() + piece.size() > 75) flushLine(false);
        line += piece;
    }
    // The last line gets no break here; composeMessage adds the final CR LF.
    out += line;
    return out;
}

std::string composeMessage(const MailMessage& mail, std::time_t now) {
    std::string m;
    m += "From: <" + mail.from + ">\r\n";
    m += "To: <" + mail.to + ">\r\n";
    m += "Subject: " + headerText(mail.subject) + "\r\n";
    m += "Date: " + rfc5322Date(now) + "\r\n";
    m += "Message-ID: " + messageId(mail.from) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=windows-1251\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n";
    // The empty line ends the headers. The body after it is CP1251, matching the Content-Type
    // charset.
    m += "\r\n";
    m += quotedPrintable(cp1251::fromUtf8(mail.body));
    m += "\r\n";
    return m;
}

} // namespace kalvor::online
