// SPDX-License-Identifier: MIT
#include "Skins.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace kalvor {
namespace {

const char* const kSection = "Skin";

// Every skin error made here carries code 1 and starts with the file's path.
Error skinError(const std::filesystem::path& file, const std::string& what) {
    return Error{1, file.string() + ": " + what};
}

// A style sheet is named by a plain file name of the skin's folder.
bool plainFileName(const std::string& name) {
    // Rejects any name that could leave the folder: "style.qss" passes, while "..", "../style.qss"
    // and "sub/style.qss" fail.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

bool keptAsItIs(std::string_view target) {
    return target.empty() || target.front() == '/' || target.front() == ':' ||
           target.find("://") != std::string_view::npos || target.starts_with("data:");
}

// Strips only spaces and tabs at both ends; line breaks are kept.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// Walks the sheet from each "url(" to the first ')' after it. Text between targets is copied
// unchanged; only the target inside is rewritten.
std::string resolveSkinUrls(std::string_view sheet, const std::filesystem::path& folder) {
    std::string out;
    out.reserve(sheet.size());
    std::size_t at = 0;
    while (true) {
        const std::size_t open = sheet.find("url(", at);
        // The ')' is searched for only after a "url(" is found. Either search failing ends the
        // loop, and the rest of the sheet is then copied as it is.
        const std::size_t close = open == std::string_view::npos ? open : sheet.find(')', open);
        if (close == std::string_view::npos) break;
        // Copies everything since the last rewrite, up to and including "url(".
        out.append(sheet.substr(at, open + 4 - at));
        std::string_view target = trimmed(sheet.substr(open + 4, close - open - 4));
        std::string quote;
        // Quotes are removed only as a matching pair and are put back around the result. In folder
        // /s, url( 'img/a.png' ) becomes url('/s/img/a.png'), with the spaces dropped.
        if (target.size() >= 2 && (target.front() == '"' || target.front() == '\'') &&
            target.back() == target.front()) {
            quote = std::string(1, target.front());
            target = target.substr(1, target.size() - 2);
        }
        if (keptAsItIs(target))
            out += quote + std::string(target) + quote;
        else
            out += quote + (folder / std::string(target)).generic_string() + quote;
        out += ')';
        at = close + 1;
    }
    out.append(sheet.substr(at));
    return out;
}

Result<TSkin> readSkin(const std::filesystem::path& folder) {
    const auto iniPath = findNoCase(folder, "Skin.ini");
    if (!iniPath) return skinError(folder / "Skin.ini", "missing");
    auto ini = IniFile::load(*iniPath);
    // An unreadable Skin.ini returns the IniFile error as it is, not a code 1 skin error.
    if (!ini) return ini.error();
    TSkin skin;
    skin.folder = folder;
    // The name is trimmed and then passed through cp1251::toUtf8; a name made only of blanks
    // counts as missing.
    skin.name = cp1251::toUtf8(std::string(trimmed(ini->value(kSection, "Name").value_or(""))));
    if (skin.name.empty()) return skinError(*iniPath, "no Name in [Skin]");
    const std::string sheetName(trimmed(ini->value(kSection, "StyleSheet").value_or("")));
    if (!plainFileName(sheetName))
        return skinError(*iniPath, "StyleSheet must name a file of the skin's folder");
    const auto sheetPath = findNoCase(folder, sheetName);
    if (!sheetPath) return skinError(folder / sheetName, "missing");
    std::ifstream in(*sheetPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The sheet counts as unreadable only when its stream failed for a reason other than reaching
    // the end.
    if (!in && !in.eof()) return skinError(*sheetPath, "cannot be read");
    skin.styleSheet = resolveSkinUrls(text.str(), folder);
    return skin;
}

TSkinScan findSkins(const std::filesystem::path& skinsFolder) {
    TSkinScan scan;
    std::error_code ec;
    std::vector<std::filesystem::path> folders;
    // An error from the iterator stops the listing with the folders found so far; a missing
    // skinsFolder lists none.
    for (std::filesystem::directory_iterator it(skinsFolder, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_directory(ec)) folders.push_back(it->path());
    // Sorting fixes both the order of the result and which of two skins with the same name wins.
    std::sort(folders.begin(), folders.end());
    std::set<std::string> names;
    for (const auto& folder : folders) {
        // A folder without Skin.ini adds no problem line, while every failure of readSkin adds
        // one.
        if (!findNoCase(folder, "Skin.ini")) continue;
        auto skin = readSkin(folder);
        if (!skin)
            scan.problems.push_back(skin.error().message);
        else if (names.insert(skin->name).second)
            scan.skins.push_back(std::move(*skin));
    }
    return scan;
}

} // namespace kalvor
