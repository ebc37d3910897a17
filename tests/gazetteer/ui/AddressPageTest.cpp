// SPDX-License-Identifier: MIT
// The "Поиск по карте" page, the balloon and the selection display, driven with keys and
// clicks; what they do is read from a recording map.
#include "gazetteer/ui/AddressPage.h"
#include "TempDir.h"
#include "TypeText.h"
#include "gazetteer/ui/CityStreets.h"
#include "gazetteer/ui/FilteredList.h"
#include "gazetteer/ui/MapHint.h"
#include "gazetteer/ui/SelectionBar.h"
#include "platform/Cp1251Qt.h"
#include "support/gazetteer/RecordingLocateMap.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

// Texts of all rows, in list order.
QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The current row counts only while it is also selected; otherwise the result is an empty string.
QString selected(const QListWidget* list) {
    const auto* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

class Page : public ::testing::Test {
protected:
    // The area entries pair map positions 0 to 2 with IDs 100 to 102, which is why showing
    // Северный selects map object 2. The building for Ленина ул., 3 is map object 20. The page is
    // shown so that keys and focus reach its boxes.
    Page() {
        gazetteer.load(writeSmallGazetteer(dir.path()));
        gazetteer.areaObjects() = {{0, 100}, {1, 101}, {2, 102}};
        map.addBuilding(20, {"", cp("Ленина ул."), "3", "", ""}, {}, 0);
        page.Fill();
        page.show();
    }
    TempDir dir;
    gazetteer::TGazetteer gazetteer;
    RecordingLocateMap map;
    gazetteer::TAddressLocator locator{gazetteer, map};
    gazetteerui::TAddressPage page{gazetteer, locator};
    QListWidget* streets() { return page.Streets()->List(); }
    QListWidget* houses() { return page.Houses()->List(); }
};

TEST_F(Page, TypingFiltersTheStreetsAndLoadsTheHousesOfTheSelectedOne) {
    // None of the two streets containing "ул" begins with it, so the first is selected, its houses
    // are listed, and the first house is selected.
    EXPECT_EQ(entries(streets()).size(), 3);
    typeText(page.StreetBox(), QStringLiteral("ул"));
    EXPECT_EQ(entries(streets()),
              (QStringList{QStringLiteral("Ленина ул."), QStringLiteral("Садовая ул.")}));
    // None begins with "ул": the first is taken, its houses listed, the first house selected.
    EXPECT_EQ(selected(streets()), QStringLiteral("Ленина ул."));
    EXPECT_EQ(entries(houses()),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5а")}));
    EXPECT_EQ(selected(houses()), QStringLiteral("1"));

    // Down moves to the next street and copies it into the box. Садовая has a record with no
    // houses.
    QTest::keyClick(page.StreetBox(), Qt::Key_Down);
    EXPECT_EQ(page.StreetBox()->text(), QStringLiteral("Садовая ул."));
    EXPECT_TRUE(entries(houses()).isEmpty()); // a street without houses

    page.StreetBox()->clear();
    typeText(page.StreetBox(), QStringLiteral("мир"));
    EXPECT_EQ(selected(streets()), QStringLiteral("Мира пр-т"));
    // The box now reads "миръ", which matches no street, so both lists and the house box are
    // emptied.
    typeText(page.StreetBox(), QStringLiteral("ъ")); // contained in no street
    EXPECT_EQ(streets()->count(), 0);
    EXPECT_EQ(houses()->count(), 0);
    EXPECT_TRUE(page.HouseBox()->text().isEmpty());
}

TEST_F(Page, TheButtonsShowTheSelectedStreetHouseAndArea) {
    typeText(page.StreetBox(), QStringLiteral("лен"));
    // Return in the street box passes focus to the house box. Focus can only be checked while the
    // window is active.
    QTest::keyClick(page.StreetBox(), Qt::Key_Return);
    EXPECT_TRUE(page.HouseBox()->hasFocus() || !page.isActiveWindow());
    typeText(page.HouseBox(), QStringLiteral("3"));
    EXPECT_EQ(selected(houses()), QStringLiteral("3"));
    // Return with a house selected shows building 20: select, blink, show.
    QTest::keyClick(page.HouseBox(), Qt::Key_Return);
    EXPECT_EQ(map.calls, (std::vector<std::string>{"select 20", "blink 20", "show 20"}));
    EXPECT_EQ(locator.Selection().house, "3");

    map.calls.clear();
    // Showing a street shows and blinks its segments 3 and 4 from the segment file, in that order
    // and without selecting.
    QTest::mouseClick(page.ShowStreetButton(), Qt::LeftButton);
    EXPECT_EQ(map.calls, (std::vector<std::string>{"show 3 4", "blink 3 4"}));

    // Enter in an empty house box shows the street.
    map.calls.clear();
    page.HouseBox()->clear();
    QTest::keyClick(page.HouseBox(), Qt::Key_Return);
    EXPECT_EQ(map.calls, (std::vector<std::string>{"show 3 4", "blink 3 4"}));

    map.calls.clear();
    // An area is selected and shown but not blinked, and the selection kind becomes Area.
    typeText(page.AreaBox(), QStringLiteral("сев"));
    QTest::mouseClick(page.ShowAreaButton(), Qt::LeftButton);
    EXPECT_EQ(map.calls, (std::vector<std::string>{"select 2", "show 2"}));
    EXPECT_EQ(locator.Selection().kind, gazetteer::SelectionKind::Area);

    // Nothing selected: nothing shown.
    map.calls.clear();
    page.AreaBox()->clear();
    typeText(page.AreaBox(), QStringLiteral("яя"));
    QTest::mouseClick(page.ShowAreaButton(), Qt::LeftButton);
    EXPECT_TRUE(map.calls.empty());
}

// Texts of the map and the directory never act as markup.
TEST(MapHint, ShowsMapTextsAsPlainText) {
    // The hint is a child of the map widget. Its lines are joined by newlines, and "<b>" must stay
    // literal text. The hint goes above the point when there is room and below it otherwise, and a
    // click hides it.
    QWidget map;
    map.resize(400, 300);
    gazetteerui::TMapHint hint(&map);
    gazetteer::TBalloon b{cp("Строение"), 4, {cp("<b>Ленина</b> ул., 1"), cp("Жилой дом")}};
    hint.ShowAt(b, 200, 150);
    EXPECT_TRUE(hint.isVisibleTo(&map));
    EXPECT_EQ(hint.Text(), QStringLiteral("<b>Ленина</b> ул., 1\nЖилой дом"));
    for (auto* label : hint.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_LE(hint.geometry().bottom(), 151); // above the point
    hint.ShowAt(b, 200, 5);                   // no room above: below it
    EXPECT_GE(hint.y(), 5);
    QTest::mouseClick(&hint, Qt::LeftButton);
    EXPECT_FALSE(hint.isVisibleTo(&map));
}

TEST(SelectionBar, ClickableValuesAskForTheStreetAndTheHouse) {
    // A building shows its street with a trailing comma and its house in a separate label. Each
    // label emits its own signal when clicked.
    gazetteerui::TSelectionBar bar;
    bar.show();
    QSignalSpy value(&bar, &gazetteerui::TSelectionBar::valueClicked);
    QSignalSpy info(&bar, &gazetteerui::TSelectionBar::infoClicked);
    gazetteer::TSelection s;
    s.kind = gazetteer::SelectionKind::Building;
    s.street = cp("Мира пр-т");
    s.house = "4/1";
    bar.Show(s);
    EXPECT_EQ(bar.Caption()->text(), QStringLiteral("Строение:"));
    EXPECT_EQ(bar.Value()->text(), QStringLiteral("Мира пр-т,"));
    EXPECT_EQ(bar.Info()->text(), QStringLiteral("4/1"));
    EXPECT_EQ(bar.Value()->textFormat(), Qt::PlainText);
    QTest::mouseClick(bar.Value(), Qt::LeftButton);
    QTest::mouseClick(bar.Info(), Qt::LeftButton);
    EXPECT_EQ(value.count(), 1);
    EXPECT_EQ(info.count(), 1);
    // A street kind with no street shows a placeholder that no longer emits on click, and the
    // house label is hidden.
    s.kind = gazetteer::SelectionKind::Street;
    s.street.clear();
    bar.Show(s);
    EXPECT_EQ(bar.Value()->text(), QStringLiteral("< нет информации >"));
    QTest::mouseClick(bar.Value(), Qt::LeftButton); // not a link now
    EXPECT_EQ(value.count(), 1);
    EXPECT_FALSE(bar.Info()->isVisibleTo(&bar));
}

TEST(CityStreets, TheDropDownFiltersAndTakesAStreet) {
    gazetteer::StringList streets =
        cp1251List({"Береговая ул.", "Лесная ул.", "Мира пр-т", "Новолесная ул."});
    QWidget window;
    gazetteerui::TCityStreets city(streets, &window);
    QComboBox box(&window);
    box.setEditable(true);
    city.AttachBox(&box);
    window.show();
    QSignalSpy taken(&city, &gazetteerui::TCityStreets::streetTaken);
    // Typing opens the drop-down with the streets that contain the text in any letter case. Down
    // moves from the first match to the second, and Return takes that street as cp1251 bytes.
    typeText(box.lineEdit(), QStringLiteral("ЛЕС"));
    EXPECT_TRUE(city.DropDownOpen());
    EXPECT_EQ(entries(city.List()),
              (QStringList{QStringLiteral("Лесная ул."), QStringLiteral("Новолесная ул.")}));
    QTest::keyClick(box.lineEdit(), Qt::Key_Down);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(city.DropDownOpen());
    ASSERT_EQ(taken.count(), 1);
    EXPECT_EQ(taken[0][0].toByteArray().toStdString(), cp("Новолесная ул."));
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("Новолесная ул."));
    EXPECT_EQ(box.lineEdit()->selectedText(), box.lineEdit()->text());
    // Taking a street closes the drop-down, puts the list back in the dock, selects the box's text
    // and leaves only the taken street listed.
    EXPECT_EQ(city.List()->count(), 1);            // reduced to the street
    EXPECT_EQ(city.Dock()->widget(), city.List()); // back in the panel
    // Opening with one street lists them all again.
    city.OpenDropDown();
    EXPECT_EQ(city.List()->count(), 4);
    city.CloseDropDown();

    // A click on the third row emits streetClicked with that row's street, Мира пр-т.
    QSignalSpy clicked(&city, &gazetteerui::TCityStreets::streetClicked);
    QTest::mouseClick(city.List()->viewport(), Qt::LeftButton, {},
                      city.List()->visualItemRect(city.List()->item(2)).center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toByteArray().toStdString(), cp("Мира пр-т"));
}

} // namespace
} // namespace kalvor::test
