// SPDX-License-Identifier: MIT
#include "FileLookup.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace kalvor {
namespace {

// Both separators split; empty parts are dropped, so "a//b" and "/a/b" both give a and b, and a
// leading slash cannot make the path absolute.
std::vector<std::string> splitParts(std::string_view relative) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : relative) {
        if (c == '/' || c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

bool equalAsciiNoCase(const std::string& a, const std::string& b) {
    // The lengths must match first, since std::equal with three iterators reads as many characters
    // of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& folder,
                                                std::string_view relative) {
    std::filesystem::path cur = folder;
    std::error_code ec;
    for (const auto& part : splitParts(relative)) {
        if (part == ".") continue;
        if (part == "..") return std::nullopt; // never leave the folder
        // The exact name is tried first, so it wins over case variants and needs no directory
        // scan.
        auto exact = cur / part;
        if (std::filesystem::exists(exact, ec)) {
            cur = exact;
            continue;
        }
        std::optional<std::filesystem::path> found;
        // Otherwise the first entry whose name matches without regard to case is taken, in the
        // order the directory yields entries; a listing error ends the scan with nothing found.
        for (auto it = std::filesystem::directory_iterator(cur, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (equalAsciiNoCase(it->path().filename().string(), part)) {
                found = it->path();
                break;
            }
        }
        if (!found) return std::nullopt;
        cur = *found;
    }
    // An empty relative path returns the folder itself.
    return cur;
}

std::filesystem::path resolveNoCase(const std::filesystem::path& folder,
                                    std::string_view relative) {
    if (auto p = findNoCase(folder, relative)) return *p;
    std::filesystem::path p = folder;
    // The fallback joins the parts as they were split, with no case matching.
    for (const auto& part : splitParts(relative))
        p /= part;
    return p;
}

} // namespace kalvor
