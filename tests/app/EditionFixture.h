// SPDX-License-Identifier: MIT
#pragma once
// The main window's tests on an edition written by the demo generator (tiny preset).
#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "directory/DataBase.h"
#include "platform/FileLookup.h"
#include "platform/SecretBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace kalvor::test {

// A tiny edition written by the generator, and the globals of a program started on it.
class EditionStart : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string command = std::string(MAKE_EDITION) + " --preset tiny --out '" +
                                    dir.path().string() + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        g.edition = &editionInfo();
        g.folders.program = dir.path();
        g.folders.dataSet = dir / std::string(editionInfo().dataSetFolderName);
        g.folders.database = g.folders.dataSet / "Database";
        g.folders.programData = dir / "Data";
        g.folders.settings = dir / "settings";
        std::filesystem::create_directories(g.folders.settings);
        putDefaults(g.config);
    }

    // The main window with its map and the edition's directory; null when either failed.
    std::unique_ptr<TfrmMain> windowWithDirectory() {
        if (!db.open(resolveNoCase(g.folders.dataSet, "City.kmap"), g.folders.settings))
            return nullptr;
        auto w = std::make_unique<TfrmMain>(g, box);
        w->loadSettings();
        if (!w->loadMap().isEmpty()) return nullptr;
        w->attachDirectory(db);
        return w;
    }

    TempDir dir;
    Globals g;
    SecretBox box{dir / "key"};
    directory::TDataBase db; // outlives the windows
};

} // namespace kalvor::test
