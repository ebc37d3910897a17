// SPDX-License-Identifier: MIT
#include "online/ui/HelpPages.h"
#include "TempDir.h"
#include "online/ui/HtmlView.h"
#include "online/ui/MainPages.h"
#include "online/ui/SoftHint.h"
#include "platform/Cp1251.h"
#include "support/help/HelpFixture.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kalvor;
using namespace kalvor::onlineui;

namespace {

// A program folder with the help file and its contents, and a data set with one article.
class Pages : public ::testing::Test {
protected:
    // SetUpTestSuite builds one program folder for the whole suite. It holds the compiled help
    // file at the root, a copy of it under Set/Info as the article the tests open as "firm7", and
    // the contents file in Data. No "firm8" is written, so that name always finds no file.
    static void SetUpTestSuite() {
        folder = new test::TempDir;
        std::filesystem::create_directories(*folder / "Data");
        test::buildHelpFixture(*folder / "kalvor.chm");
        std::filesystem::create_directories(*folder / "Set/Info");
        std::filesystem::copy_file(*folder / "kalvor.chm", *folder / "Set/Info/firm7.chm");
        // Each row is parent;caption;page;flag. Two rows hang from ROOT and one from "Глава 1",
        // which is why a help tab's tree shows exactly two top-level items.
        test::writeContents(*folder / "Data/Help.ktv",
                            "ROOT;Добро пожаловать;index.htm;LEAF\n"
                            "ROOT;Глава 1;chapter1/intro.htm;\n"
                            "Глава 1;Часть 2;chapter1/part 2.htm;LEAF\n");
    }
    static void TearDownTestSuite() { delete folder; }

    // Every test gets a fresh window whose only tab is the map at index 0, so the first page
    // THelpPages adds is always index 1. Message boxes and status messages are collected in lists
    // instead of being shown.
    void SetUp() override {
        window.setCentralWidget(pages);
        pages->addTab(new QLabel(QStringLiteral("карта")), QStringLiteral("Карта"));
        window.resize(900, 600);
        help = std::make_unique<THelpPages>(*pages, setup(true), &window);
        help->setMessageBox([this](const QString& text) { messages << text; });
        QObject::connect(help.get(), &THelpPages::statusMessage,
                         [this](const QString& t) { status << t; });
    }
    // The setup points values at the fixture's store. That store must outlive every THelpPages
    // built from it, because the picture setting is written back into it when THelpPages is
    // destroyed.
    HelpPagesSetup setup(bool helpSwitch) {
        HelpPagesSetup s;
        s.programFolder = folder->path();
        s.programData = *folder / "Data";
        s.dataSet = *folder / "Set";
        s.helpSwitch = helpSwitch;
        s.values = &values;
        return s;
    }
    bool bold(int index) const { return pages->pageBar()->isTabBold(index); }

    static test::TempDir* folder;
    MemoryUserValues values;
    QMainWindow window;
    // The raw new is released in SetUp: setCentralWidget hands the pages widget to the window,
    // which deletes it.
    TMainPages* pages = new TMainPages;
    // Declared after values and window, so it is destroyed before them and its destructor can
    // still write into values.
    std::unique_ptr<THelpPages> help;
    QStringList messages, status;
};
test::TempDir* Pages::folder = nullptr;

} // namespace

// With the show flag false, the article tab is added behind the map: the current index stays 0. A
// second call for the same name adds no tab, as the count of 2 proves.
TEST_F(Pages, ACardOpensItsArticleInTheBackgroundOnceBoldAndAnnounced) {
    help->openArticle("firm7", false, true);
    help->openArticle("firm7", false, true); // the same card again: nothing new
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("firm7"));
    EXPECT_EQ(pages->tabToolTip(1), QStringLiteral("firm7"));
    EXPECT_TRUE(bold(1));
    // A background tab is only prepared; its page loads the first time the tab is shown.
    EXPECT_FALSE(help->frameAt(1)->pageLoaded());
    EXPECT_EQ(help->frameAt(1)->mode(), FrameMode::Article);

    // The balloon announces the background tab and is tied to that tab's frame.
    TSoftHint* hint = help->softHint();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->header(), QStringLiteral("Эксклюзивная информация"));
    EXPECT_EQ(hint->text(), QStringLiteral("Нажмите на закладку \"firm7\", \nчтобы ознакомиться."));
    EXPECT_EQ(hint->tab(), help->frameAt(1));

    // A click on the balloon shows the tab: it loads and its caption loses the bold.
    QTest::mouseClick(hint, Qt::LeftButton);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_FALSE(bold(1));
    EXPECT_TRUE(help->frameAt(1)->pageLoaded());
    EXPECT_TRUE(
        help->frameAt(1)->view()->toPlainText().contains(QStringLiteral("Добро пожаловать")));
}

