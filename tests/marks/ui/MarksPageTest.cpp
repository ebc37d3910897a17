// SPDX-License-Identifier: MIT
// The "Мой блокнот" page: adding (reading the file first, saving, the blinking tab), reading
// once when the page opens, clicks on the strip, opening a mark, deleting, and what the user is
// told when the file is damaged or cannot be written.
#include "marks/ui/MarksPage.h"
#include "TempDir.h"
#include "marks/MarksFile.h"
#include "marks/MarksFixture.h"
#include "platform/Cp1251.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace kalvor::marksui {
namespace {

using test::sampleMark;

// The fixture puts three tabs up, with the page meant for the third (index 2), and replaces the
// page's four callbacks with fakes. CaptureMap returns a fixed view and picture unless mapShown is
// false, RestoreMap records each view it is given and reports success, AskTitle records what it
// was shown and answers with the next queued name, and ShowMessage collects every message.
class MarksPageTest : public ::testing::Test {
protected:
    MarksPageTest() {
        for (const char* caption : {"Справочник", "Поиск по карте", "Мой блокнот"})
            tabs.addTab(new QWidget, QString::fromUtf8(caption));
        page->CaptureMap = [this]() -> std::optional<marks::TMapState> {
            if (!mapShown) return std::nullopt;
            // The picture is 640×480, but the tests expect AskTitle to receive a 62×58 thumbnail,
            // so the page scales it down before asking.
            QImage picture(640, 480, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            return marks::TMapState{{10, 20, 250, 30}, picture};
        };
        page->RestoreMap = [this](const marks::TMarkView& v) {
            restored.push_back(v);
            return true;
        };
        page->AskTitle = [this](const QImage& thumbnail, const QString& info1,
                                const QString& info2) -> std::optional<QString> {
            asked.push_back({thumbnail.size(), info1, info2});
            // An empty queue answers the way a cancelled dialog would.
            if (names.empty()) return std::nullopt;
            QString n = names.front();
            names.pop_front();
            return n;
        };
        page->ShowMessage = [this](const QString& text) { messages << text; };
        tabs.resize(300, 500);
        tabs.show();
    }

    // The page is tied to tab 2. Which tab is current at that moment decides whether the file is
    // read at once.
    void attach() { page->Attach(&tabs, 2); }
    void write(std::vector<marks::TMarkRecord> marks) {
        ASSERT_TRUE(marks::WriteMarksFile(file, marks).ok());
    }
    std::vector<std::string> stripTitles() const {
        std::vector<std::string> out;
        for (TtrMark* m : page->Strip()->Marks())
            out.push_back(m->Title().toStdString());
        return out;
    }
    // The file is read back and each CP1251 title is turned into UTF-8, so it can be compared with
    // the strip's titles.
    std::vector<std::string> fileTitles() const {
        std::vector<std::string> out;
        const auto read = marks::ReadMarksFile(file);
        for (const auto& m : read->Content.Marks)
            out.push_back(cp1251::toUtf8(m.Title));
        return out;
    }

    test::TempDir dir;
    std::filesystem::path file = dir / "marks.dat";
    QTabWidget tabs;
    TMarksPage* page = new TMarksPage(file, QStringLiteral("Заречинск"));
    // Set to false, this makes CaptureMap report that no map is shown.
    bool mapShown = true;
    std::deque<QString> names;
    struct Asked {
        QSize thumbnail;
        QString info1, info2;
    };
    std::vector<Asked> asked;
    std::vector<marks::TMarkView> restored;
    QStringList messages;
};

using Titles = std::vector<std::string>;

// Tab 0 is current when the page attaches, so the file has not been read yet. AddMark must read it
// before adding, or saving would lose "Старая". The new mark comes first, both on the strip and in
// the file.
TEST_F(MarksPageTest, AddReadsTheFileFirstSavesAndBlinksTheTabUntilItShowsAgain) {
    write({sampleMark("Старая")});
    attach();
    EXPECT_FALSE(page->Model().Loaded()); // another page is current: nothing read yet
    names = {QStringLiteral("Новая")};
    ASSERT_TRUE(page->AddMark());

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].thumbnail, QSize(62, 58));
    EXPECT_TRUE(asked[0].info1.startsWith(QStringLiteral("Создано: ")));
    EXPECT_EQ(asked[0].info2, QStringLiteral("Город: Заречинск"));
    EXPECT_EQ(stripTitles(), (Titles{"Новая", "Старая"}));
    EXPECT_EQ(fileTitles(), (Titles{"Новая", "Старая"}));
    const marks::TMarkView saved = marks::ReadMarksFile(file)->Content.Marks[0].View;
    EXPECT_EQ(saved, (marks::TMarkView{10, 20, 250, 30}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // The blink runs every 300 ms. The interval is cut to 1 ms so the wait ends quickly. hidden
    // latches any moment at which tab 2 was hidden, and once the timer stops, the tab must be
    // visible again.
    QTimer& blink = page->BlinkTabTimer();
    ASSERT_TRUE(blink.isActive());
    EXPECT_EQ(blink.interval(), 300);
    blink.setInterval(1);
    bool hidden = false;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        hidden = hidden || !tabs.isTabVisible(2);
        return !blink.isActive();
    }));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(tabs.isTabVisible(2));
}

