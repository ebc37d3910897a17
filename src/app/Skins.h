// SPDX-License-Identifier: MIT
#pragma once
// The program's visual themes besides Qt's standard look: each is a sub-folder of
// Data/Skins/ holding a "Skin.ini" that names the theme and its style sheet (docs/skins.md).
// Reading only; applying a sheet is the theme engine's (app/ui/ThemeEngine.h).
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor {

struct TSkin {
    std::string name;       // UTF-8, as the theme list shows it
    std::string styleSheet; // UTF-8, relative url()s already turned into paths in `folder`
    std::filesystem::path folder;
};

// Reads the skin of one folder. Errors (code 1, message naming the file): no "Skin.ini", no
// name, a style sheet that is missing, unreadable or named by a path that leaves the folder.
Result<TSkin> readSkin(const std::filesystem::path& folder);

struct TSkinScan {
    std::vector<TSkin> skins;          // in folder-name order; a name met twice keeps the first
    std::vector<std::string> problems; // one line for each folder with a broken Skin.ini
};

// Every skin of the sub-folders of `skinsFolder`; a sub-folder without "Skin.ini" is not a
// skin and is passed over silently. A missing `skinsFolder` gives an empty scan.
TSkinScan findSkins(const std::filesystem::path& skinsFolder);

// The style sheet with every relative url(...) made to point into `folder`; absolute paths,
// Qt resources (":/...") and urls with a scheme are kept.
std::string resolveSkinUrls(std::string_view sheet, const std::filesystem::path& folder);

} // namespace kalvor
