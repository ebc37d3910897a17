// SPDX-License-Identifier: MIT
#include "HttpDownload.h"

#include "CurlGlobal.h"

#include <cstdio>
#include <curl/curl.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvor::online {
namespace {

// State of one transfer, passed as the user pointer to both callbacks; download reads bytes and
// wrongAnswer after curl_easy_perform returns.
struct Transfer {
    CURL* curl = nullptr;
    int fd = -1;
    std::int64_t bytes = 0;
    bool wrongAnswer = false; // a status other than 200 arrived with a body
    bool writeFailed = false;
    const DownloadObserver* observer = nullptr;
};

// libcurl's write callback. Returning anything but n makes libcurl stop with CURLE_WRITE_ERROR,
// which statusOf splits by wrongAnswer: a status other than 200 versus a failed write to the
// temporary file.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    long code = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
    if (code != 200) {
        t->wrongAnswer = true; // an error page never reaches the file
        return 0;
    }
    const size_t n = size * count;
    size_t done = 0;
    // write may take fewer bytes than asked, so it loops until all n are written; a result of 0 or
    // -1 ends the transfer.
    while (done < n) {
        ssize_t w = ::write(t->fd, data + done, n - done);
        if (w <= 0) {
            t->writeFailed = true;
            return 0;
        }
        done += static_cast<size_t>(w);
    }
    // Counts only bytes that reached the file; download compares this with the announced length.
    t->bytes += static_cast<std::int64_t>(n);
    return n;
}

// Returning nonzero makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which statusOf turns into
// Cancelled. Only the download counts are used. download always sets observer.
int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->observer->cancel && t->observer->cancel->load()) return 1;
    if (t->observer->progress) t->observer->progress(now, total);
    return 0;
}

// A 404 page with a body makes onBody return 0, giving CURLE_WRITE_ERROR with wrongAnswer, so
// NotFound. A 404 without a body reaches CURLE_OK with code 404, also NotFound. A write failure
// without wrongAnswer is FileError. Any other libcurl error, time-outs included, is Unreachable.
DownloadStatus statusOf(CURLcode rc, const Transfer& t, long code) {
    switch (rc) {
    case CURLE_OK:
        if (code != 200) return DownloadStatus::NotFound;
        return t.bytes == 0 ? DownloadStatus::Empty : DownloadStatus::Done;
    case CURLE_ABORTED_BY_CALLBACK:
        return DownloadStatus::Cancelled;
    case CURLE_PARTIAL_FILE:
        return DownloadStatus::Cut;
    case CURLE_WRITE_ERROR:
        if (t.wrongAnswer)
            return code == 407 ? DownloadStatus::Unreachable : DownloadStatus::NotFound;
        return DownloadStatus::FileError;
    default:
        return DownloadStatus::Unreachable;
    }
}

// Deleters that let unique_ptr free the handle and the header list on every return path.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

