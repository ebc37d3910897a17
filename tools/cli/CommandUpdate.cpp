// SPDX-License-Identifier: MIT
// kalvor-cli update: the update service without its window.
//   update check|install [--url U] [--proxy direct|system|[SCHEME://]HOST:PORT]
//                        [--proxy-user U] [--settings DIR] [--public-key HEX] [--json]
// The proxy password comes from the environment variable KALVOR_PROXY_PASSWORD, never from
// the command line. "install" downloads, verifies and keeps the package in DIR/Update and
// opens nothing. Exit code 0 when the check ran (check) or a verified package was kept
// (install), 1 otherwise, 2 on a usage error.
#include "CommandRegistry.h"
#include "app/EditionInfo.h"
#include "online/UpdateSession.h"
#include "platform/UserFolders.h"

#include <cstdlib>
#include <iostream>

namespace kalvor::cli {
namespace {

online::Connection connectionOf(const std::string& proxy, const std::string& user) {
    online::Connection c;
    if (proxy.empty() || proxy == "system") return c;
    if (proxy == "direct") {
        c.mode = online::ProxyMode::Direct;
        return c;
    }
    c.mode = online::ProxyMode::Named;
    const auto colon = proxy.rfind(':');
    const bool hasPort = colon != std::string::npos && proxy.find("://") != colon;
    c.host = hasPort ? proxy.substr(0, colon) : proxy;
    c.port = hasPort ? proxy.substr(colon + 1) : "";
    // Credentials apply only to a named proxy with --proxy-user. An unset KALVOR_PROXY_PASSWORD
    // leaves the password at its default.
    if (!user.empty()) {
        c.auth = true;
        c.login = user;
        if (const char* password = std::getenv("KALVOR_PROXY_PASSWORD")) c.password = password;
    }
    return c;
}

int runUpdate(const std::vector<std::string>& args) {
    // Value-taking options, so their values are not taken as the command word.
    const auto words = positional(
        args, {"--url", "--proxy", "--proxy-user", "--settings", "--public-key", "--edition"});
    if (words.size() != 1 || (words[0] != "check" && words[0] != "install")) {
        std::cerr << "usage: kalvor-cli update check|install [options] (see kalvor-cli help)\n";
        return 2;
    }
    const EditionInfo& e = editionInfo();
    std::string url = optionValue(args, "--url");
    std::string key = optionValue(args, "--public-key");
    std::filesystem::path settings = optionValue(args, "--settings");
    // An empty --url, --public-key or --settings falls back to the edition's own values.
    if (url.empty()) url = e.updateInfoAddress;
    if (key.empty()) key = e.updatePublicKey;
    if (settings.empty()) settings = makeSettingsFolder(e.dataSetFolderName);

    // Downloads are kept under the Update folder inside the settings folder.
    online::TUpdateSession session(
        settings / "Update", {url, std::string(e.version), key},
        connectionOf(optionValue(args, "--proxy"), optionValue(args, "--proxy-user")));
    std::vector<online::HistoryLine> history;
    // Only the first event handler is set; it collects every history line for printing after the
    // run.
    session.setEvents({[&](const online::HistoryLine& l) { history.push_back(l); }, {}, {}});
    online::CheckResult checked;
    online::InstallResult installed;
    if (words[0] == "check")
        checked = session.foregroundCheck();
    else
        installed = session.install(nullptr, &checked);
    const auto& o = checked.offer;
    // A failed check reports outcome 0; otherwise the offer's outcome prints as its integer value.
    const int outcome = checked.failed ? 0 : static_cast<int>(o.outcome);
    const int code = words[0] == "check" ? (checked.failed ? 1 : 0) : (installed.ok ? 0 : 1);

    if (hasFlag(args, "--json")) {
        std::cout << "{\"outcome\": " << outcome << ", \"version\": " << jsonString(o.version)
                  << ", \"versionStr\": " << jsonString(o.versionStr)
                  << ", \"package\": " << jsonString(o.package)
                  << ", \"size\": " << jsonString(o.size) << ", \"history\": [";
        for (size_t i = 0; i < history.size(); ++i)
            std::cout << (i ? ", " : "") << "{\"kind\": " << history[i].kind
                      << ", \"text\": " << jsonString(history[i].text) << "}";
        // "file" is null unless a verified package was kept.
        std::cout << "], \"file\": "
                  << (installed.ok ? jsonString(installed.file.string()) : std::string("null"))
                  << "}\n";
        return code;
    }
    for (const auto& l : history)
        std::cout << (l.kind == online::HistoryLine::Failure ? "! " : "  ") << l.text << "\n";
    std::cout << "outcome " << outcome << ", version " << o.version << " (" << o.versionStr << ")";
    if (!o.package.empty()) std::cout << ", package " << o.package << ", size " << o.size;
    std::cout << "\n";
    if (installed.ok) std::cout << "kept " << installed.file.string() << "\n";
    return code;
}

const bool registered =
    registerCommand({"update",
                     "update check|install [--url U] [--proxy direct|system|[SCHEME://]HOST:PORT] "
                     "[--proxy-user U] [--settings DIR] [--public-key HEX] [--json]\n"
                     "      (proxy password from KALVOR_PROXY_PASSWORD)",
                     &runUpdate});

} // namespace
} // namespace kalvor::cli
