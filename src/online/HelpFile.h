// SPDX-License-Identifier: MIT
#pragma once
// The program's help: one compiled help file, "kalvor.chm" in the program folder, with its
// contents in Data/Help.ktv.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kalvor::online {

inline constexpr std::string_view kHelpFileName = "kalvor.chm";
inline constexpr std::string_view kHelpContentsFile = "Help.ktv"; // in the program's Data/
inline constexpr std::string_view kHelpTabTitle = "Справка";

// The help file in `programFolder` (name matched without regard to letter case).
std::optional<std::filesystem::path> findHelpFile(const std::filesystem::path& programFolder);

// What the help command says when the file is missing (UTF-8, "\n" between lines).
std::string helpMissingMessage();

} // namespace kalvor::online
