// SPDX-License-Identifier: MIT
// kalvor-cli update and feedback against independent loopback peers.
#include "OnlineTestSupport.h"
#include "TempDir.h"
#include "support/online/LoopbackPeers.h"
#include "support/online/UpdateServerFixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace kalvor {
namespace {

// Wraps the argument in single quotes for the shell and turns each embedded quote into '\''
// (close, escaped quote, reopen), so it's becomes 'it'\''s' and reaches the program as one
// unchanged argument.
std::string quote(const std::string& arg) {
    std::string q = "'";
    for (char ch : arg)
        q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// Runs kalvor-cli with the arguments; returns its output and sets `code`.
std::string cli(const std::vector<std::string>& args, int& code) {
    std::string cmd = quote(KALVOR_CLI);
    for (const auto& a : args)
        cmd += " " + quote(a);
    std::string out;
    // Standard error is merged into the captured text so that usage diagnostics, such as the
    // unknown-field line, can be compared like normal output.
    cmd += " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    // fread returns 0 at end of output, which ends the loop; each chunk appends exactly n bytes,
    // so output longer than 4096 bytes arrives whole.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    // pclose waits for the child and returns a wait status; WEXITSTATUS takes the exit code from
    // it. The tests expect 0 on success, 1 when the operation is refused or fails, and 2 for a
    // usage error.
    const int status = ::pclose(p);
    code = WEXITSTATUS(status);
    return out;
}

// A substring test lets each assertion pin one fragment of the JSON without depending on the
// fields around it.
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(CliUpdate, InstallThroughTheNamedProxyKeepsTheVerifiedPackage) {
    test::TempDir site, settings, proxyDir, home;
    // Settings are read from a temporary config home, so nothing from the real user's
    // configuration affects the run.
    test::ScopedEnv config("XDG_CONFIG_HOME", home.path().string());
    auto server = test::startUpdateServer(site.path(), site / "requests.log");
    auto proxy = test::startHttpProxy(proxyDir.path(), "kalvor", "s3cret");
    // Both peers must be running before the test goes on, because later lines dereference them for
    // their addresses.
    ASSERT_TRUE(server && proxy);
    const auto keys = test::SigningKeys::make();
    // The package and its description are published signed with keys; the returned value is what
    // the command receives as --url.
    const std::string info = test::publish(site.path(), server->address(), {}, keys);
    test::ScopedEnv password("KALVOR_PROXY_PASSWORD", "s3cret");
    int code = -1;
    const std::string out = cli({"update", "install", "--url", info, "--proxy", proxy->address(),
                                 "--proxy-user", "kalvor", "--settings", settings.path().string(),
                                 "--public-key", keys.publicHex, "--json"},
                                code);
    EXPECT_EQ(code, 0) << out;
    const std::string file = (settings / "Update" / "kalvor-1.58.deb").string();
    // History entries of kind 0 are progress lines. The package address is the server's own
    // address, not the proxy's, even though the download goes through the proxy.
    EXPECT_TRUE(has(
        out,
        R"({"outcome": 2, "version": "1.58.0.1", "versionStr": "Выпуск №13, январь 2027", "package": "http://)" +
            server->address() +
            R"(/kalvor-1.58.deb", "size": "293 КБ", "history": [{"kind": 0, "text": "Процесс обновления запущен."})"))
        << out;
    EXPECT_TRUE(has(out, R"({"kind": 0, "text": "Используется выбранный прокси-сервер."})"));
    EXPECT_TRUE(
        has(out, R"({"kind": 0, "text": "Загрузка завершена."}], "file": ")" + file + "\"}"))
        << out;
    // The kept bytes equal the fixture's default package, so the download passed through the proxy
    // unchanged.
    EXPECT_EQ(test::readFile(file), test::Publication{}.packageBytes);
    EXPECT_FALSE(has(out, "s3cret"));

    // Signed under another key: refused, nothing kept.
    std::filesystem::remove(file);
    // A newly made key pair is not the one that signed the package, so verification has to fail;
    // "direct" bypasses the proxy.
    const std::string refused = cli({"update", "install", "--url", info, "--proxy", "direct",
                                     "--settings", settings.path().string(), "--public-key",
                                     test::SigningKeys::make().publicHex, "--json"},
                                    code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(
        has(refused, R"({"kind": 2, "text": "Подпись пакета обновления не подтверждена."})"));
    EXPECT_TRUE(has(refused, R"("file": null})"));
    // Only the downloaded description remains in the folder, and no package file.
    EXPECT_EQ(test::folderListing(settings / "Update"), "info.ku");
}

TEST(CliUpdate, CheckOfAMissingFileReportsTheLines) {
    test::TempDir site, settings;
    auto server = test::startUpdateServer(site.path(), site / "requests.log");
    ASSERT_TRUE(server);
    int code = -1;
    // The check fails with code 1 and reports two kind-2 lines in this order: the not-found line,
    // then the generic download error.
    const std::string out =
        cli({"update", "check", "--url", "http://" + server->address() + "/status/404", "--proxy",
             "direct", "--settings", settings.path().string(), "--json"},
            code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(has(
        out,
        R"({"kind": 2, "text": "Обновление не обнаружено на сервере."}, {"kind": 2, "text": "Возникла ошибка при загрузке данных обновления. Попробуйте повторить попытку позже."}])"))
        << out;
}

// These are arguments that pass the required check: name, address, one telephone, a line of
// business instead of a rubric, and the contact and its telephone. The ampersand and the non-ASCII
// name exercise link encoding. The memo's lone "." line exercises mail transfer, and chbD6=1 sets
// a checkbox.
std::vector<std::string> validFields() {
    return {"feedback",
            "--field",
            "edName=Ёлка & Co",
            "--field",
            "cmbStreet=Лесная улица",
            "--field",
            "cmbHouse=12а",
            "--field",
            "edPhone2=55-12-34",
            "--field",
            "mmWork=первая\n.\nтретья",
            "--field",
            "edContact=Иванов",
            "--field",
            "edPhone=8 900",
            "--field",
            "chbD6=1"};
}

TEST(CliFeedback, CheckBodyAndLinkFollowTheForm) {
    test::TempDir home;
    test::ScopedEnv config("XDG_CONFIG_HOME", home.path().string());
    home.write("KalvorSoft/Zarechinsk.ini", "[Values]\nUniqueID={AB}\n");
    int code = -1;
    // A name of blanks only counts as empty. The check fails with code 1, and the message keeps \r
    // as its line separators.
    auto out = cli({"feedback", "--field", "edName=  ", "--check", "--json"}, code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(has(
        out,
        R"({"check": {"passed": false, "field": "edName", "message": "Данное поле необходимо заполнить перед отправлением\rанкеты. Укажите название организации, которую Вы\rжелаете добавить в справочник Калвор."})"))
        << out;
    auto args = validFields();
    // --body without --send prints the body and the link and reports "sent" as null, because
    // nothing was sent.
    args.insert(args.end(), {"--body", "--json"});
    out = cli(args, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(has(out, R"("body": "\r\n Название фирмы: Ёлка & Co\r\n)")) << out;
    // The checkbox value 1 is written as the word for yes.
    EXPECT_TRUE(has(out, R"(\r\n День(6): Да\r\n)"));
    // Newlines inside the memo become \r\n in the body.
    EXPECT_TRUE(has(out, R"(\r\n Род деятельности: первая\r\n.\r\nтретья\r\n)"));
    EXPECT_TRUE(has(out, R"(\r\n ID: {AB}", "link": "mailto:sales@kalvor.example?subject=)"));
    EXPECT_TRUE(has(out, "%D0%81%D0%BB%D0%BA%D0%B0%20%26%20Co%0D%0A"))
        << "name encoded in the link";
    EXPECT_TRUE(has(out, R"("sent": null})"));
    // An unknown field name is a usage error. Without --json the output is exactly one diagnostic
    // line, and the exit code is 2.
    EXPECT_EQ(cli({"feedback", "--field", "edNope=1", "--check"}, code),
              "kalvor-cli feedback: no field named 'edNope'\n");
    EXPECT_EQ(code, 2);
}

TEST(CliFeedback, SmtpSendReachesTheMailServer) {
    test::TempDir box;
    auto sink = test::startSmtpSink(box.path());
    ASSERT_TRUE(sink);
    auto args = validFields();
    args.insert(args.end(), {"--send", "smtp", "--smtp", sink->address(), "--json"});
    int code = -1;
    const auto out = cli(args, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(has(out, R"("sent": true})")) << out;
    // The sink may write the message file only after the client has reported success, so the test
    // polls up to 100 × 50 ms = 5 s.
    for (int i = 0; i < 100 && !std::filesystem::exists(box / "0.eml"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The envelope must hold exactly two recipients, one per line.
    EXPECT_EQ(test::readFile(box / "0.env"), "info@kalvor.example\nreklama@kalvor.example\n");
    const auto mail = test::readFile(box / "0.eml");
    // A bare "." line would end SMTP DATA. Either encoding or an intact "." line shows that the
    // message was not cut there.
    EXPECT_TRUE(has(mail, "\r\n=2E\r\n") || has(mail, "\r\n.\r\n")) << "the memo's \".\" line";

    args = validFields();
    args.insert(args.end(), {"--send", "smtp", "--smtp",
                             "127.0.0.1:" + std::to_string(test::freeLoopbackPort()), "--json"});
    EXPECT_TRUE(has(cli(args, code), R"("sent": false})"));
    EXPECT_EQ(code, 1);
}

} // namespace
} // namespace kalvor
