// SPDX-License-Identifier: MIT
// The city map's window: the main window's settings reach the map and the wheel.
#include "citymap/ui/CityMap.h"

#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

TEST(CityMapWidget, MainWindowSettingsReachTheMapAndTheWheel) {
    citymapui::TtrCityMap map;
    citymap::TMapSettings s;
    s.AntiAliasing = 2;
    s.View3D = false;
    s.ShowNumbers = false;
    s.ScrollSkip = 12; // beyond the slider: the nearer bound
    s.ScrollInvert = true;
    s.MouseZoom = 1.3;
    s.DetailLevel = 0;
    s.MinScale = 3;
    s.MaxScale = 500;
    // The main window's options are applied before the settings. UseGDIPlus, ObjectView 1 and
    // MinScaleAddress 65 come from them, not from s.
    citymap::ApplyMainWindowOptions(map.MapView().Options());
    map.ApplySettings(s);
    const auto& o = map.MapView().Options();
    EXPECT_TRUE(o.UseGDIPlus);
    EXPECT_EQ(o.AntiAliasing, map::orxSmoothingModeHighQuality);
    EXPECT_FALSE(o.View3D);
    EXPECT_FALSE(o.mpNumberDom);
    EXPECT_EQ(o.ObjectView, 1);
    EXPECT_EQ(o.MinScaleAddress, 65);
    // The requested skip of 12 is held to 8, the nearer end of the slider's range.
    EXPECT_EQ(map.Zoom().Skip, 8);
    EXPECT_TRUE(map.Zoom().Invert);
    EXPECT_EQ(map.Zoom().MinScale, 3);
    EXPECT_EQ(map.Zoom().MaxScale, 500);
    EXPECT_TRUE(map.MapView().Renderer().Adapter().UseGDIPlus());

    gazetteer::TGazetteer gazetteer;
    // Both folders are missing, so no map loads. The first reported problem must name the Data.kdb
    // file.
    const auto missing = map.Load(gazetteer, {"/nonexistent-folder", "/nonexistent-folder", 0}, s);
    EXPECT_FALSE(missing.mapLoaded);
    ASSERT_FALSE(missing.problems.empty());
    EXPECT_NE(missing.problems.front().find("Data.kdb"), std::string::npos);
}

} // namespace
} // namespace kalvor::test
