// SPDX-License-Identifier: MIT
// The map's spatial grid side by side with a Boost.Geometry R-tree (R*-tree, bulk loaded)
// over the same object boxes of the generated city:
//   - index build;
//   - point hit test: candidates and the exact test, choosing the topmost object as a click
//     does (both sides run the same exact test, and their picks are compared);
//   - window query of a 1920 × 1080 view: the distinct objects whose box meets the window,
//     in list order (what the renderer consumes);
// each at three scales, for the default cell size and a finer one. Prints our time, the
// R-tree's and the ratio (ours / R-tree; below 1 means the grid is faster).
//   kalvor_mapindex_bench [--preset large|demo] [--cell N ...] [--reps N] [--clicks N]
#include "City.h"
#include "city/MapObjects.h"
#include "mapengine/geometry/MapLookup.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace kalvor;
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using BPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using Value = std::pair<BBox, int>;
using RTree = bgi::rtree<Value, bgi::rstar<16>>;

// Runs per figure, raised by --reps and kept at 1 or more; timeNs takes the median over this many
// runs of the timed body.
int kReps = 5;
// Click count, read by prepare when it generates the points, so --clicks has to be parsed before
// prepare runs.
int kClicks = 20000;
// At scale s a window 1920 pixels wide covers 1920 * 100 / s world units, so 25 gives 7680 units
// and 400 gives 480.
const double kScales[] = {25, 100, 400};

