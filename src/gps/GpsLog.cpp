// SPDX-License-Identifier: MIT
#include "gps/GpsLog.h"

#include <ctime>
#include <mutex>
#include <utility>

namespace kalvor::gps {
namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
TkvGpsLogSink& sink() {
    static TkvGpsLogSink s;
    return s;
}
} // namespace

TkvGpsLogSink setGpsLogSink(TkvGpsLogSink newSink) {
    std::lock_guard lock(sinkMutex());
    return std::exchange(sink(), std::move(newSink));
}

std::string gpsLogTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &local);
    return buf;
}

void GpsLog(const std::string& text) {
    TkvGpsLogSink target;
    {
        std::lock_guard lock(sinkMutex());
        target = sink();
    }
    // Called outside the lock so that a sink may itself log or replace the sink.
    if (target) target("[" + gpsLogTimeStamp() + "] " + text);
}

} // namespace kalvor::gps
