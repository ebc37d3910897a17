// SPDX-License-Identifier: MIT
// The main window loading a generated edition: side files, map and the pass that ties them;
// a mark made of the loaded map brings its view back.
#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "mapengine/ui/DataMap.h"
#include "marks/MarksFile.h"
#include "marks/Thumbnail.h"
#include "marks/ui/MarksPage.h"
#include "platform/SecretBox.h"

#include <QAction>
#include <QTabWidget>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace kalvor;

namespace {

// The tiny edition in a temporary folder, with the folders the main window reads.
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
        g.folders.settings = dir / "settings";
        std::filesystem::create_directories(g.folders.settings);
        putDefaults(g.config);
    }

    test::TempDir dir;
    Globals g;
    SecretBox box{dir / "key"};
};

} // namespace

TEST_F(EditionStart, MainWindowLoadsTheGazetteerAndTheMapOfAnEdition) {
    TfrmMain w(g, box);
    w.loadSettings();

    EXPECT_EQ(w.loadMap().toStdString(), "");
    ASSERT_NE(w.map(), nullptr);
    EXPECT_FALSE(w.gazetteer().streetList().empty());
    EXPECT_FALSE(w.gazetteer().stopList().empty());
    EXPECT_FALSE(w.gazetteer().areaObjects().empty()); // the pass ran over the loaded map
}

TEST_F(EditionStart, AMarkOfTheLoadedMapBringsItsViewBack) {
    TfrmMain w(g, box);
    w.loadSettings();

    marksui::TMarksPage* page = w.marks();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(w.infoPages()->widget(2), page);
    EXPECT_EQ(w.infoPages()->tabText(2), QStringLiteral("Мой блокнот"));
    auto* mapBar = w.findChild<QToolBar*>(QStringLiteral("tlbMap"));
    ASSERT_NE(mapBar, nullptr);
    EXPECT_TRUE(mapBar->actions().contains(page->AddAction()));
    EXPECT_EQ(page->AddAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+B")));
    QStringList messages;
    page->ShowMessage = [&](const QString& text) { messages << text; };
    page->AskTitle = [](const QImage&, const QString&, const QString&) {
        return std::optional<QString>(QStringLiteral("Центр"));
    };

    EXPECT_FALSE(page->AddMark()); // no map yet
    EXPECT_EQ(messages.size(), 1);
    messages.clear();
    ASSERT_EQ(w.loadMap().toStdString(), "");
    w.resize(1000, 700);
    w.show();
    auto& view = w.map()->MapView().View();
    view.RestoreView(250, 120.5f, -40.25f);
    ASSERT_TRUE(page->AddMark());
    const auto read = marks::ReadMarksFile(g.folders.settingsFile("marks.dat"));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read->Content.Marks.size(), 1u);
    const marks::TMarkRecord& saved = read->Content.Marks[0];
    EXPECT_EQ(saved.View, (marks::TMarkView{120.5f, -40.25f, 250, 0}));
    EXPECT_EQ(marks::DecodePicture(saved.Picture).size(), QSize(62, 58));

    view.RestoreView(40, 0, 0);
    w.mainPages()->addTab(new QWidget, QStringLiteral("Другая"));
    w.mainPages()->setCurrentIndex(1);
    ASSERT_TRUE(page->OpenMark(0));
    EXPECT_EQ(view.Scale(), 250);
    EXPECT_EQ(view.XWind(), 120.5f);
    EXPECT_EQ(view.YWind(), -40.25f);
    EXPECT_EQ(w.mainPages()->currentWidget(), w.map()); // the map's tab comes to the front
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}
