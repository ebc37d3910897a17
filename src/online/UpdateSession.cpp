// SPDX-License-Identifier: MIT
#include "UpdateSession.h"

#include "HttpDownload.h"
#include "PackageSignature.h"

#include <mutex>

namespace kalvor::online {
namespace {

// Both checks rewrite info.ku: whichever starts second waits for the first.
std::mutex& infoFileLock() {
    // A function-local static, so one mutex is shared by every session in the program.
    static std::mutex m;
    return m;
}

// The error_code overload: a missing file or a failed removal is ignored, without an exception.
void removeFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// Fixed failure texts for the information file and for the package; both are reported only when
// the transfer was not cancelled.
const char* const kDataError =
    "Возникла ошибка при загрузке данных обновления. Попробуйте повторить попытку позже.";
const char* const kPackageError =
    "Возникла ошибка при загрузке обновления. Попробуйте повторить попытку позже.";

} // namespace

TUpdateSession::TUpdateSession(std::filesystem::path updateFolder, UpdateEndpoint endpoint,
                               Connection connection, TransferLimits limits)
    : folder_(std::move(updateFolder)), endpoint_(std::move(endpoint)),
      connection_(std::move(connection)), limits_(limits) {}

// Without a history callback, lines are silently dropped.
void TUpdateSession::add(int kind, const std::string& text) const {
    if (events_.history) events_.history({kind, text});
}

// Creates the update folder on every fetch, ignoring errors; a folder that cannot be made shows up
// as a failed download. In quiet mode only the cancel flag reaches the download: no progress,
// transfer or history callbacks.
bool TUpdateSession::fetch(const std::string& url, const std::filesystem::path& target,
                           bool quiet) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (!quiet) add(HistoryLine::Information, modeLine(connection_.mode));
    DownloadObserver observer;
    observer.cancel = cancel_;
    if (!quiet) observer.progress = events_.progress;
    if (!quiet && events_.transfer) events_.transfer(true);
    const DownloadResult result = download(url, target, connection_, limits_, observer);
    if (!quiet && events_.transfer) events_.transfer(false);
    if (result.ok()) return true;
    // An option failure first gets the two fixed proxy lines, then the download's own failure
    // text, when it has one.
    if (!quiet && result.status == DownloadStatus::OptionFailed) {
        add(HistoryLine::Failure,
            "Невозможно указать имя пользователя для выбранного прокси-сервера!");
        add(HistoryLine::Failure, "Невозможно указать пароль для выбранного прокси-сервера!");
    }
    if (!quiet && !failureLine(result).empty()) add(HistoryLine::Failure, failureLine(result));
    return false;
}

UpdateOffer TUpdateSession::backgroundCheck() {
    // The lock is held through the removal, fetch and parse, so a foreground check waits until
    // info.ku is complete. The old file is removed first, so a failed fetch never leaves a stale
    // offer to read.
    std::lock_guard lock(infoFileLock());
    removeFile(infoFile());
    if (!fetch(endpoint_.infoAddress, infoFile(), true)) {
        removeFile(infoFile());
        return {};
    }
    auto info = TUpdateInfo::read(infoFile());
    // An unreadable file gives a default offer: newer false, outcome Nothing.
    if (!info) return {};
    return readOffer(*info, endpoint_.installedVersion);
}

