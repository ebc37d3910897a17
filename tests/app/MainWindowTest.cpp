// SPDX-License-Identifier: MIT
#include "app/ui/MainWindow.h"
#include "TempDir.h"
#include "app/LayoutStore.h"
#include "app/ui/AboutBox.h"
#include "app/ui/AboutCommand.h"
#include "app/ui/MainMenu.h"
#include "banners/ui/BannerPlaces.h"
#include "directory/DataBase.h"
#include "directory/rubrics/RubricList.h"
#include "directory/rubrics/RubricTreeFile.h"
#include "directory/ui/CriteriaBar.h"
#include "directory/ui/DirectoryDesk.h"
#include "directory/ui/FirmList.h"
#include "directory/ui/Rubricator.h"
#include "platform/SecretBox.h"
#include "support/directory/DirectoryFixture.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kalvor;

namespace {

// Builds Globals for one run: the default edition, the temp folder as the settings folder, and a
// config holding only defaults. `loadSettings` reads the files later.
Globals globalsIn(const test::TempDir& dir) {
    Globals g;
    g.edition = &editionInfo();
    g.folders.settings = dir.path();
    putDefaults(g.config);
    return g;
}
} // namespace

TEST(MainWindow, ClosingSavesSettingsAndLayoutThatTheNextRunRestores) {
    test::TempDir dir;
    // One key file serves both runs, so whatever the first run seals, the second can read.
    SecretBox box(dir / "key");
    {
        Globals g = globalsIn(dir);
        TfrmMain w(g, box);
        w.loadSettings();
        w.show();
        // Hiding a dock before closing should give a hidden dock on the next run.
        w.findChild<QDockWidget*>(QStringLiteral("dockInfo"))->hide();
        w.close();
    }
    auto config = test::readFile(dir / "config.ini");
    // `rfind` from position 0 checks that the file starts with the header and the version line.
    EXPECT_EQ(config.rfind("[Config]\r\nVersion=0.1.1\r\n", 0), 0u);
    EXPECT_NE(config.find("START_COUNT=1"), std::string::npos);
    EXPECT_NE(test::readFile(dir / "layout.ini").find("[TBS_dockInfo]"), std::string::npos);

    // The second run restores from the first run's files: a start count of 2, the hidden info
    // dock, the visible rubrics panel, and a GPS bar that stays off.
    Globals g = globalsIn(dir);
    TfrmMain w(g, box);
    w.loadSettings();
    w.show();
    EXPECT_EQ(w.settings().startCount, 2);
    EXPECT_FALSE(w.findChild<QDockWidget*>(QStringLiteral("dockInfo"))->isVisible());
    EXPECT_TRUE(w.findChild<QDockWidget*>(QStringLiteral("dockRubrics"))->isVisible());
    EXPECT_FALSE(w.findChild<QToolBar*>(QStringLiteral("tlbGPS"))->isVisible()); // GPS switched off
}

// The GPS tool bar shows when the edition has the module and the last run left it shown (or
// left no layout); the layout is written from what the window holds, shown or not.
TEST(MainWindow, TheGpsToolBarFollowsTheSwitchAndTheStoredLayout) {
    enum class Stored { None, Shown, Hidden };
    struct Case {
        int gpsSwitch;
        Stored stored;
        bool shown;
    };
    // The bar is shown only when the switch is 1 and the stored layout has it shown or there is no
    // layout. With switch 0 it stays hidden whatever was stored.
    const Case cases[] = {
        {1, Stored::None, true},  {1, Stored::Shown, true},  {1, Stored::Hidden, false},
        {0, Stored::None, false}, {0, Stored::Shown, false}, {0, Stored::Hidden, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "switch " << c.gpsSwitch << " stored " << static_cast<int>(c.stored));
        test::TempDir dir;
        SecretBox box(dir / "key");
        EditionInfo edition = editionInfo();
        edition.gpsSwitch = static_cast<std::uint8_t>(c.gpsSwitch);
        // With Stored::None there is no layout.ini before the window runs.
        if (c.stored != Stored::None) {
            LayoutStore layout;
            layout.bars["tlbGPS"].visible = c.stored == Stored::Shown;
            ASSERT_TRUE(layout.save(dir / "layout.ini", "TBS_"));
        }
        Globals g = globalsIn(dir);
        // Points at the local copy with the changed switch; the copy lives longer than the window
        // in the block below.
        g.edition = &edition;
        {
            TfrmMain w(g, box);
            w.loadSettings();
            // Saving is expected to return an empty message even though the window has not been
            // shown yet.
            EXPECT_TRUE(w.saveSettings().isEmpty()); // before the window was ever shown
            w.show();
            EXPECT_EQ(w.findChild<QToolBar*>(QStringLiteral("tlbGPS"))->isVisible(), c.shown);
        }
        // layout.ini has to exist here in every case, even with no stored layout, so it was
        // written during the run. Its tlbGPS entry must match what the window showed.
        auto saved = LayoutStore::load(dir / "layout.ini", "TBS_");
        ASSERT_TRUE(saved);
        // Indexing the loaded bars adds a default entry for a missing key.
        EXPECT_EQ(saved->bars["tlbGPS"].visible, c.shown);
        EXPECT_TRUE(saved->bars["tlbMain"].visible);
        EXPECT_TRUE(saved->bars["dockInfo"].visible);
    }
}

