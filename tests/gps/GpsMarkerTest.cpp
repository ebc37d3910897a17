// SPDX-License-Identifier: MIT
// The position marker followed by its object ID while other objects come and go, and the
// user's current object kept through every placement.
#include "GpsTestWorld.h"

#include "gps/GpsMarker.h"

#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

// Index of the first class-1 object in the test world, or -1 when there is none.
int buildingOf(GpsCity& w) {
    for (std::size_t i = 0; i < w.objects().size(); ++i)
        if (w.objects()[i].Class == 1) return int(i);
    return -1;
}

// The note part of the object at index i, or null for a negative index such as a marker that is
// not shown.
const map::TORXMapZametka* noteAt(GpsCity& w, int i) {
    return i < 0 ? nullptr : w.objects()[std::size_t(i)].zametka();
}

TEST(GpsMarker, StaysRightWhileAHundredLightsComeAndGoBetweenFixes) {
    GpsCity w;
    gps::TGpsMarker marker(w.city);
    const int building = buildingOf(w);
    ASSERT_GE(building, 0);
    // Lights are added with the building's index, so they enter the object list ahead of the
    // marker and shift its position.
    auto& lights = w.city.OtherLights();
    for (int fix = 0; fix < 4; ++fix) {
        lights.BeginUpdate();
        for (int k = 0; k < 100; ++k)
            lights.AddAddressLight("x", "12", "0", "Default", std::to_string(k), 30, 0, building);
        lights.EndUpdate();
        marker.ShowAt(10.0f * float(fix), 5);
        // On odd fixes the lights are cleared after the placement, so the marker's index drops by
        // 100 while the marker keeps its object ID.
        if (fix % 2 == 1) lights.Clear(); // lights added before the marker leave: it moves down
        const int i = marker.Index();
        ASSERT_GE(i, 0) << fix;
        // Index() must find the marker again by its ID, not by a stored position.
        EXPECT_EQ(w.objects()[std::size_t(i)].ID, marker.ObjectId());
        EXPECT_EQ(noteAt(w, i)->X, 10.0f * float(fix));
    }
    int markers = 0;
    for (const auto& o : w.objects())
        markers += o.Class == gps::kGpsMarkerClass;
    EXPECT_EQ(markers, 1); // moved every time, never made anew
}

TEST(GpsMarker, AMarkerDeletedByOthersIsMadeAgain) {
    GpsCity w;
    gps::TGpsMarker marker(w.city);
    marker.ShowAt(1, 2);
    // The marker is deleted behind its back; Index() notices this and reports -1.
    w.view.Editor().DeleteObject(marker.Index(), false);
    EXPECT_EQ(marker.Index(), -1);
    marker.ShowAt(3, 4);
    ASSERT_GE(marker.Index(), 0);
    EXPECT_EQ(noteAt(w, marker.Index())->X, 3.0f);
}

TEST(GpsMarker, PlacingMovingAndRemovingKeepTheUsersCurrentObject) {
    GpsCity w;
    gps::TGpsMarker marker(w.city);
    map::TMapEditor& editor = w.view.Editor();
    const int building = buildingOf(w);
    ASSERT_TRUE(editor.LoadObject(building));
    // A change in the editor buffer that has not been posted; placing and removing the marker must
    // keep it as well as the current index.
    editor.Buffer().Plane = 7; // an unposted change of the user's
    marker.ShowAt(1, 2);
    marker.ShowAt(5, 6);
    EXPECT_EQ(editor.CurrentIndex(), building);
    EXPECT_TRUE(editor.Active());
    EXPECT_EQ(editor.Buffer().Plane, 7);
    EXPECT_EQ(editor.Buffer().ID, w.objects()[std::size_t(building)].ID);
    marker.Remove();
    EXPECT_EQ(editor.CurrentIndex(), building);
    EXPECT_EQ(editor.Buffer().Plane, 7);
    EXPECT_EQ(marker.Index(), -1);
}

TEST(GpsMarker, AReplacedListDropsTheMarkerAndTheNextFixMakesOne) {
    GpsCity w;
    gps::TGpsMarker marker(w.city);
    marker.ShowAt(1, 2);
    MapFixture fresh = oneBuildingOneStreet();
    // The whole map is replaced and both the view and the editor are told, so the marker's old
    // object no longer exists.
    w.view.Map() = fresh.data();
    w.view.MapReplaced();
    w.view.Editor().ListReplaced();
    EXPECT_EQ(marker.Index(), -1);
    marker.ShowAt(7, 8);
    EXPECT_EQ(noteAt(w, marker.Index())->X, 7.0f);
}

} // namespace
} // namespace kalvor::test
