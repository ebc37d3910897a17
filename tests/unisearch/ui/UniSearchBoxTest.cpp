// SPDX-License-Identifier: MIT
// The universal search box: typing restarts UniSearchTimer, its tick shows the grouped hits,
// the keys move and choose, and each kind of hit goes where the window shows it.
#include "unisearch/ui/UniSearchBox.h"
#include "platform/Cp1251.h"
#include "support/TempDir.h"
#include "support/unisearch/UniSearchFixture.h"
#include "unisearch/ui/HitList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace kalvor::unisearch;
using namespace kalvor::unisearchui;

// Drives the universal search box inside a shown window, using an index prepared from the test
// edition. Recorder receives the chosen hit from the box and records each call as one line of
// UTF-8 text. Each test gives the box an index, either at once through useIndex or in the
// background through prepare. It then types through key events and runs the search without waiting
// for the timer. Finally it checks the hit list, the keys, and where Enter sends the chosen hit.
struct Recorder : UniSearchTarget {
    std::string last;
    void showOrganisation(std::int64_t id) override { last = "organisation " + std::to_string(id); }
    void showRubric(const std::string& r) override { last = "rubric " + u8(r); }
    void showStreet(const std::string& s) override { last = "street " + u8(s); }
    void showHouse(const std::string& s, const std::string& h) override {
        last = "house " + u8(s) + " " + u8(h);
    }
    void showStop(const std::string& s) override { last = "stop " + u8(s); }
    // Target arguments arrive in CP1251 and are turned back, so expectations can be written in
    // UTF-8.
    static std::string u8(const std::string& cp) { return kalvor::cp1251::toUtf8(cp); }
};

class UniSearchBox : public ::testing::Test {
protected:
    void SetUp() override {
        sources_ = kalvor::test::writeUniSearchEdition(dir_.path());
        window_.resize(800, 600);
        // The window owns the box as its Qt parent and deletes it. Members are destroyed in
        // reverse order, so the window and the box go before target_, which the box calls.
        box_ = new TUniSearchBox(target_, &window_);
        window_.show();
        box_->setFocus();
    }
    void useIndex() {
        auto prepared = prepareIndex(sources_, {});
        ASSERT_TRUE(prepared);
        box_->setIndex(std::shared_ptr<const TUniSearchIndex>(std::move(prepared->index)));
    }
    // One key press per character, as a keyboard sends Cyrillic letters (QTest's key clicks
    // know only ASCII).
    void press(const char* utf8) {
        for (QChar c : QString::fromUtf8(utf8)) {
            // These events carry only text with Key_unknown, so the box is reached through the
            // event's text, not its key code.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box_, &key);
        }
    }
    // Types the text and lets the timer tick.
    void type(const char* utf8) {
        box_->clear();
        press(utf8);
        ASSERT_TRUE(box_->searchTimer()->isActive());
        // Does the timer tick's work at once, so the test does not wait kUniSearchInterval.
        box_->runSearch();
    }
    kalvor::test::TempDir dir_;
    IndexSources sources_;
    Recorder target_;
    QWidget window_;
    TUniSearchBox* box_ = nullptr;
};

TEST_F(UniSearchBox, TypingRestartsTheTimerWhoseTickShowsGroupedHits) {
    useIndex();
    EXPECT_EQ(box_->searchTimer()->objectName(), QStringLiteral("UniSearchTimer"));
    EXPECT_EQ(box_->searchTimer()->interval(), kUniSearchInterval);
    type("кафе");
    ASSERT_TRUE(box_->hitsVisible());
    const auto* list = box_->hitList()->list();
    // Row 0 is the group caption with its hit count; the hits follow it.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Организации — 2"));
    EXPECT_TRUE(list->item(1)->text().contains(QStringLiteral("Кафе Лира"))); // priority 3
    EXPECT_FALSE(box_->hitList()->layoutLine()->isVisible());
    // The first Escape only hides the hits; the second clears the text.
    QTest::keyClick(box_, Qt::Key_Escape);
    EXPECT_FALSE(box_->hitsVisible());
    QTest::keyClick(box_, Qt::Key_Escape);
    EXPECT_TRUE(box_->text().isEmpty());
}

TEST_F(UniSearchBox, EnterChoosesAndEachKindGoesWhereTheWindowShowsIt) {
    useIndex();
    const std::pair<const char*, const char*> cases[] = {
        {"кафе лира", "organisation 2"},        {"223344", "organisation 3"},
        {"лекарства", "rubric Аптеки"},         {"ktybyf", "street Ленина ул."},
        {"ленина 12а", "house Ленина ул. 12а"}, {"вокзал", "stop Вокзал"},
    };
    for (auto [query, chosen] : cases) {
        type(query);
        QTest::keyClick(box_, Qt::Key_Return);
        EXPECT_EQ(target_.last, chosen) << query;
        EXPECT_FALSE(box_->hitsVisible()) << query;
    }
}

TEST_F(UniSearchBox, UpAndDownSkipTheGroupCaptions) {
    useIndex();
    type("аптека"); // three organisations, then the rubric "Аптеки"
    // Captions are skipped, so four steps down pass the three organisations and land on the
    // rubric.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box_, Qt::Key_Down);
    ASSERT_NE(box_->hitList()->selected(), nullptr);
    EXPECT_EQ(box_->hitList()->selected()->kind, Kind::Rubric);
    QTest::keyClick(box_, Qt::Key_Up);
    EXPECT_EQ(box_->hitList()->selected()->kind, Kind::Organisation);
    QTest::keyClick(box_, Qt::Key_Return);
    EXPECT_EQ(target_.last, "organisation 9");
}

TEST_F(UniSearchBox, SaysWhenTheQueryWasReadInTheOtherLayoutOrNothingWasFound) {
    useIndex();
    type("ktybyf");
    EXPECT_TRUE(box_->hitList()->layoutLine()->isVisible());
    EXPECT_TRUE(box_->hitList()->layoutLine()->text().contains(QStringLiteral("«ленина»")));
    // A slip the search does not correct still opens the list, and its layout line then says that
    // nothing was found.
    type("кафа");
    EXPECT_TRUE(box_->hitsVisible());
    EXPECT_EQ(box_->hitList()->layoutLine()->text(), QStringLiteral("Ничего не найдено"));
}

TEST_F(UniSearchBox, PreparesTheIndexInTheBackgroundAndSearchesWhatWasTypedMeanwhile) {
    PrepareOptions options;
    options.editionVersion = "test";
    options.cacheFile = dir_ / "unisearch.cache";
    QSignalSpy ready(box_, &TUniSearchBox::indexReady);
    // prepare returns at once, and the placeholder says the search is being prepared until
    // indexReady. Text typed in the meantime is searched when the index arrives, and the cache
    // file is written.
    box_->prepare(sources_, options);
    EXPECT_EQ(box_->placeholderText(), QStringLiteral("Подготовка поиска…"));
    press("вокзал");
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_TRUE(box_->ready());
    EXPECT_TRUE(box_->hitsVisible());
    EXPECT_TRUE(std::filesystem::exists(options.cacheFile));
}

} // namespace
