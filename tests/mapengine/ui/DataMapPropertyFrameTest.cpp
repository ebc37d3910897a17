// SPDX-License-Identifier: MIT
// The property frame with QTest: which controls are usable, what it shows, and that a control
// change reaches the object on the map.
#include "mapengine/ui/DataMapPropertyFrame.h"
#include "mapengine/model/Quad.h"
#include "mapengine/ui/DataMap.h"

#include "Cp1251Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

struct FrameScene {
    FrameScene() {
        map::TORXMapObjectMem o;
        o.SetPoints(map::cPolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
        o.Pen.Flags = 3; // square ends and the border flag
        map::ComputeQuad(o, map::TApproxTextMeasurer());
        map.MapView().Map().Objects.push_back(o);
        map.MapView().MapReplaced();
        map.MapView().Resize(300, 200);
        frame.Link(&map);
        map.MapView().Editor().LoadObject(0);
        frame.Refresh(true);
    }
    template <class W> W* control(const char* name) {
        return frame.findChild<W*>(QString::fromLatin1(name));
    }
    mapui::TDataMap map;
    mapui::TDataMapPropertyFrame frame;
};

TEST(DataMapPropertyFrame, WithoutEditingOnlyLockedIsEnabled) {
    FrameScene s;
    EXPECT_TRUE(s.control<QSpinBox>("Ploskost1")->isEnabled());
    s.map.MapView().Options().mpEdit = false;
    s.frame.Refresh();
    int enabled = 0;
    for (QWidget* w : s.frame.findChildren<QWidget*>())
        if (w->isEnabledTo(&s.frame) && !w->inherits("QGroupBox") &&
            w->objectName() != QStringLiteral("Locked") && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QStringLiteral("qt_")))
            ++enabled;
    EXPECT_EQ(enabled, 0);
    EXPECT_TRUE(s.control<QCheckBox>("Locked")->isEnabled());
}

TEST(DataMapPropertyFrame, ShowsSquareEndsWithTheBorderAndAppliesChangesAtOnce) {
    FrameScene s;
    EXPECT_EQ(s.control<QComboBox>("PenCaps")->currentText(), QStringLiteral("Square"));
    EXPECT_TRUE(s.control<QCheckBox>("Border")->isChecked());
    EXPECT_EQ(s.control<QLineEdit>("House")->maxLength(), 12);
    s.control<QSpinBox>("Ploskost1")->setValue(-7);
    EXPECT_EQ(s.map.MapView().Map().Objects[0].Plane, -7);
    s.frame.AskColor = [](const QColor&) { return QColor(10, 20, 30); };
    QTest::mouseClick(s.control<QPushButton>("Shape2"), Qt::LeftButton);
    EXPECT_EQ(s.map.MapView().Map().Objects[0].Brush.Color, render::MakeColor(10, 20, 30));
    s.control<QComboBox>("PenCaps")->setCurrentIndex(1); // "Standart"
    EXPECT_EQ(s.map.MapView().Map().Objects[0].Pen.Flags, 2u);
    EXPECT_EQ(s.map.MapView().Editor().Journal().Entries().size(), 1u);
}

TEST(DataMapPropertyFrame, FollowsOptionChangesAndLetsTheHostChangeADroppedDownList) {
    FrameScene s;
    s.map.MapView().Options().mpEdit = false;
    s.map.OptionsChanged();
    EXPECT_FALSE(s.control<QSpinBox>("Ploskost1")->isEnabled());

    s.map.MapView().Map().GetOrAddStreetCode(cp("ЛЕНИНА УЛ."));
    auto* street = s.control<QComboBox>("STREET");
    street->setCurrentText(QStringLiteral("МИРА"));
    bool firedActive = true;
    s.frame.OnBeforeLoadStreet = [&](QStringList& names, bool& active) {
        firedActive = active;
        names << QStringLiteral("ТЕСТОВАЯ УЛ.");
    };
    street->showPopup();
    street->hidePopup();
    EXPECT_FALSE(firedActive);
    ASSERT_EQ(street->count(), 2);
    EXPECT_EQ(street->itemText(0), QStringLiteral("ЛЕНИНА УЛ."));
    EXPECT_EQ(street->itemText(1), QStringLiteral("ТЕСТОВАЯ УЛ."));
    EXPECT_EQ(street->currentText(), QStringLiteral("МИРА")); // what was typed stays
}

} // namespace
} // namespace kalvor::test
