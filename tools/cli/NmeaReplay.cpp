// SPDX-License-Identifier: MIT
#include "NmeaReplay.h"

#include "CommandRegistry.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace kalvor::cli {
namespace {
using namespace std::chrono_literals;

// Seconds of the day of a sentence's UTC time ("$xxGGA,hhmmss.ss,..." and RMC, GLL's field
// 5, ZDA), or a negative value when it carries none.
double sentenceTime(const std::string& line) {
    // The type is the three characters after "$" and the two talker characters, so "$GPGGA" gives
    // "GGA".
    if (line.size() < 7 || line[0] != '$') return -1;
    const std::string type = line.substr(3, 3);
    int field = 1;
    if (type == "GLL")
        field = 5;
    else if (type != "GGA" && type != "RMC" && type != "ZDA")
        return -1;
    std::size_t pos = 0;
    // Skips `field` commas, so pos lands on the first character of the time field.
    for (int i = 0; i < field; ++i) {
        pos = line.find(',', pos);
        if (pos == std::string::npos) return -1;
        ++pos;
    }
    // When no comma follows, the count wraps past the end and substr takes the rest of the line.
    const std::string t = line.substr(pos, line.find(',', pos) - pos);
    // The first six characters must be the digits hhmmss, and atof reads any fraction after them.
    // "123519.50" gives 12*3600 + 35*60 + 19 + 0.5 = 45319.5, and with no fraction atof("") adds
    // 0.
    if (t.size() < 6) return -1;
    for (int i = 0; i < 6; ++i)
        if (t[std::size_t(i)] < '0' || t[std::size_t(i)] > '9') return -1;
    const auto two = [&](int at) {
        return (t[std::size_t(at)] - '0') * 10 + t[std::size_t(at) + 1] - '0';
    };
    return two(0) * 3600.0 + two(2) * 60.0 + two(4) + std::atof(t.c_str() + 6);
}

// True while some program holds the terminal's device open.
bool readerPresent(int master) {
    // Polls with a zero timeout, so it never blocks. The master reports POLLHUP while no process
    // has the slave end open.
    pollfd p{master, POLLOUT, 0};
    ::poll(&p, 1, 0);
    return (p.revents & POLLHUP) == 0;
}

// Finishes partial writes. EAGAIN, EINTR or a zero-byte write waits 10 ms and tries again; any
// other error returns false, which ends the replay.
bool writeAll(int master, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            std::this_thread::sleep_for(10ms);
        }
    }
    return true;
}

} // namespace

int runNmeaReplay(const std::string& file, const std::vector<std::string>& args) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kalvor-cli nmea: cannot read '%s'\n", file.c_str());
        return 1;
    }
    double speed = 1;
    // --speed is optional and defaults to 1. A bad value exits with 2, while an unreadable log or
    // an openpty failure exits with 1.
    if (const std::string s = optionValue(args, "--speed"); !s.empty()) {
        const auto v = parseNumber(s);
        if (!v || *v <= 0) {
            std::fprintf(stderr, "kalvor-cli nmea: --speed must be a positive number\n");
            return 2;
        }
        speed = *v;
    }
    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("kalvor-cli nmea: openpty");
        return 1;
    }
    // Raw mode on the slave stops the line discipline from echoing or translating the bytes
    // written.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::close(slave); // the reader opens it by its path
    // The path is flushed at once, so a caller reading stdout gets it before the replay blocks
    // waiting for a reader.
    std::printf("%s\n", name);
    std::fflush(stdout);

    std::string line;
    double epoch = -1;
    // epoch is the last time stamp seen. A sleep happens only when the stamp changes, so sentences
    // with the same stamp and untimed lines go out together. Going from 45319.5 to 45320.5 at
    // speed 2 sleeps 0.5 s.
    while (std::getline(in, line)) {
        // A CR left by CRLF logs is dropped, and each sentence is sent again ending in "\r\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const double t = sentenceTime(line);
        if (t >= 0 && epoch >= 0 && t != epoch) {
            double gap = t - epoch;
            // Gaps that are non-positive or over 5 s are replaced by 1 s.
            if (gap <= 0 || gap > 5) gap = 1; // midnight, or a pause in the log
            std::this_thread::sleep_for(std::chrono::duration<double>(gap / speed));
        }
        if (t >= 0) epoch = t;
        // Checked before every line, so a reader that closes the device pauses the replay until
        // something opens it again.
        while (!readerPresent(master))
            std::this_thread::sleep_for(50ms);
        if (!writeAll(master, line + "\r\n")) break;
    }
    // Time for the reader to take the last bytes before the hang-up.
    std::this_thread::sleep_for(std::chrono::duration<double>(std::max(1.0 / speed, 0.5)));
    ::close(master); // hangs up
    return 0;
}

} // namespace kalvor::cli
