// SPDX-License-Identifier: MIT
// Feedback mail through a real SMTP server (aiosmtpd) and a stand-in "xdg-email" on PATH.
#include "online/DesktopMail.h"
#include "online/FeedbackDelivery.h"
#include "online/PictureMail.h"
#include "online/SmtpSender.h"

#include "OnlineTestSupport.h"
#include "TempDir.h"
#include "support/online/LoopbackPeers.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace kalvor::online {
namespace {

// The body of a received message as Python's mail parser decodes it (UTF-8).
std::string decodedBody(const std::filesystem::path& eml) {
    // Python's mail parser reads the saved message, decodes the payload by its declared charset
    // and writes it back as UTF-8; the file path is wrapped in single quotes for the shell.
    const std::string cmd =
        "/usr/bin/python3 -c \"import email,sys; m=email.message_from_binary_file(open(sys.argv[1],"
        "'rb')); sys.stdout.buffer.write(m.get_payload(decode=True).decode(m.get_content_charset())"
        ".encode('utf-8'))\" '" +
        eml.string() + "'";
    std::string out;
    // If the command cannot start, the result stays empty and the comparison with the expected
    // body fails.
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Polls every 50 ms, at most 100 times (about 5 s), since the sink may write the message after
// sendSmtp has returned.
bool waitFor(const std::filesystem::path& file) {
    for (int i = 0; i < 100 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(file);
}

TEST(SmtpSend, TheMessageDecodesToTheExactBody) {
    test::TempDir box;
    auto sink = test::startSmtpSink(box.path());
    ASSERT_TRUE(sink) << "aiosmtpd did not start";
    // The body covers lines starting with "." and "..", a line with a trailing blank, non-ASCII
    // letters and a 120-character tail, cases that SMTP dot handling and quoted-printable line
    // splitting must carry through unchanged.
    const std::string body = "\r\n Название фирмы: «Ёлка» & Co\r\n Род деятельности: первая\r\n."
                             "\r\n..две точки\r\n строка с пробелом в конце \r\n ID: " +
                             std::string(120, 'x');
    SmtpOptions options;
    // The resolver is asked for the recipient's domain and points it at loopback, so the message
    // reaches the sink on its port.
    options.resolver = [&](const std::string& domain) {
        EXPECT_EQ(domain, "kalvor.example");
        return std::vector<std::string>{"127.0.0.1"};
    };
    options.port = sink->port();
    auto sent = sendSmtp(
        {"info@kalvor.example", "reklama@kalvor.example", "Feedback: New Contact", body}, options);
    ASSERT_TRUE(sent) << sent.error().message;
    ASSERT_TRUE(waitFor(box / "0.eml"));
    std::string lf = body + "\r\n"; // Python's parser gives lines ended with "\n"
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.replace(at, 2, "\n");
    EXPECT_EQ(decodedBody(box / "0.eml"), lf);
    // The envelope file holds the sender and the recipient, one per line, as the sink received
    // them.
    EXPECT_EQ(test::readFile(box / "0.env"), "info@kalvor.example\nreklama@kalvor.example\n");
    const std::string raw = test::readFile(box / "0.eml");
    EXPECT_NE(raw.find("Subject: Feedback: New Contact\r\n"), std::string::npos);
}

TEST(SmtpSend, NoServerIsAFailure) {
    SmtpOptions options;
    // One route to a loopback port with nothing listening, so sending fails at the connection step
    // with error code 1.
    options.routes = {{"127.0.0.1", test::freeLoopbackPort()}};
    options.connect = 3;
    auto sent = sendSmtp({"info@kalvor.example", "reklama@kalvor.example", "s", "b"}, options);
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error().code, 1);
}

TEST(SmtpSend, RoutesFallBackToTheDomainItself) {
    SmtpOptions options;
    // An empty resolver answer leaves the recipient's domain itself as the only route, on the
    // standard SMTP port 25.
    options.resolver = [](const std::string&) { return std::vector<std::string>{}; };
    auto routes = smtpRoutes("reklama@kalvor.example", options);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].host, "kalvor.example");
    EXPECT_EQ(routes[0].port, 25);
}

