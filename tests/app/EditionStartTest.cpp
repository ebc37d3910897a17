// SPDX-License-Identifier: MIT
// The main window loading a generated edition: side files, map and the pass that ties them;
// address links of cards centre their building, which blinks with its balloon; a rubric marks its
// buildings; a mark made of the loaded map brings its view back.
#include "EditionFixture.h"
#include "app/ui/MainWindow.h"
#include "citymap/ui/CityMap.h"
#include "directory/DataBase.h"
#include "directory/cards/CardLinks.h"
#include "directory/ui/CriteriaBar.h"
#include "directory/ui/DirectoryDesk.h"
#include "gazetteer/ui/AddressSearch.h"
#include "gazetteer/ui/MapHint.h"
#include "mapengine/geometry/ShapeGeometry.h"
#include "marks/MarksFile.h"
#include "marks/Thumbnail.h"
#include "marks/ui/MarksPage.h"
#include "online/ui/HelpPages.h"
#include "platform/Cp1251Qt.h"
#include "platform/FileLookup.h"
#include "platform/SecretBox.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace kalvor;

namespace {
using test::EditionStart;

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
    auto window = windowWithDirectory();
    ASSERT_TRUE(window);
    TfrmMain& w = *window;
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

    // It blinks with its balloon and carries a house light.
    EXPECT_EQ(w.map()->Core().Highlighted(), std::vector<int>{building});
    EXPECT_EQ(w.map()->Core().HouseLights().Count(), 1);
    const gazetteerui::TMapHint* hint = w.addressSearch()->Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisibleTo(w.map()));
    EXPECT_EQ(hint->Title(), QStringLiteral("Строение"));
    EXPECT_TRUE(hint->Text().startsWith(cp1251::toQString(address.Street), Qt::CaseInsensitive));
    EXPECT_EQ(w.addressSearch()->Locator().Selection().kind, gazetteer::SelectionKind::Building);
}

TEST_F(EditionStart, ARubricMarksItsBuildingsWithTheEditionsMarkerIcon) {
    auto window = windowWithDirectory();
    ASSERT_TRUE(window);
    TfrmMain& w = *window;
    citymap::TtrCityMap& city = w.map()->Core();
    auto& view = city.MapView();
    // Markers.kimg of the program's Data folder is in the map's icon set.
    EXPECT_GE(view.IconSet().IconIndex("default", "rmarker"), 0);

    // The first rubric whose organisations have houses on the map.
    citymap::TtrLightManager& markers = city.RubricMarkerLights();
    directory::TDataQuery names("rubric names");
    ASSERT_TRUE(db.runQuery(names, "SELECT RubricName FROM RubricTree ORDER BY RubricID"));
    for (std::size_t k = 0; k < names.rows().size() && markers.Count() == 0; ++k) {
        w.desk()->rubricSearch(names.rows()[k][0].asText());
        // The markers come with the search's list, from the worker.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.desk()->search().searching(); }, 20000));
    }
    ASSERT_GT(markers.Count(), 0);
    for (int k = 0; k < markers.Count(); ++k) {
        const citymap::TtrLight& light = markers.Items(k);
        const int own = light.FindOwnObject();
        ASSERT_GE(own, 0);
        const auto& note = *view.Map().Objects[static_cast<std::size_t>(own)].zametka();
        EXPECT_GE(view.IconSet().IconIndex(note.Library.view(), note.Icon.view()), 0);
        const int building = city.FindHouse(light.Street, light.House);
        ASSERT_GE(building, 0);
        EXPECT_TRUE(map::PointInPolygon(
            view.Map().Objects[static_cast<std::size_t>(building)].Points, note.X, note.Y));
    }
}

// The criteria panel's street box lists the gazetteer's streets, and a chosen street's house
// box its houses in the house file's order (not sorted as text).
TEST_F(EditionStart, TheCriteriaHouseBoxListsTheGazetteersHousesInFileOrder) {
    auto window = windowWithDirectory();
    ASSERT_TRUE(window);
    using Box = directory::TCriteriaPanel::Box;
    directoryui::TCriteriaBar* criteria = window->desk()->criteriaBar();
    const gazetteer::StringList& streets = window->gazetteer().streetList();
    QComboBox* streetBox = criteria->combo(Box::Street);
    ASSERT_EQ(streetBox->count(), static_cast<int>(streets.size()));
    for (std::size_t i = 0; i < streets.size(); ++i)
        EXPECT_EQ(cp1251::fromQString(streetBox->itemText(static_cast<int>(i))), streets[i]);
    // The street with the most houses.
    gazetteer::StringList houses, most;
    std::string street;
    for (const auto& s : streets)
        if (window->gazetteer().houses().housesOf(s, houses) && houses.size() > most.size()) {
            most = houses;
            street = s;
        }
    ASSERT_GE(most.size(), 3u);
    criteria->chooseItem(Box::Street, cp1251::toQString(street));
    QComboBox* houseBox = criteria->combo(Box::House);
    ASSERT_EQ(houseBox->count(), static_cast<int>(most.size()));
    for (std::size_t i = 0; i < most.size(); ++i)
        EXPECT_EQ(cp1251::fromQString(houseBox->itemText(static_cast<int>(i))), most[i]);
}

// The map's balloon goes when the main pages switch to an article and back.
TEST_F(EditionStart, SwitchingToAnArticleTabHidesTheMapsBalloon) {
    auto window = windowWithDirectory();
    ASSERT_TRUE(window);
    TfrmMain& w = *window;
    w.resize(1200, 800);
    w.show();
    const gazetteer::StringList& streets = w.gazetteer().streetList();
    gazetteer::StringList houses;
    std::string street;
    for (const auto& s : streets)
        if (w.gazetteer().houses().housesOf(s, houses) && !houses.empty()) {
            street = s;
            break;
        }
    ASSERT_FALSE(street.empty());
    w.addressSearch()->ShowHouse(street, houses.front());
    const gazetteerui::TMapHint* hint = w.addressSearch()->Hint();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->isVisibleTo(w.map()));
    w.helpPages()->openArticle("books", true, false);
    EXPECT_NE(w.mainPages()->currentIndex(), 0);
    EXPECT_FALSE(hint->isVisibleTo(w.map()));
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

    // A mark of a turned map turns it back.
    w.map()->Core().TurnMap(-30);
    ASSERT_TRUE(page->AddMark());
    w.map()->Core().TurnMap(30);
    ASSERT_TRUE(page->OpenMark(1)); // creation order: the second mark
    EXPECT_NEAR(w.map()->Core().Angle(), 30, 1e-6);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace
