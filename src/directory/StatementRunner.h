// SPDX-License-Identifier: MIT
#pragma once
// Where the organisation search runs its list statements when they must not hold up the
// caller's thread (TSearchWorker). Without a runner the search runs them at once on the data
// module's own connection.
#include "directory/DataQuery.h"
#include "platform/Result.h"

#include <functional>
#include <string>

namespace kalvor::directory {

class StatementRunner {
public:
    using Done = std::function<void(Result<TDataQuery>)>;
    virtual ~StatementRunner() = default;

    // Runs `sql` and later calls `done` with its rows (or SQLite's error) on the thread that
    // called run. A newer run abandons an older one still on its way: the older statement is
    // interrupted and its `done` is never called.
    virtual void run(std::string sql, Done done) = 0;
    // Abandons the run on its way, if any.
    virtual void cancel() = 0;
    // True from run until its `done` has been called or the run was abandoned.
    virtual bool busy() const = 0;
};

} // namespace kalvor::directory
