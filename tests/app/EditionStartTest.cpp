// SPDX-License-Identifier: MIT
// The main window loading a generated edition: side files, map and the pass that ties them.
#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "mapengine/ui/DataMap.h"
#include "platform/SecretBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kalvor;

TEST(EditionStart, MainWindowLoadsTheGazetteerAndTheMapOfAnEdition) {
    test::TempDir dir;
    const std::string command = std::string(MAKE_EDITION) + " --preset tiny --out '" +
                                dir.path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    Globals g;
    g.edition = &editionInfo();
    g.folders.program = dir.path();
    g.folders.dataSet = dir / std::string(editionInfo().dataSetFolderName);
    g.folders.database = g.folders.dataSet / "Database";
    g.folders.settings = dir / "settings";
    std::filesystem::create_directories(g.folders.settings);
    putDefaults(g.config);
    SecretBox box(dir / "key");
    TfrmMain w(g, box);
    w.loadSettings();

    EXPECT_EQ(w.loadMap().toStdString(), "");
    ASSERT_NE(w.map(), nullptr);
    EXPECT_FALSE(w.gazetteer().streetList().empty());
    EXPECT_FALSE(w.gazetteer().stopList().empty());
    EXPECT_FALSE(w.gazetteer().areaObjects().empty()); // the pass ran over the loaded map
}
