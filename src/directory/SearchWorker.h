// SPDX-License-Identifier: MIT
#pragma once
// Runs list statements on a thread of its own, over a connection of its own (a reader from
// TDataBase::openReader), so that a long search never stops the window from answering.
// Only the newest statement counts: a newer run interrupts the older (sqlite3_interrupt, and a
// progress check that catches a statement just starting) and drops its rows. Blobs are left
// out of the rows (SqlValue::leftOut): a list reads its banners when their cards show.
//
// Results come back through `post`, which must run the function it is given on the thread
// that owns the worker (a queued call in the window, a queue the test drains). Every public
// call is made from that owning thread.
#include "directory/SqliteConnection.h"
#include "directory/StatementRunner.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace kalvor::directory {

class TSearchWorker : public StatementRunner {
public:
    using Post = std::function<void(std::function<void()>)>;

    TSearchWorker(SqliteConnection reader, Post post);
    // Interrupts the statement on its way, waits for the thread and closes the connection.
    // Results already posted are dropped when they arrive.
    ~TSearchWorker() override;
    TSearchWorker(const TSearchWorker&) = delete;
    TSearchWorker& operator=(const TSearchWorker&) = delete;

    void run(std::string sql, Done done) override;
    void cancel() override;
    bool busy() const override;

    // True while a statement is being run on the thread (wanted or not).
    bool statementRunning() const;
    // The SQLite result code of the last statement whose rows were dropped: SQLITE_INTERRUPT
    // when it was cut short, SQLITE_OK when it ended before the newer one came; -1 when none
    // was dropped yet. Read on the owning thread.
    int lastAbandonedCode() const;

private:
    struct Shared;
    struct Job {
        std::uint64_t ticket = 0;
        std::string sql;
        Done done;
    };
    void loop();

    std::shared_ptr<Shared> shared_;
    Post post_;
    std::optional<Job> pending_; // guarded by shared_->mutex
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace kalvor::directory
