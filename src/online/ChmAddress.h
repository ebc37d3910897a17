// SPDX-License-Identifier: MIT
#pragma once
// Addresses of pages inside compiled help files: "ms-its:" + file + "::/" + page, and the
// links that pages hold. Pages are paths inside the archive without the leading "/"
// ("dir/page.htm"); every resolution stays inside the archive: ".." never climbs above its
// root. Texts are UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace kalvor::online {

struct ChmAddress {
    std::string file;     // the .chm on disk
    std::string page;     // inside the archive, no leading "/"
    std::string fragment; // after "#", without it; empty when none
};

// "ms-its:" + file + "::/" + page (+ "#" + fragment).
std::string chmAddressText(const ChmAddress& address);
// The parts of an "ms-its:" address (the prefix in any letter case; "%XX" in the page
// decoded). Nothing when the text is not such an address.
std::optional<ChmAddress> parseChmAddress(std::string_view text);

// The page path of `href` read relative to the page `basePage`: "%XX" decoded, "." and ".."
// folded (never above the root), a leading "/" meaning the archive's root. The fragment
// goes to `fragment` when given.
std::string resolvePage(std::string_view basePage, std::string_view href,
                        std::string* fragment = nullptr);

// What a click on a link of a page does.
enum class LinkKind {
    Page,     // another page (or place) of the same archive
    External, // a web or mail address for the desktop's handlers (http, https, mailto)
    Ignored,  // anything else: other schemes, other files, local paths
};
struct LinkTarget {
    LinkKind kind = LinkKind::Ignored;
    std::string page;     // Page: the resolved page
    std::string fragment; // Page: the place in it
    std::string url;      // External: the address as written
};
// `currentFile` is the archive the page comes from; an "ms-its:" link counts as the same
// archive when its file name (without folder) matches, letter case aside.
LinkTarget classifyLink(std::string_view currentFile, std::string_view basePage,
                        std::string_view href);

} // namespace kalvor::online
