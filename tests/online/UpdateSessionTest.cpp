// SPDX-License-Identifier: MIT
// The check and install steps against a loopback update server.
#include "online/UpdateSession.h"

#include "OnlineTestSupport.h"
#include "TempDir.h"
#include "support/online/LoopbackPeers.h"
#include "support/online/UpdateServerFixture.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kalvor::online {
namespace {

// Each test gets a loopback update server that serves the site folder and logs requests, plus a
// fresh key pair, so publications are signed under the key the sessions check.
class UpdateSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = test::startUpdateServer(site.path(), site / "requests.log");
        ASSERT_TRUE(server);
        keys = test::SigningKeys::make();
    }
    TUpdateSession session(const std::string& infoAddress) {
        TUpdateSession s(user / "Update", {infoAddress, "1.57.4.4", keys.publicHex},
                         {ProxyMode::Direct, "", "", false, "", ""}, {3, 5});
        s.setEvents({[this](const HistoryLine& l) { lines.push_back(l.text); }, {}, {}});
        return s;
    }
    // Places a publication on the site, signed with the fixture's keys, and returns the info-file
    // address to hand to session().
    std::string publish(const test::Publication& p) {
        return test::publish(site.path(), server->address(), p, keys);
    }

    test::TempDir site, user;
    std::unique_ptr<test::LoopbackPeer> server;
    test::SigningKeys keys;
    std::vector<std::string> lines;
};

// The default publication is newer, and the check keeps the downloaded info file in the update
// folder.
TEST_F(UpdateSessionTest, ForegroundCheckFindsTheNewerEdition) {
    auto s = session(publish({}));
    auto r = s.foregroundCheck();
    EXPECT_TRUE(r.available);
    EXPECT_EQ(r.newLabel, "Выпуск №13, январь 2027 (1.58.0.1)");
    EXPECT_EQ(r.sizeLabel, "293 КБ");
    EXPECT_EQ(lines, (std::vector<std::string>{"Проверка наличия обновления...",
                                               "Используется прямое соединение.",
                                               "Обновление доступно, ожидание пользователя."}));
    EXPECT_TRUE(std::filesystem::exists(s.infoFile()));
}

TEST_F(UpdateSessionTest, ForegroundCheckOfAnUnreachableServerReportsTheDataError) {
    // A free loopback port with no server gives a failed check, a data-error line and no saved
    // info file.
    auto s = session("http://127.0.0.1:" + std::to_string(test::freeLoopbackPort()) + "/info.ku");
    auto r = s.foregroundCheck();
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.available);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Проверка наличия обновления...", "Используется прямое соединение.",
                         "Сервер обновления недоступен.",
                         "Возникла ошибка при загрузке данных обновления. Попробуйте повторить "
                         "попытку позже."}));
    EXPECT_FALSE(std::filesystem::exists(s.infoFile()));
}

TEST_F(UpdateSessionTest, EqualVersionNeedsNoUpdate) {
    test::Publication p;
    p.version = "1.57.4.4";
    auto r = session(publish(p)).foregroundCheck();
    EXPECT_FALSE(r.available);
    EXPECT_EQ(r.sizeLabel, "< обновление не требуется >");
}

TEST_F(UpdateSessionTest, InstallKeepsOnlyASignedCompletePackage) {
    auto s = session(publish({}));
    // With nullptr there is no earlier check result, and install still finds and downloads the
    // package; afterwards the folder holds only the info file and the package, so no partial file
    // is left.
    auto r = s.install(nullptr);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.file, user / "Update" / "kalvor-1.58.deb");
    EXPECT_EQ(test::readFile(r.file), test::Publication{}.packageBytes);
    EXPECT_EQ(test::folderListing(user / "Update"), "info.ku kalvor-1.58.deb");
    EXPECT_EQ(lines.front(), "Процесс обновления запущен.");
    EXPECT_EQ(lines.back(), "Загрузка завершена.");
}

