// SPDX-License-Identifier: MIT
// The property frame with QTest: which controls are usable, what it shows, and that a control
// change reaches the object on the map.
#include "mapengine/ui/DataMapPropertyFrame.h"
#include "mapengine/model/Quad.h"
#include "mapengine/ui/DataMap.h"
#include "mapengine/ui/OrxViewIcon.h"

#include "Cp1251Text.h"
#include "TempDir.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

// Builds one 100 × 100 square polygon as object 0 and shows it in the frame. The frame is linked
// to the map before the editor loads the object and before Refresh(true), so the controls are
// filled from that loaded object.
struct FrameScene {
    FrameScene() {
        map::TORXMapObjectMem o;
        o.SetPoints(map::cPolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
        o.Pen.Flags = 3; // square ends and the border flag
        // The quad is computed on the local copy before push_back, so the stored object already
        // carries it when the view is told of the replaced map.
        map::ComputeQuad(o, map::TApproxTextMeasurer());
        map.MapView().Map().Objects.push_back(o);
        map.MapView().MapReplaced();
        map.MapView().Resize(300, 200);
        frame.Link(&map);
        map.MapView().Editor().LoadObject(0);
        frame.Refresh(true);
    }
    // Looks a child up by its object name and type, and returns null when no child matches. A
    // renamed control therefore turns the test into a null dereference, not a failed expectation.
    template <class W> W* control(const char* name) {
        return frame.findChild<W*>(QString::fromLatin1(name));
    }
    mapui::TDataMap map;
    mapui::TDataMapPropertyFrame frame;
};

// Checks that with editing switched off, Locked is the one named control still usable; Ploskost1
// is checked first to show that the controls start enabled.
TEST(DataMapPropertyFrame, WithoutEditingOnlyLockedIsEnabled) {
    FrameScene s;
    EXPECT_TRUE(s.control<QSpinBox>("Ploskost1")->isEnabled());
    s.map.MapView().Options().mpEdit = false;
    s.frame.Refresh();
    // Group boxes, unnamed widgets and Qt's internal "qt_" children are left out, so only named
    // controls are counted; isEnabledTo judges each one relative to the frame, not the hidden top
    // level.
    int enabled = 0;
    for (QWidget* w : s.frame.findChildren<QWidget*>())
        if (w->isEnabledTo(&s.frame) && !w->inherits("QGroupBox") &&
            w->objectName() != QStringLiteral("Locked") && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QStringLiteral("qt_")))
            ++enabled;
    EXPECT_EQ(enabled, 0);
    EXPECT_TRUE(s.control<QCheckBox>("Locked")->isEnabled());
}

// Checks that the frame mirrors the square's pen flags and that each control writes straight into
// object 0 with no separate apply step.
TEST(DataMapPropertyFrame, ShowsSquareEndsWithTheBorderAndAppliesChangesAtOnce) {
    FrameScene s;
    // Pen.Flags 3 from the scene is shown as "Square" in PenCaps and as a checked Border box.
    EXPECT_EQ(s.control<QComboBox>("PenCaps")->currentText(), QStringLiteral("Square"));
    EXPECT_TRUE(s.control<QCheckBox>("Border")->isChecked());
    EXPECT_EQ(s.control<QLineEdit>("House")->maxLength(), 12);
    // Setting the spin box is enough: the object's Plane is read back at once as -7.
    s.control<QSpinBox>("Ploskost1")->setValue(-7);
    EXPECT_EQ(s.map.MapView().Map().Objects[0].Plane, -7);
    // AskColor is replaced so that the Shape2 click gets a fixed colour instead of opening a
    // dialog.
    s.frame.AskColor = [](const QColor&) { return QColor(10, 20, 30); };
    QTest::mouseClick(s.control<QPushButton>("Shape2"), Qt::LeftButton);
    EXPECT_EQ(s.map.MapView().Map().Objects[0].Brush.Color, render::MakeColor(10, 20, 30));
    s.control<QComboBox>("PenCaps")->setCurrentIndex(1); // "Standart"
    // Only the square-end bit goes: 3 becomes 2, and the border flag stays set.
    EXPECT_EQ(s.map.MapView().Map().Objects[0].Pen.Flags, 2u);
    // Three control changes leave a single journal entry.
    EXPECT_EQ(s.map.MapView().Editor().Journal().Entries().size(), 1u);
}

