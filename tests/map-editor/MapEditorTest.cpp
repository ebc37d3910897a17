// SPDX-License-Identifier: MIT
// The map editor: open a scrambled map, change an object, save as, reopen; what it refuses to
// write over; the edit menu and undo.
#include "MapEditorWindow.h"
#include "MapSaving.h"

#include "TempDir.h"
#include "map/MapFixture.h"

#include "mapengine/model/XorStream.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

constexpr std::uint8_t kKey = 0x5C;

std::filesystem::path writeScrambled(const TempDir& dir, const std::string& name) {
    MapFixture m;
    m.street("Ленина ул.", {{0, 0}, {200, 0}});
    m.building("Ленина ул.", "12", {10, 10, 40, 30});
    const auto path = dir / name;
    auto stream = map::TtrXorStream::Open(path, map::TOpenMode::Create, kKey);
    EXPECT_TRUE(stream && m.data().SaveToStream(*stream));
    return path;
}

TEST(MapEditor, AnEditedObjectSavedAsANewFileReadsBackFieldByField) {
    TempDir dir;
    const auto source = writeScrambled(dir, "City.kdb");
    mapedit::TMapEditorWindow w;
    QStringList errors;
    w.ShowError = [&](const QString& m) { errors << m; };
    ASSERT_TRUE(w.Open(source, kKey));
    EXPECT_TRUE(w.Map().MapView().Options().mpEdit);
    EXPECT_EQ(w.Map().MapView().Options().UndoLevels, 20);
    EXPECT_TRUE(w.Map().Graph().Shown());
    // The building is picked and changed in the property frame.
    ASSERT_TRUE(w.Map().MapView().Editor().LoadObject(1));
    w.Frame().Refresh(true);
    w.Frame().AskColor = [](const QColor&) { return QColor(0, 255, 0); };
    w.Frame().findChild<QPushButton*>(QStringLiteral("Shape2"))->click();
    w.Frame().findChild<QSpinBox*>(QStringLiteral("Ploskost1"))->setValue(-5);
    const auto copy = dir / "Edited.kdb";
    w.AskSaveName = [&] { return QString::fromStdString(copy.string()); };
    w.SaveAsAction()->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    mapedit::TMapEditorWindow again;
    ASSERT_TRUE(again.Open(copy, kKey));
    const auto& a = w.Map().MapView().Map().Objects;
    const auto& b = again.Map().MapView().Map().Objects;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(b[1].Brush.Color, 0x00FF00u); // clLime
    EXPECT_EQ(b[1].Plane, -5);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].ID, b[i].ID);
        EXPECT_EQ(a[i].Points, b[i].Points);
        EXPECT_EQ(a[i].Pen.Color, b[i].Pen.Color);
        EXPECT_EQ(a[i].Brush.Color, b[i].Brush.Color);
        EXPECT_EQ(a[i].Plane, b[i].Plane);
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
    EXPECT_FALSE(w.SaveAs(source));
    EXPECT_FALSE(w.SaveAs(dir / "." / "Data.kdb"));
    // A data set's map beside its address file holds object indices the side files use.
    TempDir other;
    other.write("HOUSES.KDB", "x");
    EXPECT_FALSE(w.SaveAs(other / "data.kdb"));
    EXPECT_FALSE(std::filesystem::exists(other / "data.kdb"));
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(readFile(source), before);
    EXPECT_TRUE(w.SaveAs(other / "Data2.kdb"));
    EXPECT_FALSE(w.SaveAs(dir / "missing-folder" / "x.kdb"));
}

TEST(MapEditor, TheEditMenuRunsTheObjectMenuAndUndoTakesTheChangesBack) {
    TempDir dir;
    const auto source = writeScrambled(dir, "City.kdb");
    mapedit::TMapEditorWindow w;
    ASSERT_TRUE(w.Open(source, kKey));
    const auto& objects = w.Map().MapView().Map().Objects;
    const auto colour = objects[1].Brush.Color;
    EXPECT_FALSE(w.UndoAction()->isEnabled());
    // Nothing picked: the menu holds only "Отменить".
    Q_EMIT w.EditMenu()->aboutToShow();
    EXPECT_EQ(w.EditMenu()->findChild<QAction*>(QStringLiteral("DeleteObject")), nullptr);

    ASSERT_TRUE(w.Map().MapView().Editor().LoadObject(1));
    w.Frame().Refresh(true);
    w.Frame().AskColor = [](const QColor&) { return QColor(0, 255, 0); };
    w.Frame().findChild<QPushButton*>(QStringLiteral("Shape2"))->click();
    EXPECT_TRUE(w.UndoAction()->isEnabled());
    Q_EMIT w.EditMenu()->aboutToShow();
    auto* remove = w.EditMenu()->findChild<QAction*>(QStringLiteral("DeleteObject"));
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    ASSERT_EQ(objects.size(), 1u);

    w.UndoAction()->trigger(); // the building is back, still green
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1].Brush.Color, 0x00FF00u);
    w.UndoAction()->trigger(); // and its colour too
    EXPECT_EQ(objects[1].Brush.Color, colour);
    EXPECT_FALSE(w.UndoAction()->isEnabled());
}

// Runs `inDialog` on the modal dialog that the next click opens.
void onNextDialog(std::function<void(QWidget&)> inDialog) {
    QTimer::singleShot(0, [inDialog] {
        if (QWidget* d = QApplication::activeModalWidget()) inDialog(*d);
    });
}

TEST(MapEditor, ANoteAndALabelPlacedFromTheToolBarAreSaved) {
    TempDir dir;
    const auto source = writeScrambled(dir, "City.kdb");
    mapedit::TMapEditorWindow w;
    ASSERT_TRUE(w.Open(source, kKey));
    w.Map().resize(400, 300);
    const auto& objects = w.Map().MapView().Map().Objects;

    ASSERT_NE(w.InstrumentAction(instruments::iZametka), nullptr);
    w.InstrumentAction(instruments::iZametka)->trigger();
    onNextDialog([](QWidget& d) {
        d.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("n"));
        d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    QTest::mouseClick(&w.Map(), Qt::LeftButton, {}, QPoint(150, 150));
    w.InstrumentAction(instruments::iText)->trigger();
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
    for (std::size_t i : {2u, 3u}) {
        EXPECT_EQ(read[i].ID, objects[i].ID);
        EXPECT_EQ(read[i].ObjType, objects[i].ObjType);
    }
    EXPECT_EQ(*read[2].zametka(), *objects[2].zametka());
    EXPECT_EQ(*read[3].text(), *objects[3].text());
}

} // namespace
} // namespace kalvor::test
