// SPDX-License-Identifier: MIT
#include "directory/SearchWorker.h"

#include <sqlite3.h>

#include <atomic>

namespace kalvor::directory {

// What the thread and the posted results share; outlives the worker while results are on
// their way.
struct TSearchWorker::Shared {
    std::mutex mutex;
    SqliteConnection reader;
    std::atomic<std::uint64_t> wanted{0};  // the run whose rows are still wanted; 0: none
    std::atomic<std::uint64_t> running{0}; // the run whose statement is on the thread; 0: none
    // Owning thread only.
    std::uint64_t issued = 0;
    bool alive = true;
    int lastAbandoned = -1;
};

TSearchWorker::TSearchWorker(SqliteConnection reader, Post post)
    : shared_(std::make_shared<Shared>()), post_(std::move(post)) {
    shared_->reader = std::move(reader);
    // An interrupt that comes while a statement is only being started is lost; this check
    // (every 1000 steps of the statement) stops a run that nobody wants any more.
    sqlite3_progress_handler(
        shared_->reader.handle(), 1000,
        [](void* p) -> int {
            auto* s = static_cast<Shared*>(p);
            return s->wanted.load() != s->running.load() ? 1 : 0;
        },
        shared_.get());
    thread_ = std::thread([this] { loop(); });
}

TSearchWorker::~TSearchWorker() {
    {
        std::lock_guard lock(shared_->mutex);
        stop_ = true;
        shared_->alive = false;
        shared_->wanted = 0;
        pending_.reset();
        if (shared_->running != 0) shared_->reader.interrupt();
    }
    wake_.notify_one();
    thread_.join();
    shared_->reader.close();
}

void TSearchWorker::run(std::string sql, Done done) {
    std::lock_guard lock(shared_->mutex);
    const std::uint64_t ticket = ++shared_->issued;
    shared_->wanted = ticket;
    pending_ = Job{ticket, std::move(sql), std::move(done)};
    if (shared_->running != 0) shared_->reader.interrupt();
    wake_.notify_one();
}

void TSearchWorker::cancel() {
    std::lock_guard lock(shared_->mutex);
    shared_->wanted = 0;
    pending_.reset();
    if (shared_->running != 0) shared_->reader.interrupt();
}

bool TSearchWorker::busy() const {
    return shared_->wanted != 0;
}

bool TSearchWorker::statementRunning() const {
    return shared_->running != 0;
}

int TSearchWorker::lastAbandonedCode() const {
    return shared_->lastAbandoned;
}

void TSearchWorker::loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(shared_->mutex);
            wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
            if (stop_) return;
            job = std::move(*pending_);
            pending_.reset();
            shared_->running = job.ticket;
        }
        TDataQuery rows;
        rows.setSql(job.sql);
        // Banners are read when their card shows.
        rows.leaveOutBlobs(true);
        Status opened = rows.open(shared_->reader);
        {
            std::lock_guard lock(shared_->mutex);
            shared_->running = 0;
        }
        auto result = std::make_shared<Result<TDataQuery>>(
            opened ? Result<TDataQuery>(std::move(rows)) : Result<TDataQuery>(opened.error()));
        post_([shared = shared_, ticket = job.ticket, done = std::move(job.done), result] {
            if (!shared->alive) return;
            if (shared->wanted != ticket) {
                shared->lastAbandoned = *result ? SQLITE_OK : result->error().code;
                return;
            }
            shared->wanted = 0;
            done(std::move(*result));
        });
    }
}

} // namespace kalvor::directory