// With the page already current, adding does not blink. The first AddMark has no queued name, so
// it is cancelled before anything is written.
TEST_F(MarksPageTest, AddOnTheCurrentPageDoesNotBlinkAndCancelAddsNothing) {
    attach();
    tabs.setCurrentIndex(2);
    EXPECT_FALSE(page->AddMark()); // no name given: cancelled
    EXPECT_FALSE(std::filesystem::exists(file));
    names = {QStringLiteral("A")};
    EXPECT_TRUE(page->AddMark());
    EXPECT_FALSE(page->BlinkTabTimer().isActive());
    // Without a shown map, the add fails and the user gets exactly one message.
    mapShown = false;
    EXPECT_FALSE(page->AddMark());
    EXPECT_EQ(messages.size(), 1);
}

// The file is rewritten while another tab is current. Going back to the page must not read it
// again, so the strip still shows A and B.
TEST_F(MarksPageTest, OpeningThePageReadsTheFileOnce) {
    write({sampleMark("A"), sampleMark("B")});
    attach();
    tabs.setCurrentIndex(2);
    EXPECT_EQ(stripTitles(), (Titles{"A", "B"}));
    tabs.setCurrentIndex(0);
    write({sampleMark("C")});
    tabs.setCurrentIndex(2);
    EXPECT_EQ(stripTitles(), (Titles{"A", "B"}));
}

// Marks added through the model show on the strip newest first, so marks[] holds C, B, A. A click
// on the title area and a click on the picture area both select a mark and fire OnMarkClick, and
// selecting one mark clears the other.
TEST_F(MarksPageTest, ClicksOnPictureOrTextSelectAndADoubleClickOpensTheMark) {
    attach();
    tabs.setCurrentIndex(2);
    auto& model = page->Model();
    for (const char* t : {"A", "B", "C"})
        model.Add(sampleMark(t, 40));
    int clicks = 0;
    QObject::connect(page->Strip(), &TtrMarksList::OnMarkClick, [&](TtrMark*) { ++clicks; });
    const auto& marks = page->Strip()->Marks();                       // C, B, A
    QTest::mouseClick(marks[1], Qt::LeftButton, {}, QPoint(120, 15)); // on B's title
    EXPECT_EQ(page->Strip()->SelectedMark(), marks[1]);
    EXPECT_TRUE(marks[1]->Selected());
    QTest::mouseClick(marks[2], Qt::LeftButton, {}, QPoint(30, 30)); // on A's picture
    EXPECT_EQ(page->Strip()->SelectedMark(), marks[2]);
    EXPECT_FALSE(marks[1]->Selected());
    EXPECT_EQ(clicks, 2);

    // A double click selects C and hands its view to RestoreMap exactly once.
    QTest::mouseDClick(marks[0], Qt::LeftButton, {}, QPoint(100, 55)); // on C's second line
    EXPECT_EQ(page->Strip()->SelectedMark(), marks[0]);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0], (marks::TMarkView{40, 80, 50, 30}));
}

