// SPDX-License-Identifier: MIT
#include "UserFolders.h"

#include <cstdlib>
#include <string>

namespace kalvor {
namespace {

std::filesystem::path home() {
    const char* h = std::getenv("HOME");
    // An unset or empty HOME falls back to the temporary folder, so the XDG defaults built from it
    // are still full paths.
    return h && *h ? std::filesystem::path(h) : std::filesystem::temp_directory_path();
}

std::filesystem::path fromEnv(const char* name, const std::filesystem::path& fallback) {
    // An unset, empty or relative value gives the fallback. For example, XDG_DATA_HOME=share
    // yields home()/.local/share.
    const char* v = std::getenv(name);
    // XDG base directories ignore relative values.
    if (v && *v && std::filesystem::path(v).is_absolute()) return v;
    return fallback;
}

} // namespace

std::filesystem::path xdgDataHome() {
    return fromEnv("XDG_DATA_HOME", home() / ".local/share");
}
std::filesystem::path xdgConfigHome() {
    return fromEnv("XDG_CONFIG_HOME", home() / ".config");
}
std::filesystem::path xdgRuntimeDir() {
    return fromEnv("XDG_RUNTIME_DIR", std::filesystem::temp_directory_path());
}

std::filesystem::path settingsFolderPath(std::string_view dataSetFolderName) {
    std::string name(dataSetFolderName);
    // Trailing separators are dropped so that "City/" and "City" give the same folder, not a path
    // ending in a separator.
    while (!name.empty() && (name.back() == '/' || name.back() == '\\'))
        name.pop_back();
    return xdgDataHome() / "Kalvor" / name;
}

std::filesystem::path makeSettingsFolder(std::string_view dataSetFolderName) {
    auto folder = settingsFolderPath(dataSetFolderName);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories reports no error when the folder already exists. The is_directory test
    // also rejects a plain file sitting at that path.
    if (ec || !std::filesystem::is_directory(folder)) return {};
    return folder;
}

std::filesystem::path programFolder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Reads the executable's link under /proc. When that fails, the current folder is used
    // instead.
    return ec ? std::filesystem::current_path() : self.parent_path();
}

} // namespace kalvor