// The first call opens in the background and the second call shows the same tab, which clears its
// bold. The tab is then closed by hand and the balloon hidden, so the third call takes the path
// that opens a new tab already shown.
TEST_F(Pages, TheArticleLinkShowsTheExistingTabOrOpensOneShown) {
    help->openArticle("firm7", false, true);
    help->openArticle("firm7", true, true);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_FALSE(bold(1));
    pages->setCurrentIndex(0);
    pages->removeTab(1);
    help->softHint()->hide();

    help->openArticle("firm7", true, true);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_FALSE(bold(1));
    EXPECT_FALSE(help->softHint()->isVisible()); // shown at once: nothing to announce
    EXPECT_TRUE(help->frameAt(1)->pageLoaded());
}

// Only the article tab carries a close button on the right; the map tab has none.
TEST_F(Pages, ClosingATabRemovesItAndHidesTheBalloon) {
    help->openArticle("firm7", false, true);
    ASSERT_TRUE(help->softHint()->isVisible());
    auto* close = qobject_cast<QToolButton*>(pages->tabBar()->tabButton(1, QTabBar::RightSide));
    ASSERT_TRUE(close);
    EXPECT_FALSE(pages->tabBar()->tabButton(0, QTabBar::RightSide)); // the map stays
    // A QPointer nulls itself when the frame is deleted, which is what proves the tab's frame is
    // destroyed and not merely detached.
    QPointer<TframeHTML> frame = help->frameAt(1);
    close->click();
    EXPECT_EQ(pages->count(), 1);
    EXPECT_FALSE(help->softHint()->isVisible());
    // Flushing deferred deletes runs any deleteLater scheduled by the close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

// A missing file still gets a tab that shows an error page. The four names with a parent step, a
// separator or a newline get no tab at all.
TEST_F(Pages, MissingOrUnsafeArticles) {
    help->openArticle("firm8", true, true); // no such file: the tab says so
    ASSERT_EQ(pages->count(), 2);
    EXPECT_TRUE(
        help->frameAt(1)->view()->toPlainText().contains(QStringLiteral("не может быть показана")));
    for (const char* name : {"../kalvor", "..", "a/b", "x\n"})
        help->openArticle(name, true, true);
    EXPECT_EQ(pages->count(), 2);
    // Exactly four status messages are expected, one per refused name, so the missing "firm8"
    // reports only in its tab and not in the status bar.
    EXPECT_EQ(status.size(), 4);
}

// The help command always opens its tab shown, so no balloon appears. The tab's tree comes from
// Data/Help.ktv and its first page from kalvor.chm in the program folder.
TEST_F(Pages, TheHelpCommandOpensHelpWithItsTreeEveryTime) {
    EXPECT_TRUE(help->helpAction()->isVisible());
    help->helpAction()->trigger();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Справка"));
    EXPECT_EQ(pages->tabToolTip(1), QStringLiteral("kalvor.chm"));
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_FALSE(help->softHint()->isVisible());
    TframeHTML* frame = help->frameAt(1);
    EXPECT_EQ(frame->mode(), FrameMode::Help);
    EXPECT_EQ(frame->tree()->topLevelItemCount(), 2);
    EXPECT_TRUE(frame->view()->toPlainText().contains(QStringLiteral("Добро пожаловать")));
    EXPECT_TRUE(messages.isEmpty());

    // A second help tab after closing the first builds its tree again.
    pages->setCurrentIndex(0);
    pages->removeTab(1);
    help->helpAction()->trigger();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(help->frameAt(1)->tree()->topLevelItemCount(), 2);
}

// An empty folder as the program folder means kalvor.chm is absent. The command then only raises
// one message box and adds no tab.
TEST_F(Pages, WithoutTheHelpFileTheCommandSaysSo) {
    HelpPagesSetup s = setup(true);
    test::TempDir empty;
    s.programFolder = empty.path();
    THelpPages other(*pages, s, &window);
    other.setMessageBox([this](const QString& text) { messages << text; });
    other.helpAction()->trigger();
    EXPECT_EQ(pages->count(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              QStringLiteral("Файл справочной информации \"kalvor.chm\" не был обнаружен\n"
                             "в каталоге с программой. Возможно вы установили вариант "
                             "программы\nбез справки."));
    // With the help switch off, the command is hidden altogether.
    THelpPages off(*pages, setup(false), &window);
    EXPECT_FALSE(off.helpAction()->isVisible());
}

// The fixture's THelpPages is replaced so that the new one reads the stored "No" when it is built.
// The link switches pictures on and writes "yes". Destroying THelpPages writes "no", lowercase and
// not the original "No".
TEST_F(Pages, ThePictureSettingIsPutBackWhenTheRunEnds) {
    values.values[online::kDisplayInlineImages] = "No";
    help = std::make_unique<THelpPages>(*pages, setup(true), &window);
    help->openArticle("firm7", true, true);
    TframeHTML* frame = help->frameAt(1);
    EXPECT_FALSE(frame->imagesBar()->isHidden());
    QTest::mouseClick(frame->imagesOnLink(), Qt::LeftButton);
    EXPECT_EQ(values.values[online::kDisplayInlineImages], "yes");
    help.reset();
    EXPECT_EQ(values.values[online::kDisplayInlineImages], "no");
}