// A rotation of −330 is reduced to 30 (−330 + 360) before it is restored. Each of the five bad
// views is refused with a message and never reaches RestoreMap, so restored still holds one view
// and messages holds five.
TEST_F(MarksPageTest, OpeningReducesTheRotationAndRefusesViewsTheMapCannotShow) {
    attach();
    auto& model = page->Model();
    auto turned = sampleMark("turned");
    turned.View.Rotation = -330;
    const int ok = model.Add(turned);
    EXPECT_TRUE(page->OpenMark(ok));
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_FLOAT_EQ(restored[0].Rotation, 30);

    const float nan = std::nanf("");
    for (marks::TMarkView bad : {marks::TMarkView{0, 0, 0, 0}, marks::TMarkView{0, 0, nan, 0},
                                 marks::TMarkView{0, 0, -5, 0}, marks::TMarkView{0, 0, 100, nan},
                                 marks::TMarkView{nan, 0, 100, 0}}) {
        auto m = sampleMark("bad");
        m.View = bad;
        EXPECT_FALSE(page->OpenMark(model.Add(m)));
    }
    EXPECT_EQ(restored.size(), 1u);
    EXPECT_EQ(messages.size(), 5);
}

// The three marks are added with the page current, so the strip shows C, B, A. Model index 2 is
// the last one added, C.
TEST_F(MarksPageTest, DeleteSelectsTheNextMarkAndSaves) {
    attach();
    tabs.setCurrentIndex(2);
    names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (int i = 0; i < 3; ++i)
        page->AddMark();
    page->Model().Select(2); // C
    // After C is deleted, the mark that followed it on the strip, B, becomes selected, and the
    // file is saved with B, A.
    page->DeleteAction()->trigger();
    EXPECT_EQ(page->Strip()->SelectedMark()->Title(), QStringLiteral("B"));
    EXPECT_EQ(fileTitles(), (Titles{"B", "A"}));
}

// The last 5 bytes are cut off, so only A can be read. The damage is reported once, when the page
// opens. On the next save, the damaged bytes are first copied to marks.dat.damaged, a second
// message names that copy, and the file is then written with C, A.
TEST_F(MarksPageTest, ADamagedFileIsReportedOnReadingAndItsCopyOnTheNextSave) {
    std::string bytes = marks::SerializeMarks(std::vector{sampleMark("A"), sampleMark("B")});
    bytes.resize(bytes.size() - 5);
    dir.write("marks.dat", bytes);
    attach();
    tabs.setCurrentIndex(2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(stripTitles(), (Titles{"A"}));
    names = {QStringLiteral("C")};
    page->AddMark();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("marks.dat.damaged")));
    EXPECT_EQ(test::readFile(dir / "marks.dat.damaged"), bytes);
    EXPECT_EQ(fileTitles(), (Titles{"C", "A"}));
}

// The page is rebuilt on a path inside a directory that does not exist, so every write fails. Its
// callbacks are set again because the fixture's callbacks belonged to the deleted page. AddMark
// still succeeds and the mark stays in the model for the run, with one message saying the marks
// were not saved.
TEST_F(MarksPageTest, AMarkThatCannotBeSavedStaysForTheRunAndTheUserIsTold) {
    delete page;
    page = new TMarksPage(dir / "missing" / "marks.dat", QStringLiteral("Заречинск"));
    page->CaptureMap = [] {
        return std::optional(
            marks::TMapState{{0, 0, 100, 0}, QImage(100, 100, QImage::Format_RGB32)});
    };
    page->AskTitle = [](auto&&...) { return std::optional(QStringLiteral("A")); };
    page->ShowMessage = [this](const QString& text) { messages << text; };
    attach();
    EXPECT_TRUE(page->AddMark());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Закладки не сохранены")));
    EXPECT_EQ(page->Model().Count(), 1);
}

} // namespace
} // namespace kalvor::marksui
