// SPDX-License-Identifier: MIT
#pragma once
// One worker thread for a window's blocking jobs (transfers, mail). run() starts a job after
// the previous one has ended; the window posts results back to itself with
// QMetaObject::invokeMethod(window, ..., Qt::QueuedConnection), which Qt drops once the
// window is gone. The owner sets its jobs' cancel flag before the destructor joins.
#include <atomic>
#include <functional>
#include <thread>

namespace kalvor::onlineui {

class TWorkerThread {
public:
    ~TWorkerThread() { join(); }
    bool busy() const { return busy_; }
    void run(std::function<void()> job) {
        join();
        busy_ = true;
        thread_ = std::thread([this, job = std::move(job)] {
            job();
            busy_ = false;
        });
    }
    void join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
    std::atomic<bool> busy_{false};
};

} // namespace kalvor::onlineui
