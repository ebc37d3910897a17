// SPDX-License-Identifier: MIT
#include "CrashHandler.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kalvor {
namespace {

// Prepared before any crash: a signal handler may only use async-signal-safe calls.
char gReportPath[4096];
// Head and tail are written around the signal line; the tail is set to empty at installation, so a
// report carries the same lines as crashReportText.
char gReportHead[1024];
char gReportTail[256];

void appendNumber(char* buf, size_t cap, int n) {
    char digits[16];
    int len = 0;
    // Negating in unsigned arithmetic keeps the smallest int representable, since its magnitude
    // fits an unsigned.
    unsigned v = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        digits[len++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && len < 15);
    // Digits are appended after the existing text and stop at the buffer's capacity, leaving room
    // for the terminator; for -42 the reversed digits "24" come out as "-42".
    size_t at = std::strlen(buf);
    if (n < 0 && at + 1 < cap) buf[at++] = '-';
    while (len && at + 1 < cap)
        buf[at++] = digits[--len];
    buf[at] = '\0';
}

void onFatalSignal(int sig) {
    // The report replaces any earlier one and is readable only by its owner.
    int fd = ::open(gReportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        char line[64] = "signal: ";
        appendNumber(line, sizeof line, sig);
        std::strcat(line, "\n");
        ssize_t ignored = ::write(fd, gReportHead, std::strlen(gReportHead));
        ignored = ::write(fd, line, std::strlen(line));
        ignored = ::write(fd, gReportTail, std::strlen(gReportTail));
        (void)ignored;
        ::close(fd);
    }
    // SA_RESETHAND has already restored the default action; raising the signal again ends the
    // process the way it would have ended without the handler.
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

std::string crashReportText(int sig, const std::string& uniqueId, const std::string& version) {
    return "Kalvor crash report\nID: " + uniqueId + "\nversion: " + version +
           "\nsignal: " + std::to_string(sig) + "\n";
}

void installCrashHandler(const std::filesystem::path& reportFolder, const std::string& uniqueId,
                         const std::string& version) {
    auto path =
        (reportFolder.empty() ? std::filesystem::path(".") : reportFolder) / "crash-report.txt";
    std::snprintf(gReportPath, sizeof gReportPath, "%s", path.c_str());
    std::snprintf(gReportHead, sizeof gReportHead, "Kalvor crash report\nID: %s\nversion: %s\n",
                  uniqueId.c_str(), version.c_str());
    gReportTail[0] = '\0';
    struct sigaction sa {};
    sa.sa_handler = &onFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(sig, &sa, nullptr);
}

} // namespace kalvor
