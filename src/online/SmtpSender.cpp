// SPDX-License-Identifier: MIT
#include "SmtpSender.h"

#include "CurlGlobal.h"

#include <arpa/nameser.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <resolv.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kalvor::online {
namespace {

// A read cursor over the composed message. data points at the text owned by sendSmtp, which must
// outlive curl_easy_perform.
struct Upload {
    const std::string* data;
    size_t sent = 0;
};

// libcurl's read callback. It copies at most size × count bytes from the current offset, and
// returns 0 once everything has been sent, which ends the upload. Example: a 1000-byte message
// with a 16384-byte buffer gives 1000, then 0.
size_t readMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, u->data->size() - u->sent);
    std::memcpy(buffer, u->data->data() + u->sent, n);
    u->sent += n;
    return n;
}

std::string domainOf(const std::string& address) {
    const auto at = address.rfind('@');
    return at == std::string::npos ? std::string() : address.substr(at + 1);
}

Status deliver(const SmtpRoute& route, const MailMessage& mail, const std::string& text,
               const SmtpOptions& options) {
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return Error{1, "libcurl cannot start"};
    CURL* c = curl.get();
    const bool ipv6 = route.host.find(':') != std::string::npos;
    const std::string url =
        "smtp://" + (ipv6 ? "[" + route.host + "]" : route.host) + ":" + std::to_string(route.port);
    const std::string from = "<" + mail.from + ">";
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> rcpt(
        curl_slist_append(nullptr, ("<" + mail.to + ">").c_str()), &curl_slist_free_all);
    Upload upload{&text};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // CURLUSESSL_TRY upgrades with STARTTLS when the server offers it and otherwise continues
    // unencrypted, instead of failing.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // Stops libcurl from using signals for its time-outs, since this runs on worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // mail goes straight to the exchanger
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connect);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, options.overall);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) return Ok{};
    // libcurl's detailed error text is preferred over the generic code text. The host prefix lets
    // the last error that sendSmtp returns name the server.
    return Error{1, route.host + ": " + (error[0] ? error : curl_easy_strerror(rc))};
}

} // namespace

// Uses its own resolver state (res_ninit and res_nquery) instead of the process-wide one. If
// initialisation fails, the result is empty.
std::vector<std::string> lookUpMailExchangers(const std::string& domain) {
    struct __res_state state {};
    if (res_ninit(&state) != 0) return {};
    std::vector<std::pair<int, std::string>> found;
    unsigned char answer[4096];
    // An MX query of class IN into a 4096-byte buffer. A failed or empty answer gives length <= 0,
    // so nothing is parsed, but the state is still closed below.
    const int length = res_nquery(&state, domain.c_str(), ns_c_in, ns_t_mx, answer, sizeof answer);
    ns_msg msg;
    if (length > 0 && ns_initparse(answer, length, &msg) == 0) {
        for (int i = 0; i < ns_msg_count(msg, ns_s_an); ++i) {
            ns_rr rr;
            // MX data is a 16-bit preference followed by a compressed name. Fewer than 3 bytes
            // cannot hold both, since even the root name takes one byte.
            if (ns_parserr(&msg, ns_s_an, i, &rr) != 0 || ns_rr_type(rr) != ns_t_mx ||
                ns_rr_rdlen(rr) < 3)
                continue;
            const int preference = ns_get16(ns_rr_rdata(rr));
            char name[NS_MAXDNAME];
            // dn_expand is given the whole message because compressed names point back into it.
            if (dn_expand(ns_msg_base(msg), ns_msg_end(msg), ns_rr_rdata(rr) + 2, name,
                          sizeof name) < 0)
                continue;
            found.emplace_back(preference, name);
        }
    }
    res_nclose(&state);
    // The stable sort keeps the DNS order among equal preferences. For example, (20 a), (10 b),
    // (10 c) becomes b, c, a.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> hosts;
    for (auto& f : found)
        hosts.push_back(std::move(f.second));
    return hosts;
}

// Given routes are returned as they stand, ignoring port and resolver. An empty resolver, or one
// that finds nothing, leaves the domain itself on options.port.
std::vector<SmtpRoute> smtpRoutes(const std::string& recipient, const SmtpOptions& options) {
    if (!options.routes.empty()) return options.routes;
    const std::string domain = domainOf(recipient);
    if (domain.empty()) return {};
    std::vector<SmtpRoute> routes;
    for (const auto& host :
         options.resolver ? options.resolver(domain) : std::vector<std::string>{})
        routes.push_back({host, options.port});
    if (routes.empty()) routes.push_back({domain, options.port});
    return routes;
}

// The message is composed once with the current time, and the same text goes to each route in
// turn. The first success ends the loop. With no routes at all, the initial "no mail server" error
// is returned.
Status sendSmtp(const MailMessage& mail, const SmtpOptions& options) {
    initCurlOnce();
    const std::string text = composeMessage(mail, std::time(nullptr));
    Error last{1, "no mail server for " + mail.to};
    for (const auto& route : smtpRoutes(mail.to, options)) {
        auto sent = deliver(route, mail, text, options);
        if (sent) return sent;
        last = sent.error();
    }
    return last;
}

} // namespace kalvor::online