TEST(DataMapPropertyFrame, FollowsOptionChangesAndLetsTheHostChangeADroppedDownList) {
    FrameScene s;
    s.map.MapView().Options().mpEdit = false;
    // The map's OptionsChanged notification is enough for the frame to disable its controls; the
    // test does not call frame.Refresh.
    s.map.OptionsChanged();
    EXPECT_FALSE(s.control<QSpinBox>("Ploskost1")->isEnabled());

    s.map.MapView().Map().GetOrAddStreetCode(cp("ЛЕНИНА УЛ."));
    auto* street = s.control<QComboBox>("STREET");
    street->setCurrentText(QStringLiteral("МИРА"));
    // This starts true, so EXPECT_FALSE below fails both when the handler never runs and when it
    // is told the list is active.
    bool firedActive = true;
    s.frame.OnBeforeLoadStreet = [&](QStringList& names, bool& active) {
        firedActive = active;
        names << QStringLiteral("ТЕСТОВАЯ УЛ.");
    };
    // Opening the popup reloads the list: the map's one street code comes first, then the name the
    // handler appended, which gives a count of 2.
    street->showPopup();
    street->hidePopup();
    EXPECT_FALSE(firedActive);
    ASSERT_EQ(street->count(), 2);
    EXPECT_EQ(street->itemText(0), QStringLiteral("ЛЕНИНА УЛ."));
    EXPECT_EQ(street->itemText(1), QStringLiteral("ТЕСТОВАЯ УЛ."));
    EXPECT_EQ(street->currentText(), QStringLiteral("МИРА")); // what was typed stays
}

// Checks the picture page on a 4 × 2 image whose left half is red and right half blue, stored as
// BMP bytes in a second map object.
TEST(DataMapPropertyFrame, ThePicturePageShowsSavesAndPicksTheTransparentColour) {
    FrameScene s;
    QImage halves(4, 2, QImage::Format_RGB32);
    halves.fill(Qt::red);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            halves.setPixelColor(x, y, Qt::blue);
    // The BMP bytes written here become the picture's stored data, and they are also what
    // SavePicture must write out byte for byte.
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(halves.save(&buffer, "BMP"));
    map::TORXMapObjectMem o;
    map::TORXMapPicture p;
    p.Corners = {{{0, 0}, {40, 0}, {40, 20}, {0, 20}}};
    p.Data.assign(bmp.begin(), bmp.end());
    o.SetPicture(p);
    map::ComputeQuad(o, map::TApproxTextMeasurer());
    s.map.MapView().Map().Objects.push_back(o);
    s.map.MapView().MapReplaced();
    // The picture is object 1, because the scene's square already occupies index 0.
    ASSERT_TRUE(s.map.MapView().Editor().LoadObject(1));
    s.frame.Refresh(true);
    // Posting replaces the stored record: read it afresh each time.
    auto stored = [&] { return *s.map.MapView().Map().Objects[1].picture(); };

    auto* preview = s.control<QLabel>("ImagePreview");
    ASSERT_FALSE(preview->pixmap().isNull());
    ASSERT_TRUE(s.control<QPushButton>("SavePicture")->isEnabled());
    // The right half of the preview is blue: it becomes the transparent colour.
    const QPointF at(preview->width() * 3 / 4, 60);
    QMouseEvent press(QEvent::MouseButtonPress, at, preview->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &press);
    // The blue pixel is read back as 0xFF0000, with blue in the high byte of the stored value.
    EXPECT_EQ(stored().TransparentColor, 0xFF0000u);
    s.control<QCheckBox>("AlphaCheckBox")->click();
    EXPECT_TRUE(stored().Transparent);

    // Resetting rebuilds a skewed outline as an upright one from corner 1 and the picture's
    // natural size.
    p.Corners = {{{0, 0}, {30, 10}, {25, 40}, {-5, 30}}};
    // The skewed corners go straight into the editor's buffer, so Reset has to work from them, not
    // from the stored record.
    s.map.MapView().Editor().Buffer().SetPicture(p);
    s.control<QPushButton>("ResetPicture")->click();
    // In an upright result, corner 0 is the origin, corner 1 lies on the top edge, corner 3 on the
    // left edge, and corner 2 closes the rectangle.
    const auto c = stored().Corners;
    EXPECT_EQ(c[0].X, 0);
    EXPECT_EQ(c[0].Y, 0);
    EXPECT_EQ(c[1].Y, 0);
    EXPECT_EQ(c[3].X, 0);
    EXPECT_EQ(c[2].X, c[1].X);
    EXPECT_EQ(c[2].Y, c[3].Y);
    EXPECT_GT(c[1].X, 0);

    TempDir dir;
    // The handler returns a path with no extension, and the file appears as copy.bmp, so the frame
    // supplies the extension itself.
    s.frame.AskPictureSaveName = [&](const QString& filter) {
        EXPECT_EQ(filter, QStringLiteral("Bitmaps (*.bmp)"));
        return QString::fromStdString((dir / "copy").string());
    };
    s.control<QPushButton>("SavePicture")->click();
    EXPECT_EQ(readFile(dir / "copy.bmp"), bmp.toStdString()); // the stored bytes unchanged
}

