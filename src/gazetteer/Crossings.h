// SPDX-License-Identifier: MIT
#pragma once
// Where a street crosses other streets, computed from the street segments of the map
// (Segments.kdb gives each street's line objects): every piece between two consecutive
// points of the chosen street against every piece of every other street, in single
// precision, end points included.
//
// A crossing at an end point of either piece is that stored point, so pieces meeting at a
// shared node give bit-identical points; collinear pieces that overlap give an end point
// lying on both. Each distinct (street, point) gives one entry, points compared exactly, so
// two streets through one node of the chosen street are both listed, while two segments of
// one street meeting it at the same point give one entry. The chosen street never crosses
// itself.
//
// Shapes are read from the object list as it is; nothing is loaded into the map's edit
// buffer. Indices outside the list are skipped. Texts CP1251.
#include "gazetteer/Balloon.h"
#include "gazetteer/Gazetteer.h"
#include "gazetteer/LocateMap.h"
#include "mapengine/model/MapObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::gazetteer {

struct TCrossing {
    std::string street; // the crossing street, as the segment storage spells it
    map::TMapPoint point;
    friend bool operator==(const TCrossing&, const TCrossing&) = default;
};

// The point where the pieces P1–P2 and P3–P4 meet, or nothing.
std::optional<map::TMapPoint> intersectPieces(map::TMapPoint p1, map::TMapPoint p2,
                                              map::TMapPoint p3, map::TMapPoint p4);

// The street segment objects' quads, bucketed in a grid over the map once, so that a search
// meets only the objects whose quad's box touches the piece's box. Built from the gazetteer's
// segment storage and the object list; valid while neither changes (build it again after
// the map was turned or its list changed).
class TCrossingFilter {
public:
    TCrossingFilter(const TGazetteer& gazetteer, const map::TOrxMapList& objects);

    // A segment object: its street's position among the storage's keys, its position in the
    // street's list and its object index.
    struct Candidate {
        int street, position, object;
        friend auto operator<=>(const Candidate&, const Candidate&) = default;
    };
    // The objects whose quad's box touches the box (left, top, right, bottom), in the search's
    // order (street, then position), each once.
    void Near(float left, float top, float right, float bottom, std::vector<Candidate>& out) const;

private:
    struct Entry {
        Candidate candidate;
        float left, top, right, bottom;
    };
    std::vector<std::vector<Entry>> cells_;
    float x0_ = 0, y0_ = 0, cell_ = 1;
    int columns_ = 0, rows_ = 0;
};

// Exhaustive: every piece against every piece. QuadFilter: the same scan behind the quads'
// grid (TCrossingFilter, built for the one search): the same list, much sooner.
enum class CrossingScan { Exhaustive, QuadFilter };

// The crossings of `street` (case ignored) in the order found: the chosen street's objects
// and pieces in order, for each the other streets in key order, their objects and pieces in
// order. Empty for a street without segments.
std::vector<TCrossing> crossingsOf(const TGazetteer& gazetteer, const map::TOrxMapList& objects,
                                   std::string_view street,
                                   CrossingScan scan = CrossingScan::QuadFilter);
// The same behind a filter built before (for many searches over one map).
std::vector<TCrossing> crossingsOf(const TGazetteer& gazetteer, const map::TOrxMapList& objects,
                                   std::string_view street, const TCrossingFilter& filter);

// The balloon of a crossing: "Перекресток" (icon 13), the chosen street and the crossing one.
TBalloon crossingBalloon(std::string_view street, const TCrossing& crossing);

// Centres the map on the crossing and shows its balloon there.
void showCrossing(TLocateMap& map, std::string_view street, const TCrossing& crossing);

} // namespace kalvor::gazetteer
