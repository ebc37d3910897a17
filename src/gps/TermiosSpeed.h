// SPDX-License-Identifier: MIT
#pragma once
// Any line speed in bits per second, including those the classic termios constants lack
// (2500, 14400, 128000, 256000), through the kernel's termios2 interface (BOTHER). Kept in a
// file of its own because the kernel's termios header clashes with the C library's.
#include <cstdint>

namespace kalvor::gps {

// Sets the input and output speed of the open terminal `fd`; false with errno set on failure.
bool setTerminalSpeed(int fd, std::uint32_t bitsPerSecond);

// The output speed of `fd` in bits per second; 0 with errno set on failure.
std::uint32_t terminalSpeed(int fd);

} // namespace kalvor::gps
