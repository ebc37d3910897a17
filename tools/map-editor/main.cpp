// SPDX-License-Identifier: MIT
// kalvor-mapedit: the map editor.
//   kalvor-mapedit FILE [--key N]
// Opens a scrambled map file (the edition's key unless --key names another, 0…255).
#include "MapEditorWindow.h"

#include "app/EditionInfo.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <string>

// Reads one map path and an optional key from the command line, with the edition's key as the
// default, then opens the map in an editor window and runs the Qt event loop; bad usage exits with
// 2 and a failed open shows its message and exits with 1.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalvor-mapedit"));
    std::string file;
    int key = kalvor::editionInfo().mapScrambleKey;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--key" && i + 1 < argc) {
            try {
                key = std::stoi(argv[++i]);
            } catch (...) {
                // A non-numeric key becomes -1 so the range check below rejects it.
                key = -1;
            }
        } else if (file.empty() && !a.starts_with("-")) {
            file = a;
        } else {
            // An unknown option, a second file, or a trailing --key with no value also marks the
            // key invalid.
            key = -1;
        }
    }
    if (file.empty() || key < 0 || key > 255) {
        std::fprintf(stderr, "usage: kalvor-mapedit FILE [--key N]   (N from 0 to 255)\n");
        return 2;
    }
    kalvor::mapedit::TMapEditorWindow window;
    // The cast cannot truncate, since the key was already checked to be 0…255.
    if (auto opened = window.Open(file, static_cast<std::uint8_t>(key)); !opened) {
        QMessageBox::critical(&window, QApplication::applicationName(),
                              QString::fromStdString(opened.error().message));
        return 1;
    }
    window.show();
    return QApplication::exec();
}
