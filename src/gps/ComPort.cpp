// SPDX-License-Identifier: MIT
#include "gps/ComPort.h"

#include "gps/GpsLog.h"
#include "gps/TermiosSpeed.h"

#include <QFile>
#include <QMetaObject>
#include <QSerialPortInfo>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kalvor::gps {
namespace {
void logFailure(const char* where, int error) {
    GpsLog(std::string("[-] [TkvComPort.") + where + "] <" + std::strerror(error) + ">");
}

// The classic termios constant of a speed, or 0 when termios has none.
speed_t classicSpeed(std::uint32_t bps) {
    switch (bps) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return 0;
    }
}

int openDevice(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// Raw 8N1 without flow control at `bps`; false with errno set and `call` naming what failed.
bool configure(int fd, std::uint32_t bps, const char*& call) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) logFailure("SetActive / tcgetattr", errno);
    ::cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t classic = classicSpeed(bps);
    ::cfsetispeed(&t, classic ? classic : B38400);
    ::cfsetospeed(&t, classic ? classic : B38400);
    call = "SetActive / tcsetattr";
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return false;
    call = "SetActive / TCSETS2";
    if (!classic && !setTerminalSpeed(fd, bps)) return false;
    // DTR and RTS off; pseudo-terminals and some adapters have no modem lines.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);
    return true;
}
} // namespace

TkvComPort::TkvComPort() {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        // Without a way to interrupt it the worker could never be stopped: run none. The port
        // still opens, but no data is delivered.
        logFailure("Create / eventfd", errno);
        return;
    }
    worker_ = std::thread([this] { WorkerLoop(); });
}

TkvComPort::~TkvComPort() {
    if (Active()) Close("Action");
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        Wake();
        worker_.join();
    }
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void TkvComPort::SetActive(bool value) {
    if (value == Active()) return;
    if (value) {
        Open();
    } else {
        Close("Action");
    }
}

void TkvComPort::SetDevicePath(const std::string& path) {
    if (path == path_) return;
    const bool wasActive = Active();
    if (wasActive) Close("Action");
    path_ = path;
    if (wasActive) Reopen();
}

void TkvComPort::SetBaudRate(TkvBaudRate rate) {
    if (rate == rate_) return;
    const bool wasActive = Active();
    if (wasActive) Close("Action");
    rate_ = rate;
    if (wasActive) Reopen();
}

// A settings change closed the port; when it cannot be opened again the owner must learn
// that it is closed now.
void TkvComPort::Reopen() {
    Open();
    if (!Active() && OnClosed) OnClosed(*this);
}

void TkvComPort::Open() {
    const int fd = openDevice(path_);
    if (fd < 0) {
        logFailure("SetActive / open", errno);
        return;
    }
    const char* call = "SetActive / flock";
    bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (ok) {
        call = "SetActive / TIOCEXCL";
        ok = ::ioctl(fd, TIOCEXCL) == 0;
    }
    if (ok) ok = configure(fd, baudRateSpeed(rate_), call);
    if (!ok) {
        logFailure(call, errno);
        ::ioctl(fd, TIOCNXCL);
        if (::close(fd) != 0) logFailure("SetActive / close (Exception)", errno);
        GpsLog("[*] COM Port Closed (Exception)");
        return;
    }
    fd_ = fd;
    GpsLog("[*] COM Port Opened");
    Watch(fd);
}

void TkvComPort::Close(const char* how) {
    const int fd = fd_;
    fd_ = -1;
    Watch(-1);
    // Purge both directions, let others open the device again, close.
    ::tcflush(fd, TCIOFLUSH);
    ::ioctl(fd, TIOCNXCL);
    if (::close(fd) != 0)
        logFailure((std::string("SetActive / close (") + how + ")").c_str(), errno);
    GpsLog(std::string("[*] COM Port Closed (") + how + ")");
}

// Hands `fd` (or none) to the worker. When taking a device away, waits until the worker has
// left any poll() that still watches it, so the descriptor can be closed safely.
void TkvComPort::Watch(int fd) {
    std::unique_lock lock(mutex_);
    watchedFd_ = fd;
    armed_ = fd >= 0;
    ++generation_;
    lock.unlock();
    Wake();
    if (fd >= 0 || !worker_.joinable()) return;
    lock.lock();
    // The worker answers the wake at once; the bound only guards against the impossible.
    const bool left = changed_.wait_for(lock, std::chrono::seconds(5), [this] {
        return !waiting_ || waitingGeneration_ == generation_;
    });
    if (!left) GpsLog("[-] [TkvComPort.SetActive / worker] <the reader thread does not answer>");
}

void TkvComPort::Wake() {
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
}

void TkvComPort::WorkerLoop() {
    for (;;) {
        int fd = -1;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
            fd = armed_ ? watchedFd_ : -1;
            generation = generation_;
            waiting_ = true;
            waitingGeneration_ = generation;
        }
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        const int pollError = errno;
        {
            std::lock_guard lock(mutex_);
            waiting_ = false;
            if (ready > 0 && fd >= 0 && fds[1].revents != 0 && armed_ &&
                generation_ == generation) {
                // One event at a time: the owner's thread re-arms after handling it, so data
                // that waits to be read does not wake the worker again and again.
                armed_ = false;
                QMetaObject::invokeMethod(
                    this, [this, generation] { DoRxChar(generation); }, Qt::QueuedConnection);
            }
        }
        changed_.notify_all();
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] auto n = ::read(wakeFd_, &count, sizeof count);
        }
        if (ready < 0 && pollError != EINTR) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100)); // never spin
        }
    }
}

void TkvComPort::DoRxChar(std::uint64_t generation) {
    if (fd_ < 0 || generation != generation_) return; // closed or reopened meanwhile
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0) {
        logFailure("DoRxChar / FIONREAD", errno);
        count = 0;
    }
    if (count <= 0) {
        // Readiness with nothing to read is a hang-up (POLLHUP, EOF or an error state): the
        // device is gone, so the port ends here instead of reporting readiness forever.
        Close("Hang-up");
        if (OnClosed) OnClosed(*this);
        return;
    }
    if (OnRxChar) {
        OnRxChar(*this, count);
    } else {
        ::tcflush(fd_, TCIFLUSH); // nobody reads: drop the bytes rather than wake again
    }
    if (fd_ >= 0 && generation == generation_) {
        {
            std::lock_guard lock(mutex_);
            armed_ = true;
        }
        Wake();
    }
}

int TkvComPort::Read(char* destination, int count) {
    if (fd_ < 0 || count <= 0) return 0;
    const ssize_t n = ::read(fd_, destination, static_cast<std::size_t>(count));
    return n > 0 ? static_cast<int>(n) : 0;
}

std::vector<std::string> TkvComPort::AvailablePorts() {
    std::vector<std::string> paths;
    for (const auto& info : QSerialPortInfo::availablePorts())
        paths.push_back(QFile::encodeName(info.systemLocation()).toStdString());
    return paths;
}

bool TkvComPort::CanOpen(const std::string& path) {
    const int fd = openDevice(path);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace kalvor::gps