namespace {

// A settings folder that is also the data set's database folder, with the five-organisation
// directory and its rubric files.
// The window runs its searches on a worker: waits until the last one has shown its list.
void settle(TfrmMain& w) {
    // Polls for up to 20 seconds until no search is running. ASSERT is used because this helper
    // returns void.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.desk()->search().searching(); }, 20000));
}

// The temp folder holds City.kmap, the tree and list forms of the rubrics and an empty
// Rubrics.klst. It is both the settings folder and the database folder.
class MainWindowDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        auto data = test::fiveOrganisations();
        test::writeCityKmap(dir.path(), data);
        std::vector<rubrics::RubricSource> sources;
        for (const auto& r : data.rubrics)
            sources.push_back({r.name, r.keywords, r.group, false});
        ASSERT_TRUE(rubrics::writeRubricTree(dir / "RTree.ktv", rubrics::buildTreeForm(sources)));
        ASSERT_TRUE(rubrics::writeRubricTree(dir / "RList.ktv", rubrics::buildListForm(sources)));
        ASSERT_TRUE(rubrics::writeRubricList(dir / "Rubrics.klst", {}));
    }
    // One run of the window: settings, directory, then `body`, then closing.
    template <class F> void run(F body) {
        Globals g = globalsIn(dir);
        // The database folder is the settings folder, so the rubric files written in SetUp are
        // found.
        g.folders.database = dir.path();
        // `db` is declared before the window, so it is destroyed after the window at the end of
        // `run`.
        directory::TDataBase db;
        ASSERT_TRUE(db.open(dir / "City.kmap", dir.path()));
        TfrmMain w(g, box);
        w.loadSettings();
        w.attachDirectory(db);
        // The fixture's banners cannot be decoded: their messages are collected, not shown.
        w.desk()->firmList()->showMessage = [this](const QString& m) { messages << m; };
        w.banners()->ShowMessage = [this](const QString& m) { messages << m; };
        w.show();
        body(w);
        w.close();
    }

    // `dir` must be declared before `box`, because the box's key path is taken from `dir` at
    // construction.
    test::TempDir dir;
    SecretBox box{dir / "key"};
    QStringList messages;
};

} // namespace

