// SPDX-License-Identifier: MIT
#include "UpdateInfo.h"

#include "platform/Cp1251.h"

#include <fstream>
#include <sstream>

namespace kalvor::online {

// Splits at LF and drops one trailing CR. A last line without LF is still read. Lines without "="
// are skipped. The split is at the first "=", so values may contain "=". Duplicate keys are all
// kept, and value() returns the first.
TUpdateInfo TUpdateInfo::parse(std::string_view bytes) {
    TUpdateInfo info;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // When no LF is left, bytes becomes empty and the loop ends after this line.
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        info.lines_.emplace_back(cp1251::toUtf8(line.substr(0, eq)),
                                 cp1251::toUtf8(line.substr(eq + 1)));
    }
    return info;
}

Result<TUpdateInfo> TUpdateInfo::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{1, "cannot read " + file.string()};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return parse(bytes.str());
}

// A linear search with exact, case-sensitive comparison of the UTF-8 key.
std::string TUpdateInfo::value(std::string_view key) const {
    for (const auto& [k, v] : lines_)
        if (k == key) return v;
    return {};
}

namespace {

// The dotted numbers of a version text; empty when it is anything else.
std::optional<std::vector<unsigned long long>> numbersOf(std::string_view text) {
    // Each part must be 1 to 18 digits. At most 999,999,999,999,999,999 fits in unsigned long
    // long, so n cannot overflow. "", "1.", "1..2", signs and spaces all give nullopt.
    std::vector<unsigned long long> parts;
    while (true) {
        const size_t dot = text.find('.');
        std::string_view part = text.substr(0, dot);
        if (part.empty() || part.size() > 18) return std::nullopt;
        unsigned long long n = 0;
        for (char ch : part) {
            if (ch < '0' || ch > '9') return std::nullopt;
            n = n * 10 + static_cast<unsigned>(ch - '0');
        }
        parts.push_back(n);
        if (dot == std::string_view::npos) return parts;
        text = text.substr(dot + 1);
    }
}

} // namespace

std::optional<int> compareVersions(std::string_view a, std::string_view b) {
    auto x = numbersOf(a), y = numbersOf(b);
    if (!x || !y) return std::nullopt;
    for (size_t i = 0; i < std::max(x->size(), y->size()); ++i) {
        const auto p = i < x->size() ? (*x)[i] : 0, q = i < y->size() ? (*y)[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

bool isNewerVersion(std::string_view offered, std::string_view installed) {
    // Identical texts are rejected first, so even a non-numeric version equal to the installed one
    // is not offered.
    if (offered == installed) return false;
    const auto order = compareVersions(offered, installed);
    // An order of 0 here means different texts with equal numbers, such as "1.5" against "1.05" or
    // "1.5.0". An unorderable pair gives nullopt. Both count as newer.
    return !order || *order >= 0; // equal numbers written differently cannot be ordered
}

UpdateOffer readOffer(const TUpdateInfo& info, std::string_view installedVersion) {
    UpdateOffer offer;
    offer.version = info.value("Version");
    offer.versionStr = info.value("VersionStr");
    offer.newer = isNewerVersion(offer.version, installedVersion);
    if (!offer.newer) return offer;
    const std::string installed(installedVersion);
    // The keys carry the installed version exactly as written, e.g. "File_1.57". With no such key,
    // the outcome stays Nothing while newer stays true. Size and signature are read only for a
    // package.
    offer.package = info.value("File_" + installed);
    if (offer.package == "SITE") {
        offer.outcome = UpdateOutcome::Site;
    } else if (!offer.package.empty()) {
        offer.outcome = UpdateOutcome::Package;
        offer.size = info.value("Size_" + installed);
        offer.signature = info.value("Sign_" + installed);
    }
    return offer;
}

} // namespace kalvor::online
