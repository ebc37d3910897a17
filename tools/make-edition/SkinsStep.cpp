// SPDX-License-Identifier: MIT
// Data/Skins/: the edition's visual themes (docs/skins.md), one folder each with its Skin.ini
// and style sheet. "Office 2007 Silver" is the theme a first start uses.
#include "EditionStep.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"

#include <fstream>

namespace kalvor::edition {
namespace {

// One theme. folder is the directory name under Skins, name is its display name, and the other
// fields are "#rrggbb" strings that styleSheet pastes into Qt style sheet rules.
struct SkinColours {
    const char* folder;
    const char* name; // UTF-8
    const char* window;
    const char* panelTop;
    const char* panelBottom;
    const char* text;
    const char* border;
    const char* selection;
    const char* selectionText;
};

// writeSkins makes one folder per entry. Two entries with the same folder would overwrite each
// other's files.
const SkinColours kSkins[] = {
    {"Silver", "Office 2007 Silver", "#eef0f4", "#f9fafc", "#dde1e8", "#1e1e1e", "#a7abb0",
     "#ffd98a", "#1e1e1e"},
    {"Blue", "Office 2007 Blue", "#dfe9f5", "#f0f6fd", "#c4d8f0", "#15428b", "#8db2e3", "#ffe08f",
     "#15428b"},
    {"Olive", "Олива", "#eef0e4", "#f8faf0", "#d8dec4", "#2b3318", "#a3ad86", "#f2c66d", "#2b3318"},
};

// Builds the style sheet by concatenating rules. The gradient runs from panelTop at the top to
// panelBottom at the bottom and is shared by tool bars, menu bars, status bars, tabs and push
// buttons.
std::string styleSheet(const SkinColours& c) {
    const std::string gradient = std::string("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 ") +
                                 c.panelTop + ", stop:1 " + c.panelBottom + ")";
    std::string s;
    // No rule for the text of every widget: labels keep the colours their windows give them.
    s += "QMenuBar, QMenu, QTabBar, QPushButton, QToolBar QToolButton { color: " +
         std::string(c.text) + "; }\n";
    s += "QMainWindow, QDialog, QDockWidget, QTabWidget > QWidget { background: " +
         std::string(c.window) + "; }\n";
    s += "QToolBar, QMenuBar, QStatusBar { background: " + gradient + "; border: 1px solid " +
         c.border + "; }\n";
    s += "QMenuBar::item:selected, QMenu::item:selected, QToolButton:hover { background: " +
         std::string(c.selection) + "; color: " + c.selectionText + "; }\n";
    s += "QMenu { background: " + std::string(c.window) + "; border: 1px solid " + c.border +
         "; }\n";
    s += "QTabBar::tab { background: " + gradient + "; border: 1px solid " + c.border +
         "; padding: 3px 8px; }\n";
    // The selected tab drops the gradient for the flat window colour.
    s += "QTabBar::tab:selected { background: " + std::string(c.window) + "; }\n";
    s += "QPushButton { background: " + gradient + "; border: 1px solid " + c.border +
         "; border-radius: 3px; padding: 3px 10px; }\n";
    s += "QPushButton:hover { background: " + std::string(c.selection) +
         "; color: " + c.selectionText + "; }\n";
    // Input and list views stay white on black in every theme. Only their border and selection
    // colours follow the theme.
    s += "QLineEdit, QListView, QTreeView, QTextBrowser { background: white; color: black; "
         "border: 1px solid " +
         std::string(c.border) + "; selection-background-color: " + c.selection +
         "; selection-color: " + c.selectionText + "; }\n";
    s += "QGroupBox { border: 1px solid " + std::string(c.border) +
         "; margin-top: 8px; padding-top: 6px; }\n";
    s += "QGroupBox::title { subcontrol-origin: margin; left: 8px; }\n";
    return s;
}

// For each theme, in table order: create the folder, write Skin.qss, then write Skin.ini naming
// it. The first failure returns at once, and themes already written stay on disk.
Status writeSkins(const City&, const EditionFolders& folders) {
    for (const SkinColours& c : kSkins) {
        const auto folder = folders.programData / "Skins" / c.folder;
        std::error_code ec;
        // The error_code overload reports a failure as an Error instead of throwing.
        std::filesystem::create_directories(folder, ec);
        if (ec) return Error{1, "cannot create " + folder.string()};
        const auto sheet = folder / "Skin.qss";
        std::ofstream out(sheet, std::ios::binary | std::ios::trunc);
        out << styleSheet(c);
        if (!out.flush()) return Error{1, "cannot write " + sheet.string()};
        IniFile ini;
        // name is UTF-8 in the table (for example "Олива") and is stored in the ini as cp1251.
        ini.write("Skin", "Name", cp1251::fromUtf8(c.name));
        ini.write("Skin", "StyleSheet", "Skin.qss");
        // The save result converts to false on failure and carries the Error that is returned.
        if (auto saved = ini.save(folder / "Skin.ini"); !saved) return saved.error();
    }
    return Ok{};
}

const bool registered = registerStep({610, "skins", &writeSkins});

} // namespace
} // namespace kalvor::edition
