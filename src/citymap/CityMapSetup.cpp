// SPDX-License-Identifier: MIT
#include "citymap/CityMapSetup.h"

#include "gazetteer/MapPass.h"
#include "platform/FileLookup.h"

#include <algorithm>

namespace kalvor::citymap {

// These are the fixed options; ApplyMapSettings then overrides View3D, anti-aliasing, mpNumberDom
// and ObjectView with the user's values.
void ApplyMainWindowOptions(map::tOrxMapOptions& o) {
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

void ApplyMapSettings(render::TMapView& view, const TMapSettings& s) {
    map::tOrxMapOptions& o = view.Options();
    o.View3D = s.View3D;
    render::ApplyAntiAliasing(o, s.AntiAliasing);
    o.mpNumberDom = s.ShowNumbers;
    // Out-of-range detail levels go to the nearer bound: 0 becomes 1, and 12 becomes 8.
    o.ObjectView = std::clamp(s.DetailLevel, 1, 8);
    // The view is told once, after all four options are set.
    view.OptionsChanged();
}

TCityMapLoad LoadCityMap(TtrCityMap& map, gazetteer::TGazetteer& gazetteer,
                         const TCityMapSources& sources, const TMapSettings& settings) {
    TCityMapLoad result;
    render::TMapView& view = map.MapView();
    // The side files first, then the map, then the pass that ties stops and areas to it.
    const auto resolve = [](const std::filesystem::path& folder, std::string_view name) {
        return resolveNoCase(folder, name);
    };
    std::vector<std::string> sideProblems;
    // Side-file problems are held back and appended after the map's, so that a failed map file's
    // message stays first in the list.
    for (const auto& e : gazetteer.load(gazetteer::gazetteerPaths(sources.database, resolve)))
        sideProblems.push_back(e.message);

    ApplyMainWindowOptions(view.Options());
    ApplyMapSettings(view, settings);
    const auto file = findNoCase(sources.database, "Data.kdb");
    // The message names the path that resolveNoCase gives, because findNoCase found no file to
    // report.
    if (!file) {
        result.problems.push_back(
            "map file " + resolveNoCase(sources.database, "Data.kdb").string() + " is missing");
    } else if (auto report = view.LoadFile(*file, sources.scrambleKey); !report) {
        result.problems.push_back(report.error().message);
    } else {
        result.mapLoaded = true;
    }
    result.problems.insert(result.problems.end(), sideProblems.begin(), sideProblems.end());
    // Without a map the pass, the gazetteer link and the icons are all skipped; the caller gets
    // the problems gathered so far.
    if (!result.mapLoaded) return result;

    // The saved view's scale is kept within the edition's limits.
    map::TViewGeometry& v = view.View();
    // For example, a saved scale of 500 with MaxScale 400 becomes 400; the scale is set only when
    // clamping changed it.
    const double limited = std::clamp(v.Scale(), settings.MinScale, settings.MaxScale);
    if (limited != v.Scale()) v.SetScale(limited);

    auto pass = gazetteer::applyMapPass(gazetteer, view.Map().Objects);
    for (const auto& e : pass.problems)
        result.problems.push_back(e.message);
    // The gazetteer is attached only after the pass, so from here on map list changes renumber its
    // object lists.
    map.SetGazetteer(&gazetteer);

    render::TOrxIcon& icons = map.Icons();
    // Clearing first keeps a second load from stacking another copy of the marker library.
    icons.Clear();
    const auto markers = findNoCase(sources.programData, "Markers.kimg");
    std::string damage;
    // A missing file is turned into an error of the same Result type, so one check below reports
    // both a missing and an unreadable library.
    auto added =
        markers
            ? icons.AddLibraryFromFile(*markers, &damage)
            : Result<render::TOrxIconList*>(Error{
                  1, "marker icons " + resolveNoCase(sources.programData, "Markers.kimg").string() +
                         " are missing"});
    if (!added)
        result.problems.push_back(added.error().message);
    else if (!damage.empty())
        result.problems.push_back(markers->string() + ": " + damage);
    // The view is handed the set only when it holds a library.
    if (icons.LibraryCount() > 0) view.SetIconSet(&icons);
    // Objects that the pass recoloured would keep their old colours in the back buffer without
    // marking it dirty first.
    if (pass.recoloured > 0) {
        view.Renderer().MarkDirty();
        view.Renderer().FullRedraw();
    }
    return result;
}

} // namespace kalvor::citymap
