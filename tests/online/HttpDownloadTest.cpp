// SPDX-License-Identifier: MIT
// Transfers against a real loopback server and real proxies (tinyproxy, microsocks).
#include "online/HttpDownload.h"

#include "OnlineTestSupport.h"
#include "TempDir.h"
#include "support/online/LoopbackPeers.h"

#include <gtest/gtest.h>
#include <thread>

namespace kalvor::online {
namespace {

// SetUp writes a 20000-byte file and starts the loopback server, which logs each request to
// requests.log. It also clears the proxy variables, so the System cases see only what each case
// sets.
class HttpDownload : public ::testing::Test {
protected:
    void SetUp() override {
        std::string body;
        // Because 7 is coprime with 256, the low byte of i*7 runs through all 256 values. For
        // example, i = 37 gives 259, which is stored as 3.
        for (int i = 0; i < 20000; ++i)
            body += static_cast<char>(i * 7);
        file = root.write("data.bin", body);
        server = test::startUpdateServer(root.path(), root / "requests.log");
        ASSERT_TRUE(server) << "the loopback HTTP server did not start";
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy"})
            ::unsetenv(name);
    }
    std::string url(const std::string& path) const { return "http://" + server->address() + path; }
    // Every transfer goes to out/target with the same {3, 5} pair.
    DownloadResult get(const std::string& path, const Connection& c = direct(),
                       const DownloadObserver& o = {}) {
        return download(url(path), out / "target", c, {3, 5}, o);
    }
    // Direct mode with no host, port or login, and the flag in the fourth field off.
    static Connection direct() { return {ProxyMode::Direct, "", "", false, "", ""}; }