CheckResult TUpdateSession::foregroundCheck() {
    CheckResult r;
    // Logged before taking the lock, so the line appears even while a background check holds it.
    add(HistoryLine::Information, "Проверка наличия обновления...");
    std::lock_guard lock(infoFileLock());
    removeFile(infoFile());
    // A failed fetch becomes an Error with an empty message only so that it joins the read-failure
    // path below.
    auto info = fetch(endpoint_.infoAddress, infoFile(), false) ? TUpdateInfo::read(infoFile())
                                                                : Error{1, ""};
    if (!info) {
        r.failed = true;
        if (!cancelled()) add(HistoryLine::Failure, kDataError);
        removeFile(infoFile());
        return r;
    }
    r.offer = readOffer(*info, endpoint_.installedVersion);
    // Example: VersionStr "2.0 beta" and Version "2.0.1" give "2.0 beta (2.0.1)".
    r.newLabel = r.offer.versionStr + " (" + r.offer.version + ")";
    if (!r.offer.newer) {
        r.sizeLabel = "< обновление не требуется >";
    } else if (r.offer.outcome == UpdateOutcome::Site) {
        // The package must be fetched by hand: the window's site link leads there.
        r.sizeLabel = "< обновление доступно на сайте >";
        add(HistoryLine::Information, "Обновление можно загрузить только с сайта.");
    } else if (r.offer.outcome == UpdateOutcome::Nothing) {
        r.sizeLabel = "< обновление недоступно >";
    } else {
        r.sizeLabel = r.offer.size;
        r.available = true;
        add(HistoryLine::Information, "Обновление доступно, ожидание пользователя.");
    }
    return r;
}

// known is used as given only when it is available. Otherwise a fresh foreground check runs, with
// its history lines, and known is pointed at that local result. checked receives whichever result
// is used.
InstallResult TUpdateSession::install(const CheckResult* known, CheckResult* checked) {
    add(HistoryLine::Information, "Процесс обновления запущен.");
    CheckResult fresh;
    if (!known || !known->available) {
        fresh = foregroundCheck();
        if (checked) *checked = fresh;
        known = &fresh;
    } else if (checked) {
        *checked = *known;
    }
    if (!known->available) {
        if (!cancelled()) add(HistoryLine::Information, "Обновление недоступно.");
        return {};
    }
    const auto part = downloadFile();
    // A leftover kalvor.upd from an earlier attempt is removed, so the download starts clean.
    removeFile(part);
    if (!fetch(known->offer.package, part, false)) {
        if (!cancelled()) add(HistoryLine::Failure, kPackageError);
        removeFile(part);
        return {};
    }
    add(HistoryLine::Information, "Загрузка завершена.");
    // The signature covers the complete downloaded file. On any failure the file is removed, and
    // only the fixed lines are reported, not the Error's message.
    if (auto verified = verifyPackage(part, known->offer.signature, endpoint_.publicKeyHex);
        !verified) {
        removeFile(part);
        add(HistoryLine::Failure, "Подпись пакета обновления не подтверждена.");
        add(HistoryLine::Failure, kPackageError);
        return {};
    }
    InstallResult r;
    r.file = folder_ / packageFileName(known->offer.package);
    // A previous package under the same name is removed so the new one takes its place.
    removeFile(r.file);
    std::error_code ec;
    // The source and the target are both in folder_, so this is a move within one folder.
    std::filesystem::rename(part, r.file, ec);
    if (ec) {
        removeFile(part);
        add(HistoryLine::Failure, "Не удалось сохранить загруженный файл.");
        return {};
    }
    r.ok = true;
    return r;
}

std::string packageFileName(std::string_view address) {
    address = address.substr(0, address.find_first_of("?#"));
    const std::string_view name = address.substr(address.find_last_of('/') + 1);
    const std::string fallback = "kalvor-update";
    if (name.empty() || name.size() > 100 || name.front() == '.' || name == "kalvor.upd" ||
        name == "info.ku")
        return fallback;
    // Any byte outside the listed ASCII set, including "%", "/" and UTF-8 bytes, gives the
    // fallback.
    for (char ch : name) {
        const bool safe = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                          (ch >= '0' && ch <= '9') || ch == '.' || ch == '_' || ch == '-' ||
                          ch == '+';
        if (!safe) return fallback;
    }
    return std::string(name);
}

std::string currentEditionLabel(int editionNumber, std::string_view month,
                                std::string_view version) {
    // Example: (12, "март", "1.58") gives "№12, март (1.58)".
    return "№" + std::to_string(editionNumber) + ", " + std::string(month) + " (" +
           std::string(version) + ")";
}

} // namespace kalvor::online
