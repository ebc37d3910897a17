// SPDX-License-Identifier: MIT
#pragma once
// Per-user folders (XDG base directories). The settings folder of an edition is
// $XDG_DATA_HOME (default ~/.local/share) + "/Kalvor/" + the data-set folder name.
#include <filesystem>
#include <string_view>

namespace kalvor {

std::filesystem::path xdgDataHome();   // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path xdgConfigHome(); // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path xdgRuntimeDir(); // $XDG_RUNTIME_DIR or the temporary folder

// The settings folder of an edition (trailing slashes of the name dropped); nothing is
// created.
std::filesystem::path settingsFolderPath(std::string_view dataSetFolderName);
// Builds and creates the settings folder of an edition. Returns an empty path when it cannot
// be created; per-user files are then resolved against the current folder.
std::filesystem::path makeSettingsFolder(std::string_view dataSetFolderName);

// The folder of the running executable.
std::filesystem::path programFolder();

} // namespace kalvor
