// SPDX-License-Identifier: MIT
#pragma once
// layout.ini: where each tool bar and docking panel stood and whether it was visible, one
// section per bar named prefix + the bar's object name ("TBS_tlbMain").
#include "platform/IniFile.h"
#include "platform/Result.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace kalvor {

struct BarPlacement {
    int rev = 6; // layout format revision
    bool visible = true;
    std::string dockedTo; // "Top", "Bottom", "Left", "Right" or "" when floating
    std::string lastDock; // last docked side, kept while floating
    int dockRow = 0;
    int dockPos = 0;
    int floatLeft = 0;
    int floatTop = 0;
    // Docking panels only (written when `panel` is set): the panel's size in pixels (0:
    // unknown), its place among the tabs of its group (panels of one side, line and offset
    // share a tab group) and whether its tab is the one shown.
    bool panel = false;
    int dockWidth = 0;
    int dockHeight = 0;
    int tabPos = 0;
    bool tabShown = false;
    // Keys present in the file whose text is not a number (their fields keep the defaults).
    std::set<std::string> unreadable;
};

class LayoutStore {
public:
    // A missing file gives an empty store. Keys that cannot be parsed keep their defaults.
    static Result<LayoutStore> load(const std::filesystem::path& path, const std::string& prefix);
    Status save(const std::filesystem::path& path, const std::string& prefix) const;
    // The same on a document in memory.
    static LayoutStore fromIni(const IniFile& ini, const std::string& prefix);
    IniFile toIni(const std::string& prefix) const;

    std::map<std::string, BarPlacement> bars; // by object name
};

} // namespace kalvor
