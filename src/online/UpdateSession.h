// SPDX-License-Identifier: MIT
#pragma once
// The steps of the update service without windows: the background check, the foreground
// check and the install, each a blocking call meant for a worker thread. They report history
// lines, transfer progress and label texts through the callbacks, on the calling thread.
// Files live in the settings folder's Update/ (created when missing): info.ku, kalvor.upd
// while a package downloads, and the verified package under the last segment of its address.
// Both checks rewrite info.ku; one program-wide lock makes a check wait for the other.
#include "Connection.h"
#include "UpdateInfo.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace kalvor::online {

struct HistoryLine {
    enum Kind { Information = 0, Failure = 2 };
    int kind = Information;
    std::string text; // UTF-8
};

// What the service needs to know of the edition.
struct UpdateEndpoint {
    std::string infoAddress;      // the information file's address
    std::string installedVersion; // compared with "Version"; appended to the key prefixes
    std::string publicKeyHex;     // checks the packages' signatures
};

struct UpdateEvents {
    std::function<void(const HistoryLine&)> history;
    // A transfer begins (true) or ends (false); progress in between.
    std::function<void(bool running)> transfer;
    std::function<void(std::int64_t done, std::int64_t total)> progress;
};

struct CheckResult {
    bool failed = false;    // the information file could not be fetched
    bool available = false; // a package for the installed version is offered
    UpdateOffer offer;
    std::string newLabel;  // lbNew: "VersionStr (Version)"
    std::string sizeLabel; // lbSize
};

struct InstallResult {
    bool ok = false;
    std::filesystem::path file; // the verified package, ready for the desktop
};

class TUpdateSession {
public:
    TUpdateSession(std::filesystem::path updateFolder, UpdateEndpoint endpoint,
                   Connection connection, TransferLimits limits = {});

    void setEvents(UpdateEvents events) { events_ = std::move(events); }
    // Polled during transfers; a set flag aborts them and nothing partial is kept.
    void setCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    // Silent: no history lines. Fetches info.ku and reads what it offers; outcome Nothing when
    // the file cannot be fetched.
    UpdateOffer backgroundCheck();
    // With history lines and label texts.
    CheckResult foregroundCheck();
    // Downloads, verifies and renames the package of `known` (a check runs first when
    // nothing is known; its result goes to `checked` when given). Opens nothing.
    InstallResult install(const CheckResult* known, CheckResult* checked = nullptr);

    std::filesystem::path infoFile() const { return folder_ / "info.ku"; }
    std::filesystem::path downloadFile() const { return folder_ / "kalvor.upd"; }

private:
    bool cancelled() const { return cancel_ && cancel_->load(); }
    void add(int kind, const std::string& text) const;
    bool fetch(const std::string& url, const std::filesystem::path& target, bool quiet);

    std::filesystem::path folder_;
    UpdateEndpoint endpoint_;
    Connection connection_;
    TransferLimits limits_;
    UpdateEvents events_;
    const std::atomic<bool>* cancel_ = nullptr;
};

// The file name a package is kept under: the last segment of its address when it is made of
// letters, digits, ".", "_", "-" and "+" only (and is none of the service's own names);
// "kalvor-update" otherwise.
std::string packageFileName(std::string_view address);

// lbCurrent: "№" + edition number + ", " + edition month + " (" + installed version + ")".
std::string currentEditionLabel(int editionNumber, std::string_view month,
                                std::string_view version);

} // namespace kalvor::online
