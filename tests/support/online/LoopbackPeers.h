// SPDX-License-Identifier: MIT
#pragma once
// Real network peers for the update and feedback tests, each a process on a free loopback
// port, started by a test and ended when its object goes. Starting waits (10 s at most) until
// the port accepts connections; every peer also ends by itself after ten minutes.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kalvor::test {

class LoopbackPeer {
public:
    // Returns nullptr when the program cannot start or never opens `port`.
    static std::unique_ptr<LoopbackPeer> start(const std::vector<std::string>& argv, int port);
    ~LoopbackPeer(); // SIGTERM, then SIGKILL after two seconds
    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    LoopbackPeer(int pid, int port) : pid_(pid), port_(port) {}
    int pid_;
    int port_;
};

// A loopback port that nothing listens on at the moment of the call.
int freeLoopbackPort();

// The HTTP server of peers/update_server.py serving the files of `root`; its request log is
// `log` (one JSON object a line).
std::unique_ptr<LoopbackPeer> startUpdateServer(const std::filesystem::path& root,
                                                const std::filesystem::path& log);
// tinyproxy with a configuration of its own in `folder`, asking for this login.
std::unique_ptr<LoopbackPeer> startHttpProxy(const std::filesystem::path& folder,
                                             const std::string& user, const std::string& password);
// microsocks (SOCKS5) asking for this login.
std::unique_ptr<LoopbackPeer> startSocksProxy(const std::string& user, const std::string& password);
// The aiosmtpd sink of peers/smtp_sink.py writing N.eml and N.env into `out`.
std::unique_ptr<LoopbackPeer> startSmtpSink(const std::filesystem::path& out);

// Lines of a text file (the request log); empty when it cannot be read.
std::vector<std::string> fileLines(const std::filesystem::path& file);

} // namespace kalvor::test
