// SPDX-License-Identifier: MIT
#pragma once
// A per-user lock file named after the edition's instance name, held open for the life of
// the process. Whether another instance holds it is not tested: a second instance starts
// normally. The file descriptor is closed when the object is destroyed.
#include <filesystem>
#include <string_view>

namespace kalvor {

class InstanceLock {
public:
    explicit InstanceLock(std::string_view instanceName);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool held() const { return fd_ >= 0; }
    bool otherInstanceRunning() const { return otherRunning_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool otherRunning_ = false;
};

} // namespace kalvor