// Checks the note page against two libraries: the built-in "Default" one and "Marks", which holds
// two copies of Default's entry 1, renamed "A" and "9".
TEST(DataMapPropertyFrame, TheIconPageShowsTheNotesIconAndAppliesAThumbnailOrLibrary) {
    FrameScene s;
    auto icons = render::TOrxIcon::Builtin(); // "Default": icons "0" … "61"
    render::TOrxIconList& marks = icons->AddEmptyLibrary("Marks");
    for (const char* name : {"A", "9"}) {
        render::TIconFileEntry entry = *icons->LibraryAt(0)->Entry(1);
        entry.Name = name;
        marks.Add(entry);
    }
    s.map.MapView().SetIconSet(icons.get());
    auto note = [](const char* library, const char* icon) {
        map::TORXMapObjectMem o;
        map::TORXMapZametka z;
        z.X = z.Y = 50;
        z.Library = library;
        z.Icon = icon;
        o.SetZametka(z);
        map::ComputeQuad(o, map::TApproxTextMeasurer());
        return o;
    };
    // Object 1 is a note in "default" at icon "7"; object 2 names icon "NOPE", which Marks does
    // not hold.
    s.map.MapView().Map().Objects.push_back(note("default", "7"));
    s.map.MapView().Map().Objects.push_back(note("Marks", "NOPE"));
    s.map.MapView().MapReplaced();
    // The ASSERT inside this lambda returns only from the lambda, so the test body carries on even
    // when LoadObject fails.
    auto pick = [&](int i) {
        ASSERT_TRUE(s.map.MapView().Editor().LoadObject(i));
        s.frame.Refresh(true);
    };
    auto stored = [&](int i) { return *s.map.MapView().Map().Objects[std::size_t(i)].zametka(); };
    auto* nameLib = s.control<QComboBox>("NameLib");
    auto* picker = s.control<mapui::TOrxViewIcon>("ViewIcon");
    picker->resize(31 * 4 + 1, 31 * 4 + 1); // four columns, four rows

    pick(1);
    EXPECT_FALSE(s.control<QWidget>("TabIcon")->isHidden());
    EXPECT_TRUE(s.control<QWidget>("TabImage")->isHidden());
    ASSERT_EQ(nameLib->count(), 2);
    EXPECT_EQ(nameLib->itemText(1), QStringLiteral("Marks"));
    EXPECT_EQ(nameLib->currentIndex(), 0); // the note's library, whatever its letter case
    EXPECT_EQ(picker->NameLib(), "DEFAULT");
    EXPECT_EQ(picker->NomerSelect(), 7);

    // A thumbnail sets library and icon; another library keeps the icon's name.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->CellRect(9).center());
    EXPECT_EQ(stored(1).Library.str(), "DEFAULT");
    EXPECT_EQ(stored(1).Icon.str(), "9");
    nameLib->setCurrentIndex(1);
    EXPECT_EQ(stored(1).Library.str(), "MARKS");
    EXPECT_EQ(stored(1).Icon.str(), "9");
    // In Marks, "9" was added second, so it is selected at index 1.
    EXPECT_EQ(picker->NomerSelect(), 1);
    EXPECT_EQ(s.map.MapView().Editor().Journal().Entries().size(), 1u); // one entry per pick

    // A note naming an icon its library lacks: nothing is selected, and a change elsewhere
    // leaves its names as they are.
    pick(2);
    EXPECT_EQ(picker->NomerSelect(), -1);
    s.control<QSpinBox>("Ploskost1")->setValue(5);
    // The library keeps its original case, "Marks", rather than the upper-cased form, which shows
    // that the Ploskost1 change did not rewrite the note's names.
    EXPECT_EQ(stored(2).Library.str(), "Marks");
    EXPECT_EQ(stored(2).Icon.str(), "NOPE");

    pick(0); // not a note: no icon page
    EXPECT_TRUE(s.control<QWidget>("TabIcon")->isHidden());
}

} // namespace
} // namespace kalvor::test