    test::TempDir root, out;
    std::filesystem::path file;
    std::unique_ptr<test::LoopbackPeer> server;
};

// The server's chain of three redirects is followed to the file. The last logged request must
// carry all three service headers.
TEST_F(HttpDownload, WholeFileArrivesWithTheServiceHeaders) {
    auto r = get("/redirect/3/data.bin");
    EXPECT_EQ(r.status, DownloadStatus::Done) << r.detail;
    EXPECT_EQ(r.bytes, 20000);
    EXPECT_EQ(test::readFile(out / "target"), test::readFile(file));
    // The listing shows only the target, so whatever the download wrote along the way is gone.
    EXPECT_EQ(test::folderListing(out.path()), "target") << "no temporary file is left";
    const auto log = test::fileLines(root / "requests.log");
    ASSERT_FALSE(log.empty());
    for (const char* header : {R"("User-Agent": "KALVOR_UPDATE")", R"("Accept": "*/*")",
                               R"("Cache-Control": "no-cache")"})
        EXPECT_NE(log.back().find(header), std::string::npos) << header << " in " << log.back();
}

// Before each case the target holds "old", and a failure must leave it untouched, with no other
// file beside it. The cases show 500 and 204 mapped to NotFound like 404, a body that ends early
// mapped to Cut, and six redirects mapped to Unreachable. The failure line only tells "not found"
// from "unreachable".
TEST_F(HttpDownload, FailuresKeepNothingAndLeaveTheTargetAlone) {
    const struct {
        const char* path;
        DownloadStatus status;
        const char* line;
    } cases[] = {
        {"/status/404", DownloadStatus::NotFound, "Обновление не обнаружено на сервере."},
        {"/status/500", DownloadStatus::NotFound, "Обновление не обнаружено на сервере."},
        {"/status/204", DownloadStatus::NotFound, "Обновление не обнаружено на сервере."},
        {"/empty", DownloadStatus::Empty, "Обновление не обнаружено на сервере."},
        {"/short/data.bin", DownloadStatus::Cut, "Сервер обновления недоступен."},
        {"/redirect/6/data.bin", DownloadStatus::Unreachable, "Сервер обновления недоступен."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        out.write("target", "old");
        auto r = get(c.path);
        EXPECT_EQ(r.status, c.status) << r.detail;
        EXPECT_EQ(failureLine(r), c.line);
        EXPECT_EQ(test::readFile(out / "target"), "old");
        EXPECT_EQ(test::folderListing(out.path()), "target");
    }
    // A port with nothing listening gives Unreachable.
    auto dead = download("http://127.0.0.1:" + std::to_string(test::freeLoopbackPort()) + "/x",
                         out / "target", direct(), {3, 5});
    EXPECT_EQ(dead.status, DownloadStatus::Unreachable);
}

// The /stall path sends part of the file and then waits. Progress sets cancel once 10000 bytes
// have arrived, and the transfer must end in under 5 seconds with nothing left in the folder, not
// even a partial target.
TEST_F(HttpDownload, CancelEndsAStalledTransferAndKeepsNothing) {
    std::atomic<bool> cancel{false};
    std::int64_t seen = 0;
    DownloadObserver o;
    o.cancel = &cancel;
    o.progress = [&](std::int64_t done, std::int64_t total) {
        seen = done;
        if (done > 0) EXPECT_EQ(total, 20000);
        if (done >= 10000) cancel = true; // the user closes the window while it waits
    };
    const auto started = std::chrono::steady_clock::now();
    auto r = get("/stall/data.bin", direct(), o);
    EXPECT_EQ(r.status, DownloadStatus::Cancelled);
    EXPECT_EQ(seen, 10000);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(test::folderListing(out.path()), "");
}

struct ModeCase {
    const char* why;
    ProxyMode mode;
    const char* proxyEnv; // "dead", "http", or ""
    const char* noProxy;
    const char* named;    // "", "http", "socks"
    const char* password; // of the named proxy, or in the proxy variable
    bool ok;
};

// Both proxies require the login kalvor / s3cret. The "dead" proxy address is a free loopback port
// with nothing listening, so any case that goes through it fails.
TEST_F(HttpDownload, EachConnectionChoiceReachesTheServerOnlyThroughItsProxy) {
    test::TempDir proxyDir;
    auto http = test::startHttpProxy(proxyDir.path(), "kalvor", "s3cret");
    auto socks = test::startSocksProxy("kalvor", "s3cret");
    ASSERT_TRUE(http && socks) << "tinyproxy or microsocks did not start";
    const std::string dead = "http://127.0.0.1:" + std::to_string(test::freeLoopbackPort());
    const ModeCase cases[] = {
        {"direct ignores the environment's proxy", ProxyMode::Direct, "dead", "", "", "", true},
        {"system uses the environment's proxy", ProxyMode::System, "dead", "", "", "", false},
        {"system honours no_proxy", ProxyMode::System, "dead", "127.0.0.1", "", "", true},
        {"system through tinyproxy with its login", ProxyMode::System, "http", "", "", "s3cret",
         true},
        {"named HTTP proxy, right login", ProxyMode::Named, "dead", "", "http", "s3cret", true},
        {"named HTTP proxy, wrong login", ProxyMode::Named, "", "", "http", "wrong", false},
        {"named SOCKS proxy, right login", ProxyMode::Named, "dead", "", "socks", "s3cret", true},
        {"named SOCKS proxy, wrong login", ProxyMode::Named, "", "", "socks", "wrong", false},
        {"named proxy without a host", ProxyMode::Named, "", "", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string env;
        if (std::string(c.proxyEnv) == "dead") env = dead;
        // For the "http" case, the login is put inside the proxy variable's URL.
        if (std::string(c.proxyEnv) == "http")
            env = std::string("http://kalvor:") + c.password + "@" + http->address();
        test::ScopedEnv proxyVar("http_proxy", env);
        test::ScopedEnv noProxyVar("no_proxy", c.noProxy);
        // Every case turns the login flag on with user kalvor. Host and port are filled only for
        // named proxies, so the last case fails for lack of a host.
        Connection conn{c.mode, "", "", true, "kalvor", c.password};
        if (std::string(c.named) == "http") {
            conn.host = "127.0.0.1";
            conn.port = std::to_string(http->port());
        } else if (std::string(c.named) == "socks") {
            // The socks5h scheme goes in the host field.
            conn.host = "socks5h://127.0.0.1";
            conn.port = std::to_string(socks->port());
        }
        auto r = get("/data.bin", conn);
        EXPECT_EQ(r.ok(), c.ok) << r.detail;
        // The target exists exactly when the case succeeds, and it is removed so the next case
        // starts without it.
        EXPECT_EQ(std::filesystem::exists(out / "target"), c.ok);
        std::filesystem::remove(out / "target");
    }
    // A GET line with the absolute URL in tinyproxy's log proves that at least one request reached
    // the server through the HTTP proxy.
    const auto proxyLog = test::readFile(proxyDir / "tinyproxy.log");
    EXPECT_NE(proxyLog.find("GET http://" + server->address() + "/data.bin"), std::string::npos);
}

} // namespace
} // namespace kalvor::online
