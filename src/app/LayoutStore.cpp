// SPDX-License-Identifier: MIT
#include "LayoutStore.h"

#include "platform/Cp1251.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace kalvor {

Result<LayoutStore> LayoutStore::load(const std::filesystem::path& path,
                                      const std::string& prefix) {
    auto ini = IniFile::load(path);
    // A file that cannot be read passes its error on unchanged.
    if (!ini) return ini.error();
    return fromIni(*ini, prefix);
}

LayoutStore LayoutStore::fromIni(const IniFile& ini, const std::string& prefix) {
    LayoutStore store;
    std::vector<std::string> seen;
    for (const auto& section : ini.sections()) {
        // Only sections strictly longer than the prefix and starting with it, case-sensitively,
        // are bars; a section equal to the prefix is skipped.
        if (section.size() <= prefix.size() || section.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Section names match without regard to case, so a second spelling of a name is the
        // first section again (whose values it reads): one bar, as a save writes it back.
        if (std::any_of(seen.begin(), seen.end(),
                        [&](const std::string& s) { return cp1251::equalsNoCase(s, section); }))
            continue;
        seen.push_back(section);
        BarPlacement b;
        // A missing key keeps the field's default; a present but non-integer value also keeps it
        // and records the key name in unreadable.
        auto num = [&](const char* key, int& field) {
            if (auto v = ini.value(section, key)) {
                if (auto n = parseInteger(*v))
                    field = *n;
                else
                    b.unreadable.insert(key);
            }
        };
        num("Rev", b.rev);
        num("DockRow", b.dockRow);
        num("DockPos", b.dockPos);
        num("FloatLeft", b.floatLeft);
        num("FloatTop", b.floatTop);
        num("DockWidth", b.dockWidth);
        num("DockHeight", b.dockHeight);
        num("TabPos", b.tabPos);
        // A bar counts as a panel when any of the three panel keys exists, even an unreadable one.
        b.panel = ini.value(section, "DockWidth") || ini.value(section, "DockHeight") ||
                  ini.value(section, "TabPos");
        // Any value but exactly "0" or "False" is true, so "false" reads as true; an absent key
        // keeps the default.
        if (auto v = ini.value(section, "Visible")) b.visible = *v != "0" && *v != "False";
        if (auto v = ini.value(section, "TabShown")) b.tabShown = *v != "0" && *v != "False";
        b.dockedTo = ini.value(section, "DockedTo").value_or("");
        b.lastDock = ini.value(section, "LastDock").value_or("");
        // The bar is keyed by the name after the prefix: with prefix "Bar" section "BarMain"
        // becomes "Main".
        store.bars[section.substr(prefix.size())] = b;
    }
    return store;
}

Status LayoutStore::save(const std::filesystem::path& path, const std::string& prefix) const {
    return toIni(prefix).save(path);
}

IniFile LayoutStore::toIni(const std::string& prefix) const {
    // Writing into a fresh document means the result holds only the prefixed bar sections.
    IniFile ini;
    for (const auto& [name, b] : bars) {
        const std::string s = prefix + name;
        ini.write(s, "Rev", std::to_string(b.rev));
        // Booleans are written as "1"/"0", which the reader accepts.
        ini.write(s, "Visible", b.visible ? "1" : "0");
        ini.write(s, "DockedTo", b.dockedTo);
        ini.write(s, "LastDock", b.lastDock);
        ini.write(s, "DockRow", std::to_string(b.dockRow));
        ini.write(s, "DockPos", std::to_string(b.dockPos));
        ini.write(s, "FloatLeft", std::to_string(b.floatLeft));
        ini.write(s, "FloatTop", std::to_string(b.floatTop));
        // Panel keys, TabShown included, are written only for panels, so a plain bar's tab values
        // are not written back.
        if (!b.panel) continue;
        ini.write(s, "DockWidth", std::to_string(b.dockWidth));
        ini.write(s, "DockHeight", std::to_string(b.dockHeight));
        ini.write(s, "TabPos", std::to_string(b.tabPos));
        ini.write(s, "TabShown", b.tabShown ? "1" : "0");
    }
    return ini;
}

} // namespace kalvor