// An "xdg-email" that records its arguments, one per line, and exits with $STUB_EXIT.
class MailProgramStub : public ::testing::Test {
protected:
    // The script prints each argument followed by a "--" line into the file named by STUB_ARGS, so
    // an argument holding line breaks stays recognisable, and exits with STUB_EXIT or 0;
    // owner-only permissions make it executable.
    void SetUp() override {
        auto script =
            bin.write("xdg-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' "
                                   "\"$a\"; done > \"$STUB_ARGS\"\nexit ${STUB_EXIT:-0}\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // bin is declared before the ScopedEnv members, so the folder exists when PATH is set and is
    // removed only after they have restored the environment.
    test::TempDir bin;
    // Putting the stub's folder first on PATH makes it the "xdg-email" that gets run.
    test::ScopedEnv path{"PATH", bin.path().string() + ":" + std::getenv("PATH")};
    test::ScopedEnv args{"STUB_ARGS", (bin / "args").string()};
};

TEST_F(MailProgramStub, ArgumentsGoAsAVectorAndTheExitCodeDecides) {
    // Shell substitution and quoting in the body must reach the program as one literal argument,
    // which holds only if no shell parses it.
    const std::string body = "\r\n Название фирмы: $(touch /tmp/x); `id` 'q'\r\n ID: 1";
    ASSERT_TRUE(sendWithMailProgram("sales@kalvor.example", "Обратная связь", body));
    EXPECT_EQ(test::readFile(bin / "args"), "--utf8\n--\n--subject\n--\nОбратная связь\n--\n"
                                            "--body\n--\n" +
                                                body + "\n--\nsales@kalvor.example\n--\n");
    {
        // A nonzero exit of the mail program makes the send fail.
        test::ScopedEnv exit("STUB_EXIT", "3");
        EXPECT_FALSE(sendWithMailProgram("sales@kalvor.example", "s", "b"));
    }
    // With the args file removed, its absence after the call shows that a recipient starting with
    // "--" is refused before the program runs.
    std::filesystem::remove(bin / "args");
    EXPECT_FALSE(sendWithMailProgram("--attach=/etc/passwd", "s", "b"));
    EXPECT_FALSE(std::filesystem::exists(bin / "args"));
}

TEST_F(MailProgramStub, AMapPictureGoesAsAnAttachmentInAPrivateFolder) {
    // TMPDIR points into the test folder, so the mail's private folder is created there and can be
    // checked.
    test::ScopedEnv tmp("TMPDIR", bin.path().string());
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "picture bytes";
    const PictureMailText text{"Фрагмент карты Заречинск", "\n\n----\n $(id) `id`"};
    auto sent = mailPicture(png, text);
    ASSERT_TRUE(sent) << sent.error().message;
    EXPECT_EQ(sent->filename(), "kalvor.png");
    EXPECT_EQ(test::readFile(*sent), png);
    const auto folder = sent->parent_path();
    EXPECT_EQ(folder.parent_path(), bin.path());
    // The folder must grant everything to the owner and nothing to group or others.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(test::readFile(bin / "args"), "--utf8\n--\n--subject\n--\n" + text.subject +
                                                "\n--\n--body\n--\n" + text.body +
                                                "\n--\n--attach\n--\n" + sent->string() + "\n--\n");
    // Every mail gets a folder of its own; a failing mail program is reported.
    test::ScopedEnv exit("STUB_EXIT", "4");
    auto failed = mailPicture(png, text);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, 2);
}

TEST(PictureMail, SubjectAndBodyNameTheCityAndTheSecondSite) {
    EditionInfo e{};
    e.cityName = "Заречинск";
    e.secondWebAddress = "www.kalvor.example";
    const PictureMailText t = pictureMailText(e);
    EXPECT_EQ(t.subject, "Фрагмент карты Заречинск");
    EXPECT_EQ(t.body, "\n\n----\n У вас есть карта нашего города?\n Скачайте бесплатно: "
                      "www.kalvor.example");
}

TEST(FeedbackCascade, SendButtonTriesSmtpThenTheMailProgramThenTheLink) {
    const FeedbackAddresses to{"info@k.example", "reklama@k.example", "sales@k.example"};
    std::vector<std::string> calls;
    // Builds the two senders for one row: each records its call in calls and succeeds or fails as
    // the row says.
    auto senders = [&](bool smtpOk, bool programOk) {
        return FeedbackSenders{[&calls, smtpOk](const MailMessage& m) -> Status {
                                   calls.push_back("smtp " + m.from + " " + m.to + " " + m.subject);
                                   return smtpOk ? Status(Ok{}) : Status(Error{1, "no"});
                               },
                               [&calls, programOk](const std::string& t, const std::string& s,
                                                   const std::string&) -> Status {
                                   calls.push_back("program " + t + " " + s);
                                   return programOk ? Status(Ok{}) : Status(Error{1, "no"});
                               }};
    };
    // Each row gives the method, which senders succeed, how many senders run, the message shown
    // and whether a mailto link is left to open; Cascade stops at the first success and falls back
    // to the link only when both fail, while a single method never falls back.
    const struct {
        SendMethod method;
        bool smtpOk, programOk;
        size_t calls;
        const char* message;
        bool link;
    } rows[] = {
        {SendMethod::Cascade, true, true, 1, "Письмо успешно отправлено!", false},
        {SendMethod::Cascade, false, true, 2, "", false},
        {SendMethod::Cascade, false, false, 2, "", true},
        {SendMethod::Smtp, false, true, 1, "Невозможно отправить письмо!", false},
        {SendMethod::MailProgram, true, false, 1, "Невозможно отправить письмо используя MAPI!",
         false},
        {SendMethod::MailProgram, true, true, 1, "", false},
        {SendMethod::Mailto, true, true, 0, "", true},
    };
    for (const auto& r : rows) {
        calls.clear();
        auto out = sendFeedback(r.method, "\r\n ID: 1", to, senders(r.smtpOk, r.programOk));
        EXPECT_EQ(calls.size(), r.calls);
        EXPECT_EQ(out.message, r.message);
        EXPECT_EQ(out.linkToOpen.rfind("mailto:sales@k.example?subject=", 0) == 0, r.link);
    }
    calls.clear();
    // The recorded calls show the SMTP sender gets info@ to reklama@ with the English subject, and
    // the mail program gets the sales address with the organisation subject.
    sendFeedback(SendMethod::Cascade, "b", to, senders(false, false));
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "smtp info@k.example reklama@k.example Feedback: New Contact",
                         "program sales@k.example Обратная связь: Добавление организации"}));
}

} // namespace
} // namespace kalvor::online