// Median over kReps runs of fn(), in nanoseconds per operation.
template <class Fn> double timeNs(std::size_t operations, Fn&& fn) {
    // Each sample is one whole run divided by the operation count, so every figure is per click or
    // per window, not per loop.
    std::vector<double> runs;
    for (int r = 0; r < kReps; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        const auto t1 = std::chrono::steady_clock::now();
        runs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() /
                       static_cast<double>(operations));
    }
    // Index size / 2 of the sorted samples is the median; for an even count it is the upper
    // middle, e.g. index 2 of 4 runs.
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Picks the unit by size: 2 500 000 ns prints as 2.50 ms, 2500 as 2.50 us, and anything below 1000
// as whole nanoseconds.
std::string human(double ns) {
    char b[32];
    if (ns >= 1e6)
        std::snprintf(b, sizeof b, "%8.2f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::snprintf(b, sizeof b, "%8.2f us", ns / 1e3);
    else
        std::snprintf(b, sizeof b, "%8.0f ns", ns);
    return b;
}

// The note column carries the agreement check made in run, so a fast figure can be read against
// whether both sides returned the same objects.
void row(const std::string& what, double ours, double rtree, const std::string& note = {}) {
    std::printf("%-34s %s %s   %6.2f  %s\n", what.c_str(), human(ours).c_str(),
                human(rtree).c_str(), ours / rtree, note.c_str());
}

// prepare fills one city with its boxes, clicks and window origins once; run is then called once
// per cell size and reuses them all.
struct Bench {
    map::TMapData data;
    map::TViewGeometry view;
    map::tOrxMapOptions options;
    // Pairs of each object's quad bounds and its position in data.Objects, the input the tree is
    // bulk loaded from.
    std::vector<Value> boxes;
    // Largest object height and pen width in the city, which run folds into the R-tree's search
    // margin so it reaches every object the exact test could accept.
    float maxHeight = 0, maxPen = 0;
    std::vector<map::TMapPoint> clicks;
    std::vector<map::TMapPoint> windowOrigins; // top-left corners; the size goes with the scale
    // Results of the timed calls are added here and printed as the checksum, so the timed work has
    // an observable effect.
    std::uint64_t sink = 0;

    void prepare(edition::Preset preset) {
        // A fixed seed builds the same city on every run, so figures from different runs compare.
        const edition::City city = edition::buildCity(preset, 20261214);
        edition::fillMapData(city, data);
        view.SetControlSize(1920, 1080);
        // Boxes are pushed in list order, so entry i holds object i; the plain window query
        // depends on this when it reads boxes[i] for a candidate index.
        for (std::size_t i = 0; i < data.Objects.size(); ++i) {
            const auto& o = data.Objects[i];
            const map::TWorldRect b = map::QuadBounds(o);
            boxes.emplace_back(
                BBox(BPoint(static_cast<float>(b.Left), static_cast<float>(b.Top)),
                     BPoint(static_cast<float>(b.Right), static_cast<float>(b.Bottom))),
                static_cast<int>(i));
            maxHeight = std::max(maxHeight, o.Height);
            maxPen = std::max(maxPen, o.Pen.Width);
        }
        // Clicks: half on building centres (where users click), half anywhere in the city.
        std::mt19937 rng(42);
        // Extents are recomputed before they are read, because they bound both the random clicks
        // and the window origins.
        data.RecomputeExtents();
        const auto& e = data.Extents();
        // Origins cover the whole city, so windows near the right or bottom edge reach past it.
        std::uniform_real_distribution<float> rx(e.Left, e.Right), ry(e.Top, e.Bottom);
        std::vector<int> buildings;
        for (std::size_t i = 0; i < data.Objects.size(); ++i)
            if (data.Objects[i].Class == 1) buildings.push_back(static_cast<int>(i));
        // When there are no buildings, size() - 1 wraps around, but this distribution is never
        // sampled then, because the loop checks empty() first.
        std::uniform_int_distribution<std::size_t> pick(0, buildings.size() - 1);
        for (int k = 0; k < kClicks; ++k) {
            // Even k takes a building centre and odd k a uniform point; with no buildings every
            // click is uniform.
            if (k % 2 == 0 && !buildings.empty()) {
                const map::TWorldRect b =
                    map::QuadBounds(data.Objects[static_cast<std::size_t>(buildings[pick(rng)])]);
                // Centre of the quad's bounds: bounds 100..140 by 200..260 give the point (120,
                // 230).
                clicks.push_back({static_cast<float>((b.Left + b.Right) / 2),
                                  static_cast<float>((b.Top + b.Bottom) / 2)});
            } else {
                clicks.push_back({rx(rng), ry(rng)});
            }
        }
        // The 500 origins come from the same generator after the clicks, so they are fixed by the
        // seed too.
        for (int k = 0; k < 500; ++k)
            windowOrigins.push_back({rx(rng), ry(rng)});
    }

    // The R-tree side of a click: the same exact test and the same choice (highest plane,
    // then highest list index) over the boxes near the point.
    int rtreePick(const RTree& tree, const map::THitContext& c, map::TMapPoint p, float margin,
                  std::vector<Value>& found) const {
        // found is reused across calls and cleared, so only this point's candidates are examined.
        found.clear();
        // If the margin fell short of the exact test's reach, objects the grid finds would be
        // missed here and the picks would differ.
        tree.query(
            bgi::intersects(BBox({p.X - margin, p.Y - margin}, {p.X + margin, p.Y + margin})),
            std::back_inserter(found));
        // -1 stands for no hit, the value compared against FindObjectAt's result.
        int best = -1;
        for (const Value& v : found) {
            const auto& o = data.Objects[static_cast<std::size_t>(v.second)];
            // Notes are skipped below MinScaleIcon, so both sides apply the same visibility rule
            // before the exact test.
            if (o.ObjType == map::cZametka && c.Scale < options.MinScaleIcon) continue;
            if (!map::HitsObject(p.X, p.Y, o, c)) continue;
            // Candidates arrive in no useful order, so the winner is chosen explicitly: plane 2 at
            // index 5 beats plane 1 at index 9, and of two objects on plane 1, index 9 beats index
            // 5.
            if (best < 0) {
                best = v.second;
                continue;
            }
            const auto& b = data.Objects[static_cast<std::size_t>(best)];
            if (o.Plane > b.Plane || (o.Plane == b.Plane && v.second > best)) best = v.second;
        }
        return best;
    }

    void run(int cellSize) {
        std::printf("\n-- cell size %d world units --\n", cellSize);
        std::printf("%-34s %11s %11s   %6s\n", "", "grid", "R-tree", "ratio");
        map::TMapLookup lookup(data, view, options);
        // A cell size the lookup rejects skips this block after its header, with no rows.
        if (!lookup.SetIndexSize(cellSize)) return;

        // Turning the index off and on rebuilds the grid at the cell size just set; each run
        // counts as one operation.
        const double buildOurs = timeNs(1, [&] {
            lookup.SetUseIndex(false);
            lookup.SetUseIndex(true);
        });
        RTree tree;
        // The range constructor bulk loads the tree from all boxes at once rather than inserting
        // them one by one.
        const double buildRtree = timeNs(1, [&] { tree = RTree(boxes.begin(), boxes.end()); });
        row("index build (" + std::to_string(boxes.size()) + " boxes)", buildOurs, buildRtree);

        std::vector<Value> found;
        for (double scale : kScales) {
            view.SetScale(scale);
            // The margin converts pixel sizes to world units as pixels * 100 / scale, so its
            // 32-pixel floor gives a half-side of 64 units at scale 25 and 4 at scale 400.
            map::THitContext c;
            c.Scale = scale;
            c.Options = &options;
            c.Pickable = &data.PickableSet;
            // Everything the exact test accepts lies within this margin of an object's box.
            const float margin = std::max<float>(
                maxHeight + static_cast<float>(options.ZoneFindLine * 100.0 / scale + maxPen) / 2 +
                    1,
                static_cast<float>(32 * 100.0 / scale / 2));
            // The untimed pass compares every click first, so a speed figure is never shown
            // without its agreement count.
            int mismatches = 0;
            for (const auto& p : clicks)
                if (lookup.FindObjectAt(p.X, p.Y) != rtreePick(tree, c, p, margin, found))
                    ++mismatches;
            // Adding index + 1 makes a miss (-1) contribute zero.
            const double ours = timeNs(clicks.size(), [&] {
                for (const auto& p : clicks)
                    sink += static_cast<std::uint64_t>(lookup.FindObjectAt(p.X, p.Y) + 1);
            });
            const double theirs = timeNs(clicks.size(), [&] {
                for (const auto& p : clicks)
                    sink += static_cast<std::uint64_t>(rtreePick(tree, c, p, margin, found) + 1);
            });
            char what[64];
            std::snprintf(what, sizeof what, "point hit test, scale %g", scale);
            row(what, ours, theirs,
                mismatches ? std::to_string(mismatches) + " DIFFERENT PICKS" : "same picks");
        }

        std::vector<int> ourList, theirList;
        for (double scale : kScales) {
            // At scale 100 the window is 1920 × 1080 world units; at scale 400 it is 480 × 270.
            const float w = static_cast<float>(1920 * 100.0 / scale),
                        h = static_cast<float>(1080 * 100.0 / scale);
            auto ourWindow = [&](const map::TMapPoint& o) {
                lookup.Index().QueryIntersecting(o.X, o.Y, o.X + w, o.Y + h, ourList);
            };
            // The plain query: every entry of the cells around the window, sorted with repeats,
            // walked skipping repeats and tested against each box.
            auto ourPlainWindow = [&](const map::TMapPoint& o) {
                ourList.clear();
                auto& index = lookup.Index();
                index.Query(o.X, o.Y, o.X + w, o.Y + h);
                index.ForEachCandidate([&](std::int32_t i) {
                    const BBox& b = boxes[static_cast<std::size_t>(i)].first;
                    // Closed bounds on both axes, so a box that only touches the window's edge
                    // counts, as it does under the R-tree's intersects.
                    if (b.max_corner().get<0>() >= o.X && b.min_corner().get<0>() <= o.X + w &&
                        b.max_corner().get<1>() >= o.Y && b.min_corner().get<1>() <= o.Y + h)
                        ourList.push_back(i);
                });
            };
            // The R-tree's output order is unspecified, so its ids are sorted into list order
            // before the lists are compared.
            auto theirWindow = [&](const map::TMapPoint& o) {
                found.clear();
                tree.query(bgi::intersects(BBox({o.X, o.Y}, {o.X + w, o.Y + h})),
                           std::back_inserter(found));
                theirList.clear();
                for (const Value& v : found)
                    theirList.push_back(v.second);
                std::sort(theirList.begin(), theirList.end()); // list order, as drawing needs
            };
            // Each origin can add two mismatches, one for each grid variant.
            int mismatches = 0;
            std::size_t total = 0;
            for (const auto& o : windowOrigins) {
                theirWindow(o);
                ourWindow(o);
                // The object count is taken from the first grid query, before ourPlainWindow
                // overwrites ourList.
                total += ourList.size();
                if (ourList != theirList) ++mismatches;
                ourPlainWindow(o);
                if (ourList != theirList) ++mismatches;
            }
            // Timed order: plain query, the index's own query, then the R-tree; each run adds the
            // list sizes to sink.
            const double plain = timeNs(windowOrigins.size(), [&] {
                for (const auto& o : windowOrigins)
                    ourPlainWindow(o), sink += ourList.size();
            });
            const double ours = timeNs(windowOrigins.size(), [&] {
                for (const auto& o : windowOrigins)
                    ourWindow(o), sink += ourList.size();
            });
            const double theirs = timeNs(windowOrigins.size(), [&] {
                for (const auto& o : windowOrigins)
                    theirWindow(o), sink += theirList.size();
            });
            char what[64];
            std::snprintf(what, sizeof what, "window 1920x1080, scale %g", scale);
            row(what, ours, theirs,
                (mismatches ? std::to_string(mismatches) + " DIFFERENT RESULTS"
                            : std::string("same results")) +
                    ", ~" + std::to_string(total / windowOrigins.size()) + " objects");
            std::snprintf(what, sizeof what, "  (plain sorted Query, scale %g)", scale);
            // The plain variant is set against the same R-tree time, so both grid queries share
            // one reference.
            row(what, plain, theirs);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    edition::Preset preset = edition::Preset::Large;
    std::vector<int> cells;
    // Arguments are read as flag and value pairs and stopping at argc - 1 keeps argv[i + 1] valid;
    // unknown flags are ignored, and --preset with any value but demo keeps Large.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--preset") == 0 && std::strcmp(argv[i + 1], "demo") == 0)
            preset = edition::Preset::Demo;
        if (std::strcmp(argv[i], "--cell") == 0) cells.push_back(std::atoi(argv[i + 1]));
        // A value that is not a number parses as 0, which the clamp turns into 1.
        if (std::strcmp(argv[i], "--reps") == 0) kReps = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--clicks") == 0) kClicks = std::max(1, std::atoi(argv[i + 1]));
    }
    // With no --cell given, the default and finer cell sizes are 1000 and 200.
    if (cells.empty()) cells = {1000, 200};
    Bench bench;
    // prepare comes after parsing because it reads kClicks.
    bench.prepare(preset);
    std::printf(
        "city: %zu top-level objects; %zu clicks; %zu windows; median of %d runs per figure\n",
        bench.data.Objects.size(), bench.clicks.size(), bench.windowOrigins.size(), kReps);
    for (int cell : cells)
        bench.run(cell);
    std::printf("\n(checksum %llu)\n", static_cast<unsigned long long>(bench.sink));
    return 0;
}