TEST_F(UpdateSessionTest, InstallRefusesATamperedOrCutPackage) {
    const std::string error =
        "Возникла ошибка при загрузке обновления. Попробуйте повторить попытку позже.";
    test::Publication tampered;
    // The tampered publication signs other bytes than it serves, so verification fails.
    tampered.signedBytes = std::string(300000, 'K');
    test::Publication cut;
    // A package address under /short/; the expected history reports the server as unavailable.
    cut.packagePath = "/short/" + cut.packageName;
    for (const auto& [p, last2] :
         {std::pair{tampered,
                    std::vector<std::string>{"Подпись пакета обновления не подтверждена.", error}},
          std::pair{cut, std::vector<std::string>{"Сервер обновления недоступен.", error}}}) {
        lines.clear();
        auto s = session(publish(p));
        auto checked = s.foregroundCheck();
        ASSERT_TRUE(checked.available);
        auto r = s.install(&checked);
        EXPECT_FALSE(r.ok);
        // Only the last two history lines are compared: the specific cause, then the shared
        // download error.
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), last2);
        // Either failure leaves only info.ku, so a rejected package is deleted.
        EXPECT_EQ(test::folderListing(user / "Update"), "info.ku");
    }
}

TEST_F(UpdateSessionTest, CancelDuringThePackageKeepsNothingAndReportsNothing) {
    test::Publication p;
    p.packagePath = "/stall/" + p.packageName;
    auto s = session(publish(p));
    auto checked = s.foregroundCheck();
    ASSERT_TRUE(checked.available);
    std::atomic<bool> cancel{false};
    s.setCancelFlag(&cancel);
    // The events are replaced to add a progress callback, the third member, that raises the cancel
    // flag once bytes have arrived.
    s.setEvents({[this](const HistoryLine& l) { lines.push_back(l.text); },
                 {},
                 [&](std::int64_t done, std::int64_t) {
                     if (done > 0) cancel = true; // the window closes mid-way
                 }});
    lines.clear();
    EXPECT_FALSE(s.install(&checked).ok);
    // A cancel ends the history after the mode line, with no error line and nothing kept.
    EXPECT_EQ(lines, (std::vector<std::string>{"Процесс обновления запущен.",
                                               "Используется прямое соединение."}));
    EXPECT_EQ(test::folderListing(user / "Update"), "info.ku");
}

// Three background checks against the same address: the default publication gives Package,
// overwriting the info file with a SITE line gives Site, and deleting it gives Nothing; none
// writes history or keeps an info file.
TEST_F(UpdateSessionTest, BackgroundCheckIsSilentAndGivesTheOutcome) {
    test::Publication p;
    auto address = publish(p);
    EXPECT_EQ(session(address).backgroundCheck().outcome, UpdateOutcome::Package);
    std::ofstream(site / "info.ku") << "Version=2.0\r\nFile_1.57.4.4=SITE\r\n";
    EXPECT_EQ(session(address).backgroundCheck().outcome, UpdateOutcome::Site);
    std::filesystem::remove(site / "info.ku");
    EXPECT_EQ(session(address).backgroundCheck().outcome, UpdateOutcome::Nothing);
    EXPECT_FALSE(std::filesystem::exists(user / "Update" / "info.ku"));
    EXPECT_TRUE(lines.empty());
}

// Only the last path segment, without query and fragment, is kept; empty, dot-led, percent-encoded
// or blank-holding names, and the names info.ku and kalvor.upd, fall back to "kalvor-update".
TEST(PackageFileName, OnlySafeLastSegmentsAreKept) {
    EXPECT_EQ(packageFileName("http://h/a/kalvor-1.58_amd64.deb?x=1#y"), "kalvor-1.58_amd64.deb");
    for (const char* unsafe : {"http://h/a/", "http://h/..", "http://h/.hidden", "http://h/a%2Fb",
                               "http://h/a b.deb", "http://h/info.ku", "http://h/kalvor.upd"})
        EXPECT_EQ(packageFileName(unsafe), "kalvor-update") << unsafe;
}

} // namespace
} // namespace kalvor::online
