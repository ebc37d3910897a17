// SPDX-License-Identifier: MIT
#include "LoopbackPeers.h"

#include "platform/RunProgram.h"

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kalvor::test {
namespace {

// The folder comes from a build-time macro and holds the Python peer scripts run below.
const std::filesystem::path kPeers = KALVOR_PEERS_DIR;
const char* const kPython = "/usr/bin/python3"; // Debian's, which has aiosmtpd

bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// With WNOHANG, waitpid returns 0 while the child lives. Once the child has exited this call reaps
// it, and later calls return -1, which also reads as not running.
bool running(int pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

} // namespace

// Binding port 0 lets the kernel pick a free loopback port, read back with getsockname. The socket
// is closed before returning, so the port stays free only until someone else binds it.
int freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    // sin_port is in network byte order, hence ntohs.
    return ntohs(a.sin_port);
}

std::unique_ptr<LoopbackPeer> LoopbackPeer::start(const std::vector<std::string>& argv, int port) {
    auto started = startProgram(argv, true);
    if (!started) return nullptr;
    const int pid = *started;
    // The peer object exists before the wait, so each early return below destroys it, and its
    // destructor stops the process.
    std::unique_ptr<LoopbackPeer> peer(new LoopbackPeer(pid, port));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 50 ms. A process that exits before listening ends the wait early instead of
    // spending the full 10 s.
    while (!accepts(port)) {
        if (!running(pid) || std::chrono::steady_clock::now() > deadline) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return peer;
}

// Checks up to 40 times at 50 ms intervals, about two seconds, after SIGTERM; running() reaps the
// child once it exits. Only a process still alive gets SIGKILL and a blocking waitpid, so no
// exited child is left unreaped.
LoopbackPeer::~LoopbackPeer() {
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 40 && running(pid_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (running(pid_)) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

// The port is chosen before launch and passed on the command line, and start waits on that same
// port.
std::unique_ptr<LoopbackPeer> startUpdateServer(const std::filesystem::path& root,
                                                const std::filesystem::path& log) {
    const int port = freeLoopbackPort();
    return LoopbackPeer::start({kPython, (kPeers / "update_server.py").string(), "--root",
                                root.string(), "--port", std::to_string(port), "--log",
                                log.string()},
                               port);
}

std::unique_ptr<LoopbackPeer> startHttpProxy(const std::filesystem::path& folder,
                                             const std::string& user, const std::string& password) {
    const int port = freeLoopbackPort();
    std::filesystem::create_directories(folder);
    const auto conf = folder / "tinyproxy.conf";
    std::ofstream out(conf);
    out << "Port " << port << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
        << "Allow 127.0.0.1\nBasicAuth " << user << " " << password << "\n"
        << "LogFile \"" << (folder / "tinyproxy.log").string() << "\"\nLogLevel Info\n"
        << "PidFile \"" << (folder / "tinyproxy.pid").string() << "\"\n";
    // Closed before start, so the file is complete when tinyproxy reads it. -d keeps tinyproxy in
    // the foreground, so the started pid stays the proxy's own.
    out.close();
    return LoopbackPeer::start({"tinyproxy", "-d", "-c", conf.string()}, port);
}

std::unique_ptr<LoopbackPeer> startSocksProxy(const std::string& user,
                                              const std::string& password) {
    const int port = freeLoopbackPort();
    return LoopbackPeer::start(
        {"microsocks", "-i", "127.0.0.1", "-p", std::to_string(port), "-u", user, "-P", password},
        port);
}

std::unique_ptr<LoopbackPeer> startSmtpSink(const std::filesystem::path& out) {
    const int port = freeLoopbackPort();
    std::filesystem::create_directories(out);
    return LoopbackPeer::start({kPython, (kPeers / "smtp_sink.py").string(), "--port",
                                std::to_string(port), "--out", out.string()},
                               port);
}

// Splits on LF. A file that cannot be opened gives an empty vector, and a final newline adds no
// empty line.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace kalvor::test
