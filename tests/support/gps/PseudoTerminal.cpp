// SPDX-License-Identifier: MIT
#include "gps/PseudoTerminal.h"

#include <QEventLoop>
#include <QTimer>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace kalvor::test {

// Checks `done` before each wait, so a condition that already holds returns at once without
// running the loop. Each round then runs a fresh event loop for about 5 ms, so queued Qt events
// and notifiers can fire between checks.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

PseudoTerminal::PseudoTerminal() {
    char name[256] = {};
    // On failure the constructor returns early and leaves path empty.
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    path = name;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
}

// The master is non-blocking, so a full buffer makes write return at once instead of stalling.
// `done` keeps the offset across polls, so a partial write resumes where it stopped. After hangUp
// the write on -1 fails every time, so send returns false once the timeout passes.
bool PseudoTerminal::send(const std::string& bytes) const {
    std::size_t done = 0;
    return waitUntil([&] {
        const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        return done == bytes.size();
    });
}

void PseudoTerminal::hangUp() {
    ::close(master);
    master = -1;
}

} // namespace kalvor::test
