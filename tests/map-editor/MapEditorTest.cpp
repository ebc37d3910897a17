// SPDX-License-Identifier: MIT
// The map editor: open a scrambled map, change an object, save as, reopen; what it refuses to
// write over; the edit menu and undo.
#include "MapEditorWindow.h"
#include "MapSaving.h"

#include "TempDir.h"
#include "map/MapFixture.h"

#include "mapengine/instruments/PictureKind.h"
#include "mapengine/model/XorStream.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

// The XOR key that every map in these tests is written and reopened with.
constexpr std::uint8_t kKey = 0x5C;

// Writes a two-object map through the scrambling stream and returns its path. The street is at
// index 0 and the building at index 1, and the tests below pick the building by that index.
std::filesystem::path writeScrambled(const TempDir& dir, const std::string& name) {
    MapFixture m;
    m.street("Ленина ул.", {{0, 0}, {200, 0}});
    m.building("Ленина ул.", "12", {10, 10, 40, 30});
    const auto path = dir / name;
    auto stream = map::TtrXorStream::Open(path, map::TOpenMode::Create, kKey);
    // The && means SaveToStream is tried only when Open returned a stream.
    EXPECT_TRUE(stream && m.data().SaveToStream(*stream));
    return path;
}

TEST(MapEditor, AnEditedObjectSavedAsANewFileReadsBackFieldByField) {
    TempDir dir;
    const auto source = writeScrambled(dir, "City.kdb");
    mapedit::TMapEditorWindow w;
    QStringList errors;
    // Errors are collected instead of shown, so the test can demand that there are none, or count
    // them.
    w.ShowError = [&](const QString& m) { errors << m; };
    ASSERT_TRUE(w.Open(source, kKey));
    // After opening, the map is in edit mode with 20 undo levels and its graph shown.
    EXPECT_TRUE(w.Map().MapView().Options().mpEdit);
    EXPECT_EQ(w.Map().MapView().Options().UndoLevels, 20);
    EXPECT_TRUE(w.Map().Graph().Shown());
    // The building is picked and changed in the property frame.
    ASSERT_TRUE(w.Map().MapView().Editor().LoadObject(1));
    w.Frame().Refresh(true);
    // The colour dialog is replaced by a lambda that answers lime, so clicking Shape2 changes the
    // brush colour without a modal dialog.
    w.Frame().AskColor = [](const QColor&) { return QColor(0, 255, 0); };
    w.Frame().findChild<QPushButton*>(QStringLiteral("Shape2"))->click();
    w.Frame().findChild<QSpinBox*>(QStringLiteral("Ploskost1"))->setValue(-5);
    const auto copy = dir / "Edited.kdb";
    // Save-as takes its file name from this hook, so triggering the action writes to copy without
    // asking.
    w.AskSaveName = [&] { return QString::fromStdString(copy.string()); };
    w.SaveAsAction()->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    // A second window reads the copy back from disk, so the checks cover what was written rather
    // than what stayed in memory.
    mapedit::TMapEditorWindow again;
    ASSERT_TRUE(again.Open(copy, kKey));
    const auto& a = w.Map().MapView().Map().Objects;
    const auto& b = again.Map().MapView().Map().Objects;
    ASSERT_EQ(a.size(), b.size());
    // 0x00FF00 is QColor(0, 255, 0) as the stored brush colour.
    EXPECT_EQ(b[1].Brush.Color, 0x00FF00u); // clLime
    EXPECT_EQ(b[1].Plane, -5);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].ID, b[i].ID);
        EXPECT_EQ(a[i].Points, b[i].Points);
        EXPECT_EQ(a[i].Pen.Color, b[i].Pen.Color);
        EXPECT_EQ(a[i].Brush.Color, b[i].Brush.Color);
        EXPECT_EQ(a[i].Plane, b[i].Plane);
        // Both records must agree on whether they have an address before their addresses are
        // compared by value.
        ASSERT_EQ(a[i].address() != nullptr, b[i].address() != nullptr);
        if (a[i].address()) EXPECT_EQ(*a[i].address(), *b[i].address());
    }
}

TEST(MapEditor, NeverWritesOverTheOpenedFileOrADataSetsMap) {
    TempDir dir;
    const auto source = writeScrambled(dir, "Data.kdb");
    const std::string before = readFile(source);
    mapedit::TMapEditorWindow w;
    QStringList errors;
    w.ShowError = [&](const QString& m) { errors << m; };
    ASSERT_TRUE(w.Open(source, kKey));
    // Saving onto the opened file is refused, and so is the same file reached through "." in the
    // path.
    EXPECT_FALSE(w.SaveAs(source));
    EXPECT_FALSE(w.SaveAs(dir / "." / "Data.kdb"));
    // A data set's map beside its address file holds object indices the side files use.
    TempDir other;
    // With HOUSES.KDB in the folder it counts as a data set, so saving data.kdb there is refused
    // and the file is not created.
    other.write("HOUSES.KDB", "x");
    EXPECT_FALSE(w.SaveAs(other / "data.kdb"));
    EXPECT_FALSE(std::filesystem::exists(other / "data.kdb"));
    // There is one error for each of the three refusals above, and the source bytes stay
    // untouched.
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(readFile(source), before);
    // Another name in the data-set folder is accepted. A target inside a folder that does not
    // exist is refused.
    EXPECT_TRUE(w.SaveAs(other / "Data2.kdb"));
    EXPECT_FALSE(w.SaveAs(dir / "missing-folder" / "x.kdb"));
}

