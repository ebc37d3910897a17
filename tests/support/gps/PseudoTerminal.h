// SPDX-License-Identifier: MIT
#pragma once
// A pseudo-terminal pair standing in for a GPS receiver: the test writes on the master side,
// the port under test opens the slave side by its path.
//
//   PseudoTerminal pty;               // path empty when openpty failed
//   port.SetDevicePath(pty.path);
//   pty.send("$GPGGA,...\r\n");       // lets the Qt event loop run while the buffer is full
//   waitUntil([&] { return fixes == 1; });
#include <chrono>
#include <functional>
#include <string>

namespace kalvor::test {

// Runs the Qt event loop until `done` holds or `timeout` passes; false on time-out.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

struct PseudoTerminal {
    int master = -1;
    int slave = -1; // kept open so that the terminal's settings can be read back
    std::string path;

    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Writes everything, letting the event loop read while the terminal's buffer is full.
    bool send(const std::string& bytes) const;
    // Closes the master side: the port sees a hang-up.
    void hangUp();
};

} // namespace kalvor::test
