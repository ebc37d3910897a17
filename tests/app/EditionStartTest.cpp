// SPDX-License-Identifier: MIT
// The main window loading a generated edition: side files, map and the pass that ties them;
// address links of cards centre their building.
#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "citymap/ui/CityMap.h"
#include "directory/DataBase.h"
#include "directory/ui/CardLinks.h"
#include "platform/FileLookup.h"
#include "platform/SecretBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kalvor;

namespace {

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

    test::TempDir dir;
    Globals g;
    SecretBox box{dir / "key"};
};

TEST_F(EditionStart, MainWindowLoadsTheGazetteerAndTheMapOfAnEdition) {
    TfrmMain w(g, box);
    w.loadSettings();

    EXPECT_EQ(w.loadMap().toStdString(), "");
    ASSERT_NE(w.map(), nullptr);
    EXPECT_FALSE(w.gazetteer().streetList().empty());
    EXPECT_FALSE(w.gazetteer().stopList().empty());
    EXPECT_FALSE(w.gazetteer().areaObjects().empty()); // the pass ran over the loaded map
}

TEST_F(EditionStart, AnAddressLinkCentresItsBuildingAtTheFindScale) {
    directory::TDataBase db;
    ASSERT_TRUE(db.open(resolveNoCase(g.folders.dataSet, "City.kmap"), g.folders.settings));
    TfrmMain w(g, box);
    w.loadSettings();
    ASSERT_EQ(w.loadMap().toStdString(), "");
    w.attachDirectory(db);
    auto& view = w.map()->MapView();
    view.Resize(800, 600);
    view.View().SetScale(20); // far out: the link zooms in to 60 at most
    int building = -1;
    const auto& objects = view.Map().Objects;
    for (std::size_t i = 0; i < objects.size() && building < 0; ++i)
        if (objects[i].Class == 1 && objects[i].address()) building = static_cast<int>(i);
    ASSERT_GE(building, 0);
    const auto address = view.Map().ObjectAddress(objects[static_cast<std::size_t>(building)]);

    w.desk()->activateLink(
        QString::fromStdString(firmlist::addressLink(address.Street, address.House)), 0);
    const auto& q = objects[static_cast<std::size_t>(building)].Quad;
    float cx = 0, cy = 0;
    view.View().ViewCentre(cx, cy);
    EXPECT_NEAR(cx, (q[0].X + q[2].X) / 2, 1);
    EXPECT_NEAR(cy, (q[0].Y + q[2].Y) / 2, 1);
    EXPECT_EQ(view.View().Scale(), 60);
}

} // namespace
