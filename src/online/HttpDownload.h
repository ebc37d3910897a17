// SPDX-License-Identifier: MIT
#pragma once
// One HTTP(S) transfer of the update service into a file (libcurl). The body goes to a
// temporary file beside the target, which is renamed over the target only when the server
// answered 200 and the whole announced length arrived; on any failure the temporary file is
// removed and the target is left as it was. Redirects are followed (http and https only, five
// at most). Safe to call from any thread; one call per transfer.
#include "Connection.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace kalvor::online {

enum class DownloadStatus {
    Done,
    Unreachable,  // no name, no connection, proxy refused or failed, time-out, broken transfer
    NotFound,     // the server answered something other than 200
    Empty,        // 200 with no body
    Cut,          // fewer bytes than the server announced
    Cancelled,    // the caller's cancel flag was set
    FileError,    // the temporary file could not be written or renamed
    OptionFailed, // the proxy login could not be set on the connection
};

struct DownloadResult {
    DownloadStatus status = DownloadStatus::Unreachable;
    std::int64_t bytes = 0; // body bytes received
    long httpCode = 0;      // last answer's status, 0 when none came
    std::string detail;     // libcurl's or the system's words, for logs (never the password)
    bool ok() const { return status == DownloadStatus::Done; }
};

struct DownloadObserver {
    // Called on the transferring thread with the bytes so far and the announced total (0 when
    // unknown), at least once a second while the transfer runs.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    const std::atomic<bool>* cancel = nullptr; // polled at the same rate; set = abort
};

DownloadResult download(const std::string& url, const std::filesystem::path& target,
                        const Connection& connection, const TransferLimits& limits = {},
                        const DownloadObserver& observer = {});

// The history line of a failed transfer: "Сервер обновления недоступен." for the failures of
// the connection, "Обновление не обнаружено на сервере." for answers without the file; empty
// for Done and Cancelled.
std::string failureLine(const DownloadResult& result);

} // namespace kalvor::online
