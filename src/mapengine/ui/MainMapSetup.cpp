// SPDX-License-Identifier: MIT
#include "mapengine/ui/MainMapSetup.h"

#include "platform/FileLookup.h"

#include <algorithm>
#include <cmath>

namespace kalvor::mapui {

void ApplyMainWindowOptions(map::tOrxMapOptions& o) {
    // These fixed values are for the main window's map. ApplyMapSettings overwrites the fields
    // they share, such as ObjectView, View3D and mpNumberDom.
    o.ObjectView = 4;
    o.View3D = true;
    o.View3DAngle = 90;
    o.MinScale3D = 15;
    o.mpNumberDom = true;
    o.MinScaleAddress = 65;
    o.mpNumberDomSizeFont = 7;
    o.mpNumberDomFill = false;
    o.mpNumberDomBorder = false;
    o.FontSystem = "Arial Cyr";
    o.FontSystem1 = "Arial Cyr";
    o.AntiAliasing = map::orxSmoothingModeNone;
    o.BorderSelectedObject = false;
    o.mpGuideLines = false;
    o.LockScrollOutMap = true;
    o.mpEdit = false;
    o.SystemPopUpMenu = false;
    o.UndoLevels = 0;
    o.ZoneScroll = 20;
    o.DelayScroll = 20;
    o.StepLinza = 40;
    o.CancelAction = map::orxDblClick;
}

void ApplyMapSettings(TDataMap& map, const TMapSettings& s) {
    map::tOrxMapOptions& o = map.MapView().Options();
    o.View3D = s.View3D;
    render::ApplyAntiAliasing(o, s.AntiAliasing);
    o.mpNumberDom = s.ShowNumbers;
    // Detail level and scroll skip are held to 1 to 8, so a stored 0 becomes 1 and 12 becomes 8.
    // The zoom factors and scale limits are taken as given.
    o.ObjectView = std::clamp(s.DetailLevel, 1, 8);
    TWheelZoom& z = map.Zoom();
    z.Skip = std::clamp(s.ScrollSkip, 1, 8);
    z.Factor = s.MouseZoom;
    z.Invert = s.ScrollInvert;
    z.KeyFactor = s.KeyboardZoom;
    z.MinScale = s.MinScale;
    z.MaxScale = s.MaxScale;
    map.OptionsChanged();
}

Status SetUpMainMap(TDataMap& map, const std::filesystem::path& databaseFolder,
                    std::uint8_t scrambleKey, const TMapSettings& settings) {
    // The fixed options go first, so the user's settings win on the fields both set.
    ApplyMainWindowOptions(map.MapView().Options());
    ApplyMapSettings(map, settings);
    // The database file is looked up ignoring case. When it is missing, error code 1 names the
    // path that resolveNoCase builds.
    const auto file = findNoCase(databaseFolder, "Data.kdb");
    if (!file)
        return Error{1, "map file " + resolveNoCase(databaseFolder, "Data.kdb").string() +
                            " is missing"};
    auto report = map.MapView().LoadFile(*file, scrambleKey);
    if (!report) return report.error();
    // The saved view's scale is kept within the edition's limits.
    map::TViewGeometry& v = map.MapView().View();
    const double limited = std::clamp(v.Scale(), settings.MinScale, settings.MaxScale);
    // The scale is changed only when clamping moved it. For example, a saved scale of 5 with
    // limits 10 to 200 becomes 10.
    if (limited != v.Scale()) v.SetScale(limited);
    map.update();
    return Ok{};
}

} // namespace kalvor::mapui