TEST_F(MainWindowDirectory, StartListBackAndForwardWithTheirHintsAndKeys) {
    run([](TfrmMain& w) {
        auto* desk = w.desk();
        ASSERT_NE(desk, nullptr);
        settle(w);
        // The start list holds two of the five organisations.
        EXPECT_EQ(w.countLabel()->text(), QStringLiteral("Найдено: 2")); // the start list
        EXPECT_FALSE(w.backAction()->isEnabled());
        EXPECT_EQ(w.backAction()->toolTip(), QStringLiteral("Достигнут предел"));
        // Each search is waited for: a newer one would take back the older on its way.
        ASSERT_TRUE(desk->search().searchByName(test::cp("Апт"), directory::MatchMode::Contains));
        settle(w);
        ASSERT_TRUE(desk->search().searchByName(test::cp("Кафе"), directory::MatchMode::Contains));
        settle(w);
        EXPECT_TRUE(w.backAction()->isEnabled());
        // After two searches, Back names the previous list, while Forward is at its limit.
        EXPECT_EQ(w.backAction()->toolTip(), QStringLiteral("Название: Апт"));
        EXPECT_EQ(w.forwardAction()->toolTip(), QStringLiteral("Достигнут предел"));

        // Ctrl+Z reaches the window also from inside a text box.
        auto* name = desk->criteriaBar()->edit(directory::TCriteriaPanel::Box::Name);
        // The window has to be active for the key shortcut to reach it while the focus is inside
        // the text box.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        settle(w);
        // The first Ctrl+Z goes back to the name search for "Апт", which also finds two
        // organisations.
        EXPECT_EQ(desk->search().listTitle(), test::cp("Название: Апт"));
        EXPECT_EQ(w.countLabel()->text(), QStringLiteral("Найдено: 2"));
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        settle(w);
        // The second Ctrl+Z goes back to the start list.
        EXPECT_EQ(desk->search().listTitle(), test::cp("Стартовый список"));
        // Ctrl+R steps forward again, and Forward then names the "Кафе" search.
        QTest::keyClick(name, Qt::Key_R, Qt::ControlModifier);
        settle(w);
        EXPECT_EQ(desk->search().listTitle(), test::cp("Название: Апт"));
        EXPECT_EQ(w.forwardAction()->toolTip(), QStringLiteral("Название: Кафе"));
    });
}

// The first run adds one card to the favourites through its menu and switches the rubricator to
// its list form. The second run finds both saved.
TEST_F(MainWindowDirectory, FavouritesAndTheRubricatorFormSurviveARestart) {
    run([](TfrmMain& w) {
        auto* desk = w.desk();
        settle(w);
        ASSERT_EQ(desk->cards().count(), 2);
        auto actions = desk->firmList()->cardMenuActions(1); // Аптека Луна
        // The first menu action is the one that adds the card to the favourites, as the second run
        // shows.
        actions[0]->trigger();
        // The returned actions are deleted here after use.
        qDeleteAll(actions);
        desk->rubricator()->findChild<QToolButton*>(QStringLiteral("btnRubricList"))->click();
        EXPECT_EQ(desk->rubricator()->form(), rubrics::RubricForm::List);
    });
    run([](TfrmMain& w) {
        auto* desk = w.desk();
        EXPECT_EQ(desk->rubricator()->form(), rubrics::RubricForm::List);
        w.findChild<QToolButton*>(QStringLiteral("btnFavourites"))->click();
        settle(w);
        ASSERT_EQ(desk->cards().count(), 1);
        EXPECT_EQ(desk->cards().contactId(0), 1);
        EXPECT_EQ(w.countLabel()->text(), QStringLiteral("Найдено: 1"));
        // A result with a single card opens that card at once.
        EXPECT_TRUE(desk->cards().isOpen(0)); // one card opens at once
    });
}

TEST_F(MainWindowDirectory, AboutShowsTheDirectorysCountsAndASplashBannerItsOrganisation) {
    run([](TfrmMain& w) {
        QAction* about = w.findChild<QAction*>(QStringLiteral("nAbout"));
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(w.mainMenu()->menu(TMainMenu::Menu::Help)->actions().contains(about));
        QStringList counts;
        // Replacing the ShowModal hook makes `trigger` return without a modal dialog, and captures
        // the first three count labels.
        w.about()->ShowModal = [&](TfrmAbout& box) {
            for (int i = 0; i < 3; ++i)
                counts << box.count(i)->text();
        };
        about->trigger();
        EXPECT_EQ(counts,
                  (QStringList{QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("3")}));

        // Showing a banner's organisation runs a search, titled as shown below, whose single card
        // is contact 4.
        w.showBannerOrganisation(4);
        settle(w);
        EXPECT_EQ(w.desk()->search().listTitle(), test::cp("Маркер/баннер фирмы"));
        ASSERT_EQ(w.desk()->cards().count(), 1);
        EXPECT_EQ(w.desk()->cards().contactId(0), 4);
    });
}