TEST(MapEditor, TheEditMenuRunsTheObjectMenuAndUndoTakesTheChangesBack) {
    TempDir dir;
    const auto source = writeScrambled(dir, "City.kdb");
    mapedit::TMapEditorWindow w;
    ASSERT_TRUE(w.Open(source, kKey));
    const auto& objects = w.Map().MapView().Map().Objects;
    // The building's original colour, checked after the second undo.
    const auto colour = objects[1].Brush.Color;
    EXPECT_FALSE(w.UndoAction()->isEnabled());
    // Nothing picked: the menu holds only "Отменить".
    Q_EMIT w.EditMenu()->aboutToShow();
    EXPECT_EQ(w.EditMenu()->findChild<QAction*>(QStringLiteral("DeleteObject")), nullptr);

    ASSERT_TRUE(w.Map().MapView().Editor().LoadObject(1));
    w.Frame().Refresh(true);
    w.Frame().AskColor = [](const QColor&) { return QColor(0, 255, 0); };
    w.Frame().findChild<QPushButton*>(QStringLiteral("Shape2"))->click();
    // The recorded colour change is what enables undo.
    EXPECT_TRUE(w.UndoAction()->isEnabled());
    Q_EMIT w.EditMenu()->aboutToShow();
    auto* remove = w.EditMenu()->findChild<QAction*>(QStringLiteral("DeleteObject"));
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    // The building is deleted, which leaves only the street.
    ASSERT_EQ(objects.size(), 1u);

    // Undo goes back in reverse order: first the deletion, then the colour change. After both,
    // there is nothing left to undo.
    w.UndoAction()->trigger(); // the building is back, still green
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1].Brush.Color, 0x00FF00u);
    w.UndoAction()->trigger(); // and its colour too
    EXPECT_EQ(objects[1].Brush.Color, colour);
    EXPECT_FALSE(w.UndoAction()->isEnabled());
}

