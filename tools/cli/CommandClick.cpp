// SPDX-License-Identifier: MIT
// kalvor-cli click: what a click on the map at a world point does, through the same code as
// the map window (citymap::TMapClick): the objects hit, the one chosen by class rank, the
// branch taken, the balloon and the organisation list.
//   click --x X --y Y [--scale S] [--rubric NAME] [--json] [--edition DIR]
// The view is centred on the point at scale S (default 100), which sets the line tolerance.
// --rubric runs the exact rubric search first, which puts the rubric's markers on the map.
// --json prints {"candidates", "chosen": {"index", "id", "class"}, "branch", "balloon":
// {"title", "icon", "lines"}, "search": {"title", "statement", "count", "rows": [{"id",
// "name"}]}} with null where there is none. Texts are UTF-8.
#include "CityView.h"
#include "CommandRegistry.h"

#include "app/EditionInfo.h"
#include "citymap/CityMapSetup.h"
#include "citymap/MapClick.h"
#include "directory/OrgSearch.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <iostream>
#include <sstream>

namespace kalvor::cli {
namespace {

int fail(const std::string& message) {
    std::cerr << "click: " << message << "\n";
    return 2;
}

std::string u8(const std::string& cp) {
    return cp1251::toUtf8(cp);
}

std::string balloonJson(const std::optional<gazetteer::TBalloon>& b) {
    if (!b) return "null";
    std::string out = "{\"title\": " + jsonString(u8(b->title)) +
                      ", \"icon\": " + std::to_string(b->icon) + ", \"lines\": [";
    for (std::size_t k = 0; k < b->lines.size(); ++k)
        out += (k ? ", " : "") + jsonString(u8(b->lines[k]));
    return out + "]}";
}

std::string searchJson(const directory::TOrgSearch& search, directory::TDataBase& db) {
    std::string out = "{\"title\": " + jsonString(u8(search.listTitle())) +
                      ", \"statement\": " + jsonString(u8(search.currentStatement())) +
                      ", \"count\": " + std::to_string(search.list().size()) + ", \"rows\": [";
    bool first = true;
    for (const auto& e : search.list()) {
        const auto& row = db.RQuery.rows()[static_cast<std::size_t>(e.row)];
        out += std::string(first ? "" : ", ") + "{\"id\": " + std::to_string(e.contactId) +
               ", \"name\": " + jsonString(u8(row.size() > 1 ? row[1].asText() : "")) + "}";
        first = false;
    }
    return out + "]}";
}

int runClick(const std::vector<std::string>& args) {
    const auto x = parseNumber(optionValue(args, "--x"));
    const auto y = parseNumber(optionValue(args, "--y"));
    const std::string scaleText = optionValue(args, "--scale");
    const auto scale = scaleText.empty() ? std::optional<double>(100) : parseNumber(scaleText);
    const std::string rubric = optionValue(args, "--rubric");
    if (!x || !y) return fail("--x X --y Y (world units) are required");
    if (!scale || *scale <= 0) return fail("--scale must be a positive number");

    auto app = makeGuiApplication();
    // The gazetteer outlives the city map (whose lights leave the map as it goes).
    gazetteer::TGazetteer gazetteer;
    render::TMapView view;
    citymap::TtrCityMap city(view);
    citymap::TMapSettings settings;
    settings.MinScale = editionInfo().minScale;
    settings.MaxScale = editionInfo().maxScale;
    const EditionPaths paths = editionPaths(args);
    if (std::string error = loadEditionMap(city, gazetteer, paths, settings); !error.empty())
        return fail(error);
    citymap::TCityMapLook look(city);
    look.MinScale = settings.MinScale;
    look.MaxScale = settings.MaxScale;
    view.Renderer().SuspendDrawing(); // nothing is drawn: only what a click does counts

    directory::TDataBase db;
    if (auto opened = db.open(resolveNoCase(paths.dataSet, "City.kmap"), {}); !opened)
        return fail("cannot open the directory: " + opened.error().message);
    directory::TOrgSearch search(db, nullptr, &city.Markers());
    if (!rubric.empty()) {
        if (auto s = search.searchByRubric(cp1251::fromUtf8(rubric), directory::MatchMode::Exact);
            !s)
            return fail("the rubric search failed: " + s.error().message);
        view.Renderer().SuspendDrawing(); // the markers' own redraw resumed it
    }
    look.MarkedContacts = [&search] {
        return std::span<const std::int64_t>(search.markedContacts());
    };
    look.CurrentRubric = [&search] { return search.currentRubricId(); };

    view.Resize(1000, 800);
    view.View().SetScale(*scale);
    look.ScaleChanged(); // the edition's range and the line tolerance
    const double s = view.View().Scale();
    view.View().RestoreView(s, static_cast<float>(*x - 1000 * 50.0 / s),
                            static_cast<float>(*y - 800 * 50.0 / s));

    gazetteer::TSelection selection;
    citymap::TMapClick click(city, gazetteer, selection);
    click.Search = &search;
    click.Balloons.buildingPrefix = cp1251::fromUtf8(editionInfo().buildingPrefix);
    map::TMapLookup& lookup = view.Lookup();
    lookup.CollectHits(*x, *y);
    const std::vector<int> candidates = lookup.Candidates();
    search.clearRerunGuard();
    const int runsBefore = search.listRuns();
    const citymap::TClickOutcome out = click.Click(candidates);
    if (!out.SearchError.empty()) std::cerr << "click: search failed: " << out.SearchError << "\n";
    const bool searched = out.Searched && search.listRuns() > runsBefore;

    if (hasFlag(args, "--json")) {
        std::ostringstream json;
        json << "{\"candidates\": [";
        for (std::size_t k = 0; k < candidates.size(); ++k)
            json << (k ? ", " : "") << candidates[k];
        json << "], \"chosen\": ";
        if (out.Chosen >= 0)
            json << "{\"index\": " << out.Chosen
                 << ", \"id\": " << view.Map().Objects[static_cast<std::size_t>(out.Chosen)].ID
                 << ", \"class\": " << out.Class << "}";
        else
            json << "null";
        json << ", \"branch\": "
             << (out.Chosen >= 0 ? jsonString(citymap::BranchName(out.Branch)) : "null")
             << ", \"balloon\": " << balloonJson(out.Balloon)
             << ", \"search\": " << (searched ? searchJson(search, db) : "null") << "}";
        std::cout << json.str() << "\n";
        return 0;
    }
    if (out.Chosen < 0) {
        std::cout << "nothing at " << numberText(*x) << "," << numberText(*y) << "\n";
        return 0;
    }
    std::cout << "object " << out.Chosen << " (class " << out.Class
              << "): " << citymap::BranchName(out.Branch) << "\n";
    if (out.Balloon) {
        std::cout << u8(out.Balloon->title) << "\n";
        for (const auto& line : out.Balloon->lines)
            std::cout << "  " << u8(line) << "\n";
    }
    if (searched) {
        std::cout << u8(search.listTitle()) << ": " << search.list().size() << "\n";
        for (const auto& e : search.list()) {
            const auto& row = db.RQuery.rows()[static_cast<std::size_t>(e.row)];
            std::cout << e.contactId << "\t" << u8(row.size() > 1 ? row[1].asText() : "") << "\n";
        }
    }
    return 0;
}

const bool registered = registerCommand(
    {"click",
     "click --x X --y Y [--scale S] [--rubric NAME] [--json] [--edition DIR]\n"
     "  what a click on the map at a world point does: the object chosen, its balloon and\n"
     "  the organisations listed",
     &runClick});

} // namespace
} // namespace kalvor::cli
