// SPDX-License-Identifier: MIT
#include "gps/TermiosSpeed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

// <sys/ioctl.h> would pull in the C library's termios definitions.
extern "C" int ioctl(int fd, unsigned long request, ...);

namespace kalvor::gps {

bool setTerminalSpeed(int fd, std::uint32_t bitsPerSecond) {
    struct termios2 tio {};
    // Reads the current settings first, so only the speed fields change.
    if (ioctl(fd, TCGETS2, &tio) != 0) return false;
    // Clears the speed bits for output and for input (shifted by IBSHIFT). With BOTHER set, both
    // directions take their speed from c_ispeed and c_ospeed.
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = bitsPerSecond;
    tio.c_ospeed = bitsPerSecond;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

std::uint32_t terminalSpeed(int fd) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return 0;
    // Reports the output speed only.
    return tio.c_ospeed;
}

} // namespace kalvor::gps