// Sends a synthetic mouse event straight to the widget, with its global position derived from the
// local one. button is the button that changes, and held is the set of buttons down after the
// event.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(MapEditor, TheMouseDragsAnObjectAndARightPressPopsItsMenu) {
    TempDir dir;
    mapedit::TMapEditorWindow w;
    ASSERT_TRUE(w.Open(writeScrambled(dir, "City.kdb"), kKey));
    w.show();
    mapui::TDataMap& map = w.Map();
    // Turns off edge scrolling so that a pointer near the border cannot move the view during the
    // drag.
    map.MapView().Options().mpNoScroll = true; // no edge zones under the pointer
    const auto& objects = map.MapView().Map().Objects;
    // World point (25, 20) lies in the middle of the building, which spans 10..40 by 10..30.
    // WorldToScreen overwrites x and y with pixel coordinates.
    float x = 25, y = 20; // the building's middle
    map.MapView().View().WorldToScreen(x, y);
    const QPoint at{static_cast<int>(x), static_cast<int>(y)};
    QSignalSpy edited(&map, &mapui::TDataMap::ObjectsEdited);
    // The first click selects the building. The second press, with the moves and the release,
    // drags it.
    mouse(&map, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(&map, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(map.Lookup().SelectedObject);
    const float x0 = objects[1].Points[0].X;
    mouse(&map, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    for (int dx : {2, 6, 10})
        mouse(&map, QEvent::MouseMove, at + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    mouse(&map, QEvent::MouseButtonRelease, at + QPoint(10, 0), Qt::LeftButton, Qt::NoButton);
    // A drag of 10 pixels is expected to move the object by 10 * 100 / Scale world units. For a
    // scale of 200, that is 5 units.
    EXPECT_NEAR(objects[1].Points[0].X - x0, 10 * 100 / map.MapView().View().Scale(), 0.01);
    // The whole drag raises ObjectsEdited once, not once per move.
    EXPECT_EQ(edited.count(), 1); // the frame shows the moved object

    std::vector<std::string> popped;
    // The popup is replaced by a recorder of item names, so no real menu opens on the right press.
    map.EditController().PopupMenu = [&](const instruments::TMenuDescription& m, QPoint) {
        for (const auto& item : m)
            popped.push_back(item.Name);
    };
    QMenu host;
    host.addAction(QStringLiteral("Свойства"));
    // The map gets a host menu with one action before the right press.
    map.SetPopupMenu(&host);
    mouse(&map, QEvent::MouseButtonPress, at + QPoint(10, 0), Qt::RightButton, Qt::RightButton);
    mouse(&map, QEvent::MouseButtonRelease, at + QPoint(10, 0), Qt::RightButton, Qt::NoButton);
    ASSERT_FALSE(popped.empty());
    EXPECT_EQ(popped.front(), "orxMapMenuLock");
    EXPECT_EQ(popped.back(), "_OrxMapPopUp0");
    // Running a menu command by name deletes the selected, moved building. That leaves one object
    // and raises a second ObjectsEdited.
    EXPECT_TRUE(map.RunMenuCommand("DeleteObject"));
    EXPECT_EQ(objects.size(), 1u);
    EXPECT_EQ(edited.count(), 2);
}

TEST(MapEditor, TheToolBarDrawsObjectsAndRefusedPicturesAreReported) {
    TempDir dir;
    mapedit::TMapEditorWindow w;
    QStringList errors;
    w.ShowError = [&](const QString& m) { errors << m; };
    ASSERT_TRUE(w.Open(writeScrambled(dir, "City.kdb"), kKey));
    const auto& objects = w.Map().MapView().Map().Objects;
    const std::size_t before = objects.size();
    instruments::TMapInstruments& tools = w.Map().Instruments();

    ASSERT_NE(w.InstrumentAction(instruments::iRectangle), nullptr);
    w.InstrumentAction(instruments::iRectangle)->trigger();
    EXPECT_EQ(tools.Instrument(), instruments::iRectangle);
    // The rectangle tool takes a press, move and release, and then one more press before a new
    // object appears. The new object has four points.
    tools.Press({100, 100}, instruments::mbLeft, 0);
    tools.Move({140, 130}, 0);
    tools.Release({140, 130}, instruments::mbLeft, 0);
    tools.Press({140, 130}, instruments::mbLeft, 0);
    ASSERT_EQ(objects.size(), before + 1);
    EXPECT_EQ(objects.back().Points.size(), 4u);

    // A text file with a picture extension: the bitmap tool adds no object and reports
    // kNotAPicture once through ShowError.
    const auto text = dir.write("note.jpg", "not a picture");
    w.AskPictureFile = [&] { return QString::fromStdString(text.string()); };
    w.InstrumentAction(instruments::iBitmap)->trigger();
    tools.Press({200, 100}, instruments::mbLeft, 0);
    EXPECT_EQ(objects.size(), before + 1);
    EXPECT_EQ(errors, QStringList{QString::fromUtf8(instruments::kNotAPicture)});
}

// Runs `inDialog` on the modal dialog that the next click opens.
void onNextDialog(std::function<void(QWidget&)> inDialog) {
    // A zero-time timer fires only when an event loop next runs. Here that is the loop of the
    // dialog the click opens, so the active modal widget is that dialog. If no modal widget is
    // active, nothing runs.
    QTimer::singleShot(0, [inDialog] {
        if (QWidget* d = QApplication::activeModalWidget()) inDialog(*d);
    });
}

TEST(MapEditor, ANoteAndALabelPlacedFromTheToolBarAreSaved) {
    TempDir dir;
    const auto source = writeScrambled(dir, "City.kdb");
    mapedit::TMapEditorWindow w;
    ASSERT_TRUE(w.Open(source, kKey));
    // The widget is given a size so that the clicks at (150, 150) and (250, 150) land inside the
    // map.
    w.Map().resize(400, 300);
    const auto& objects = w.Map().MapView().Map().Objects;

    ASSERT_NE(w.InstrumentAction(instruments::iZametka), nullptr);
    w.InstrumentAction(instruments::iZametka)->trigger();
    // Memo1 takes the note's text and Button1 confirms it. The note becomes object 2, after the
    // two fixture objects.
    onNextDialog([](QWidget& d) {
        d.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("n"));
        d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    QTest::mouseClick(&w.Map(), Qt::LeftButton, {}, QPoint(150, 150));
    w.InstrumentAction(instruments::iText)->trigger();
    // Edit1 takes the label's text and BitBtn1 confirms it. The label becomes object 3.
    onNextDialog([](QWidget& d) {
        d.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("label"));
        d.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    QTest::mouseClick(&w.Map(), Qt::LeftButton, {}, QPoint(250, 150));
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[2].zametka()->Text, "n");
    EXPECT_EQ(objects[3].text()->Text, "label");

    const auto copy = dir / "Notes.kdb";
    ASSERT_TRUE(w.SaveAs(copy));
    mapedit::TMapEditorWindow again;
    ASSERT_TRUE(again.Open(copy, kKey));
    const auto& read = again.Map().MapView().Map().Objects;
    ASSERT_EQ(read.size(), 4u);
    // Only the two new objects are compared, by ID, by type and by their note or text content.
    for (std::size_t i : {2u, 3u}) {
        EXPECT_EQ(read[i].ID, objects[i].ID);
        EXPECT_EQ(read[i].ObjType, objects[i].ObjType);
    }
    EXPECT_EQ(*read[2].zametka(), *objects[2].zametka());
    EXPECT_EQ(*read[3].text(), *objects[3].text());
}

} // namespace
} // namespace kalvor::test
