// SPDX-License-Identifier: MIT
#pragma once
// Update\info.ku, the information file of the update server: CP1251 lines "key=value"
// (CR LF or LF). Lookups are by exact key; the first matching line wins; a missing key reads
// as empty. Keys: "Version", "VersionStr", and with the installed version appended as written
// "File_" (package address, or "SITE": fetch it by hand from the web site), "Size_" (display
// size) and "Sign_" (base64 Ed25519 signature of the package, see PackageSignature.h).
#include "platform/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvor::online {

class TUpdateInfo {
public:
    static TUpdateInfo parse(std::string_view cp1251Bytes);
    // Error code 1: the file cannot be read.
    static Result<TUpdateInfo> read(const std::filesystem::path& file);

    // The value of the first line with this key, as UTF-8; empty when there is none.
    std::string value(std::string_view key) const;

private:
    std::vector<std::pair<std::string, std::string>> lines_; // UTF-8
};

// Orders two dotted version numbers ("1.57.4.4" < "1.58"; missing parts count as 0).
// Empty when either text is not made of dotted decimal numbers.
std::optional<int> compareVersions(std::string_view a, std::string_view b);

// True when `offered` is a newer edition than `installed`: equal texts are not, an older
// number is not, and any difference the numbers cannot order (letter case, other words,
// "1.5" against "1.5.0") counts as new.
bool isNewerVersion(std::string_view offered, std::string_view installed);

// What the information file offers the installed version.
enum class UpdateOutcome { Nothing = 0, Site = 1, Package = 2 };

struct UpdateOffer {
    std::string version;    // "Version"
    std::string versionStr; // "VersionStr"
    bool newer = false;     // isNewerVersion(version, installed)
    UpdateOutcome outcome = UpdateOutcome::Nothing;
    std::string package;   // "File_" + installed, when newer ("SITE" included)
    std::string size;      // "Size_" + installed, when a package is offered
    std::string signature; // "Sign_" + installed, when a package is offered
};

UpdateOffer readOffer(const TUpdateInfo& info, std::string_view installedVersion);

} // namespace kalvor::online
