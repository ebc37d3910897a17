// SPDX-License-Identifier: MIT
#include "online/ChmAddress.h"

#include <algorithm>
#include <vector>

namespace kalvor::online {
namespace {

char lower(char c) {
    // Only ASCII letters are folded; bytes of UTF-8 sequences pass through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i])) return false;
    return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The size check first turns the prefix test into a whole-string comparison.
    return a.size() == b.size() && startsWithNoCase(a, b);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string percentDecode(std::string_view t) {
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Both hex digits must be present. "a%41" decodes to "aA", while a trailing "%4" stays as
        // written.
        if (t[i] == '%' && i + 2 < t.size()) {
            int hi = hexValue(t[i + 1]), lo = hexValue(t[i + 2]);
            // A pair that is not hex, such as "%zz", is kept literally.
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(t[i]);
    }
    return out;
}

// The scheme of an absolute address ("http" of "http://..."), empty for a relative one.
std::string schemeOf(std::string_view href) {
    auto colon = href.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    for (std::size_t i = 0; i < colon; ++i) {
        char c = href[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
    }
    std::string s(href.substr(0, colon));
    // Lower-cased so that "HTTP:" and "Ms-Its:" match the comparisons in classifyLink.
    std::transform(s.begin(), s.end(), s.begin(), lower);
    return s;
}

std::string fileNameOf(std::string_view path) {
    auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

std::string chmAddressText(const ChmAddress& a) {
    std::string text = "ms-its:" + a.file + "::/" + a.page;
    if (!a.fragment.empty()) text += "#" + a.fragment;
    return text;
}

std::optional<ChmAddress> parseChmAddress(std::string_view text) {
    constexpr std::string_view kPrefix = "ms-its:";
    if (!startsWithNoCase(text, kPrefix)) return std::nullopt;
    text.remove_prefix(kPrefix.size());
    auto sep = text.find("::");
    if (sep == std::string_view::npos) return std::nullopt;
    ChmAddress a;
    a.file = std::string(text.substr(0, sep));
    // The empty base makes a page without a leading "/" resolve from the archive's root as well.
    a.page = resolvePage("", text.substr(sep + 2), &a.fragment);
    return a;
}

std::string resolvePage(std::string_view basePage, std::string_view href, std::string* fragment) {
    auto hash = href.find('#');
    if (fragment)
        *fragment = hash == std::string_view::npos ? "" : std::string(href.substr(hash + 1));
    std::string_view path = href.substr(0, hash);
    auto query = path.find('?');
    if (query != std::string_view::npos) path = path.substr(0, query);
    // An address of only a fragment keeps the base page. "#top" on "a/b.htm" gives "a/b.htm" with
    // the fragment "top".
    if (path.empty()) return std::string(basePage); // "#place" stays on the page

    std::vector<std::string> parts;
    // Decoding happens before splitting, so "%2F" separates folders and "%2E%2E" folds like "..".
    // Since the path is non-empty, the decoded text is non-empty too, and front() below is valid.
    std::string decoded = percentDecode(path);
    std::replace(decoded.begin(), decoded.end(), '\\', '/');
    if (decoded.front() != '/') {
        // Relative: start from the folder of the base page.
        std::string_view base = basePage;
        auto slash = base.find_last_of('/');
        std::string folder(slash == std::string_view::npos ? "" : base.substr(0, slash));
        // A base page with no folder yields "/" + path, which is read from the root.
        decoded = folder + "/" + decoded;
    }
    std::size_t start = 0;
    // The <= lets the part after the last "/" be taken. start steps past the end only after that
    // part.
    while (start <= decoded.size()) {
        auto end = decoded.find('/', start);
        if (end == std::string::npos) end = decoded.size();
        std::string part = decoded.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root is dropped, so "../../a.htm" gives "a.htm".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string page;
    for (const auto& p : parts)
        page += (page.empty() ? "" : "/") + p;
    return page;
}

LinkTarget classifyLink(std::string_view currentFile, std::string_view basePage,
                        std::string_view href) {
    LinkTarget t;
    const std::string scheme = schemeOf(href);
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        t.kind = LinkKind::External;
        t.url = std::string(href);
    } else if (scheme == "ms-its") {
        auto a = parseChmAddress(href);
        // An address of another archive, or one that does not parse, keeps the default kind,
        // Ignored.
        if (a && equalsNoCase(fileNameOf(a->file), fileNameOf(currentFile))) {
            t.kind = LinkKind::Page;
            t.page = a->page;
            t.fragment = a->fragment;
        }
    } else if (scheme.empty() && !href.empty()) {
        t.kind = LinkKind::Page;
        t.page = resolvePage(basePage, href, &t.fragment);
    }
    return t;
}

} // namespace kalvor::online