DownloadResult download(const std::string& url, const std::filesystem::path& target,
                        const Connection& connection, const TransferLimits& limits,
                        const DownloadObserver& observer) {
    initCurlOnce();
    DownloadResult result;
    // Returns before any network or file work, keeping the default status Unreachable.
    if (connection.mode == ProxyMode::Named && connection.host.empty()) {
        result.detail = "no proxy server given";
        return result;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.detail = "libcurl cannot start";
        return result;
    }
    Transfer t;
    t.curl = curl.get();
    t.observer = &observer;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "KALVOR_UPDATE");
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Stops libcurl from using signals for its time-outs, since the call may run on any thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connect);
    // A transfer slower than 1 byte a second for lowSpeedTime seconds is aborted as a time-out,
    // which statusOf reports as Unreachable.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedTime);
    std::unique_ptr<curl_slist, ListDeleter> headers;
    // Each append returns the list head, which headers takes back. The list then stays alive
    // through curl_easy_perform and is freed when download returns.
    for (const char* h : {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"})
        headers.reset(curl_slist_append(headers.release(), h));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // libcurl calls the progress function only when NOPROGRESS is 0.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

    switch (connection.mode) {
    case ProxyMode::Direct:
        curl_easy_setopt(c, CURLOPT_PROXY, ""); // "" also turns the environment's proxies off
        break;
    case ProxyMode::System:
        break; // libcurl reads http_proxy, https_proxy, all_proxy and no_proxy itself
    case ProxyMode::Named: {
        const std::string proxy = connection.proxyAddress();
        curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
        if (connection.auth) {
            curl_easy_setopt(c, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
            // If either value is refused, the call returns OptionFailed before any temporary file
            // exists.
            if (curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, connection.login.c_str()) != CURLE_OK ||
                curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, connection.password.c_str()) !=
                    CURLE_OK) {
                result.status = DownloadStatus::OptionFailed;
                result.detail = "the proxy login cannot be set";
                return result;
            }
        }
        break;
    }
    }

    std::error_code ec;
    // The error is ignored here; a folder that cannot be made shows up as mkstemp failing.
    std::filesystem::create_directories(target.parent_path(), ec);
    // mkstemp replaces the six X's in place, so "Data/upd.zip" becomes something like
    // "Data/.upd.zip.a1B2c3". Because the file is in the target's own folder, the later rename
    // stays within one file system.
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX"));
    t.fd = ::mkstemp(temp.data());
    if (t.fd < 0) {
        result.status = DownloadStatus::FileError;
        result.detail = "cannot create a file in " + target.parent_path().string();
        return result;
    }
    ::fchmod(t.fd, 0644);
    // Zeroed so that error[0] shows whether libcurl wrote a message.
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.httpCode);
    // Stays -1 when no length was announced, which skips the length check below.
    curl_off_t announced = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // A failed close can mean the data did not reach the disk, so it turns an otherwise Done
    // transfer into FileError.
    const bool closed = ::close(t.fd) == 0;
    result.bytes = t.bytes;
    result.status = statusOf(rc, t, result.httpCode);
    // A proxy's 407 is Unreachable whatever statusOf chose. For example, a 407 without a body
    // gives CURLE_OK, which statusOf reads as NotFound.
    if (result.httpCode == 407) result.status = DownloadStatus::Unreachable;
    // If 1000 bytes were announced and 900 arrived, the result is Cut even though libcurl reported
    // success.
    if (result.status == DownloadStatus::Done && announced >= 0 && announced != t.bytes)
        result.status = DownloadStatus::Cut;
    if (result.status == DownloadStatus::Done && !closed) result.status = DownloadStatus::FileError;
    // Prefers libcurl's own message. Otherwise it uses the generic text for rc.
    result.detail = error[0] ? error : curl_easy_strerror(rc);
    if (result.status == DownloadStatus::Done) {
        // Replaces an existing target. If the rename fails, the error becomes FileError and the
        // temporary file is removed below.
        std::filesystem::rename(temp, target, ec);
        if (ec) {
            result.status = DownloadStatus::FileError;
            result.detail = ec.message();
        }
    }
    // Runs for every status but Done, so no temporary file stays behind.
    if (result.status != DownloadStatus::Done) std::filesystem::remove(temp, ec);
    return result;
}

// Connection failures break out of the switch to the shared line after it. That line also covers
// any value outside the enumeration.
std::string failureLine(const DownloadResult& result) {
    switch (result.status) {
    case DownloadStatus::Done:
    case DownloadStatus::Cancelled:
        return {};
    case DownloadStatus::NotFound:
    case DownloadStatus::Empty:
        return "Обновление не обнаружено на сервере.";
    case DownloadStatus::FileError:
        return "Не удалось сохранить загруженный файл.";
    case DownloadStatus::OptionFailed:
    case DownloadStatus::Unreachable:
    case DownloadStatus::Cut:
        break;
    }
    return "Сервер обновления недоступен.";
}

} // namespace kalvor::online
