// SPDX-License-Identifier: MIT
#include "InstanceLock.h"

#include "UserFolders.h"

#include <cctype>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace kalvor {

InstanceLock::InstanceLock(std::string_view instanceName) {
    std::string name;
    for (char c : instanceName)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') name.push_back(c);
    path_ = xdgRuntimeDir() / ("kalvor-" + name + ".lock");
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    // A shared lock: every instance holds one; an exclusive probe tells whether others do.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) otherRunning_ = true;
    ::flock(fd_, LOCK_SH | LOCK_NB);
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace kalvor
