// SPDX-License-Identifier: MIT
// The help command and the article tabs of the main window on a generated edition, with the
// edition's help switch on and off (set through the edition in Globals).
#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "directory/DataBase.h"
#include "directory/ui/FirmListModel.h"
#include "online/ui/HelpPages.h"
#include "online/ui/HtmlView.h"
#include "online/ui/MainPages.h"
#include "platform/SecretBox.h"

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace kalvor;

namespace {

// Generates one tiny edition for the whole suite and builds a fresh main window on it in each run.
class HelpEdition : public ::testing::Test {
protected:
    // The generator runs once per suite, so every test reads the same edition files; dir lives on
    // the heap until TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        dir = new test::TempDir;
        const std::string command = std::string(MAKE_EDITION) + " --preset tiny --out '" +
                                    dir->path().string() + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite() { delete dir; }

    // One run of the main window on the edition with the help switch at `helpSwitch`.
    template <class F> void run(std::uint8_t helpSwitch, F body) {
        // A copy of the edition info with only the help switch changed; g.edition points to this
        // local, which outlives the window declared after it.
        EditionInfo edition = editionInfo();
        edition.helpSwitch = helpSwitch;
        Globals g;
        g.edition = &edition;
        g.folders.program = dir->path();
        g.folders.programData = dir->path() / "Data";
        g.folders.dataSet = *dir / std::string(edition.dataSetFolderName);
        g.folders.database = g.folders.dataSet / "Database";
        g.folders.settings = *dir / "settings";
        // User values go to the fixture's member, so whatever the window writes stays reachable
        // after run returns.
        g.userValues = &values;
        std::filesystem::create_directories(g.folders.settings);
        putDefaults(g.config);
        // The database and box are declared before the window, so the window is destroyed first
        // and never outlives the directory it attached.
        directory::TDataBase db;
        ASSERT_TRUE(db.open(g.folders.dataSet / "City.kmap", g.folders.settings));
        SecretBox box(*dir / "key");
        TfrmMain w(g, box);
        w.loadSettings();
        w.attachDirectory(db);
        w.show();
        // The window is made active and waited on so that key clicks such as F1 reach it.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        body(w);
        w.close();
    }

    static test::TempDir* dir;
    MemoryUserValues values;
};
// Null until SetUpTestSuite creates the directory.
test::TempDir* HelpEdition::dir = nullptr;

} // namespace

TEST_F(HelpEdition, F1OpensTheHelpWithItsTreeWhenTheSwitchIsOn) {
    // With the switch on, F1 adds a second tab and brings it to the front, showing a tree with
    // several entries and the start page.
    run(1, [](TfrmMain& w) {
        QAction* help = w.helpPages()->helpAction();
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->text(), QStringLiteral("Справочная информация"));
        QTest::keyClick(&w, Qt::Key_F1);
        ASSERT_EQ(w.mainPages()->count(), 2);
        EXPECT_EQ(w.mainPages()->tabText(1), QStringLiteral("Справка"));
        EXPECT_EQ(w.mainPages()->currentIndex(), 1);
        auto* frame = w.helpPages()->frameAt(1);
        EXPECT_GT(frame->tree()->topLevelItemCount(), 1);
        EXPECT_FALSE(frame->view()->toPlainText().isEmpty());
        EXPECT_EQ(frame->view()->currentPage(), "index.htm");
        EXPECT_EQ(frame->tree()->currentItem()->text(0), QStringLiteral("Добро пожаловать"));
    });
}

TEST_F(HelpEdition, TheHelpCommandIsHiddenWhenTheSwitchIsOff) {
    // With the switch off, the action is hidden and F1 adds no tab.
    run(0, [](TfrmMain& w) {
        EXPECT_FALSE(w.helpPages()->helpAction()->isVisible());
        QTest::keyClick(&w, Qt::Key_F1);
        EXPECT_EQ(w.mainPages()->count(), 1);
    });
}

TEST_F(HelpEdition, ACardWithAnArticleAddsABoldTabShowingItWithPictures) {
    std::vector<std::string> articles;
    // Each file in the data set's Info folder is named after an organisation; its stem gives the
    // id used below.
    for (const auto& e : std::filesystem::directory_iterator(
             *dir / std::string(editionInfo().dataSetFolderName) / "Info"))
        articles.push_back(e.path().stem().string());
    ASSERT_FALSE(articles.empty());
    const std::string name = articles.front(); // "firm<ID>"
    run(0, [&](TfrmMain& w) {
        // The text after the first four characters of the stem is read as the organisation id, so
        // for "firm<ID>" only the number remains.
        ASSERT_TRUE(w.desk()->search().showOrganisation(std::stoll(name.substr(4))));
        // The search runs on a worker, so the test waits up to twenty seconds for it to finish
        // before counting tabs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.desk()->search().searching(); }, 20000));
        ASSERT_EQ(w.mainPages()->count(), 2); // the one card opens, and so does its article
        auto* pages = static_cast<onlineui::TMainPages*>(w.mainPages());
        EXPECT_EQ(pages->tabText(1), QString::fromStdString(name));
        // The article opens bold behind the card, which stays current; viewing the tab clears the
        // bold.
        EXPECT_TRUE(pages->pageBar()->isTabBold(1));
        EXPECT_EQ(pages->currentIndex(), 0);
        pages->setCurrentIndex(1);
        EXPECT_FALSE(pages->pageBar()->isTabBold(1));
        auto* view = w.helpPages()->frameAt(1)->view();
        EXPECT_EQ(view->currentPage(), "index.htm");
        EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("Подробнее о нас")));
        // The picture was read and decoded (the document keeps it as an image).
        const QVariant photo = view->document()->resource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("chm:///images/photo.png")));
        // The document may hold the decoded picture as an image or as a pixmap, so either kind
        // passes as long as it is not null.
        EXPECT_TRUE(photo.userType() == QMetaType::QImage ? !photo.value<QImage>().isNull()
                                                          : !photo.value<QPixmap>().isNull());
    });
}
