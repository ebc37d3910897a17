// SPDX-License-Identifier: MIT
// Where a street crosses the others: the piece intersection in single precision and the
// crossing list of a street over a small map with every kind of meeting.
#include "gazetteer/Crossings.h"

#include "TempDir.h"
#include "gazetteer/SideFileWriter.h"
#include "map/MapFixture.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace kalvor::gazetteer {
namespace {

using map::TMapPoint;
using test::cp;

TEST(PieceIntersection, EndPointsAreTheStoredPointsAndOverlapsGiveAPointOnBoth) {
    struct Row {
        TMapPoint p1, p2, p3, p4;
        std::optional<TMapPoint> expected;
    } rows[] = {
        {{0, 0}, {100, 0}, {20, -10}, {30, 10}, TMapPoint{25, 0}},  // X
        {{0, 0}, {100, 0}, {50, 0}, {50, 50}, TMapPoint{50, 0}},    // T: P3
        {{0, 0}, {100, 0}, {50, 50}, {50, 0}, TMapPoint{50, 0}},    // T: P4
        {{0, 0}, {100, 0}, {100, -5}, {100, 5}, TMapPoint{100, 0}}, // through P2
        {{0, 0}, {100, 0}, {0, 5}, {0, -5}, TMapPoint{0, 0}},       // through P1
        {{0, 0}, {100, 0}, {0, 1}, {100, 1}, std::nullopt},         // parallel
        {{0, 0}, {100, 0}, {101, -5}, {101, 5}, std::nullopt},      // just past the end
        {{0, 0}, {100, 0}, {60, 0}, {150, 0}, TMapPoint{60, 0}},    // overlap: P3 on both
        {{0, 0}, {100, 0}, {150, 0}, {60, 0}, TMapPoint{60, 0}},    // overlap: P4 on both
        {{20, 0}, {40, 0}, {0, 0}, {100, 0}, TMapPoint{20, 0}},     // inside: P1 on both
        {{0, 0}, {100, 0}, {100, 0}, {200, 0}, TMapPoint{100, 0}},  // end to end
        {{0, 0}, {100, 0}, {120, 0}, {200, 0}, std::nullopt},       // collinear apart
        {{0.1f, 0.3f}, {7.7f, 9.1f}, {7.7f, 9.1f}, {3, -4}, TMapPoint{7.7f, 9.1f}}, // a node
    };
    for (const Row& r : rows) {
        const auto x = intersectPieces(r.p1, r.p2, r.p3, r.p4);
        SCOPED_TRACE(::testing::Message()
                     << r.p3.X << "," << r.p3.Y << " " << r.p4.X << "," << r.p4.Y);
        ASSERT_EQ(x.has_value(), r.expected.has_value());
        if (x) {
            EXPECT_EQ(x->X, r.expected->X); // exactly
            EXPECT_EQ(x->Y, r.expected->Y);
        }
    }
}

// The chosen street "А" runs from (0,0) to (200,0) in two segments meeting at (100,0).
class Crossings : public ::testing::Test {
protected:
    Crossings() {
        auto line = [this](std::vector<TMapPoint> points) {
            const map::TORXMapObjectMem& o = m.street("x", std::move(points));
            return static_cast<std::int32_t>(&o - m.data().Objects.data());
        };
        std::vector<NamedIndices> streets{
            {cp("А"), {line({{0, 0}, {100, 0}}), line({{100, 0}, {200, 0}})}},
            {cp("Б"), {line({{50, 0}, {50, 50}})}},              // T junction
            {cp("В"), {line({{20, -10}, {30, 10}})}},            // X crossing
            {cp("Г"), {line({{60, -10}, {70, 10}, {80, -10}})}}, // crosses twice
            {cp("Д"), {line({{100, -10}, {100, 10}})}},          // through the node
            {cp("Е"), {line({{90, -10}, {110, 10}})}},           // the same node
            {cp("Ж"), {line({{150, -10}, {150, 0}}), line({{150, 0}, {150, 10}})}}, // 2 → 1
            {cp("З"), {}},                                                          // no segments
            {cp("И"), {line({{180, 0}, {250, 0}})}},                                // collinear
            {cp("К"), {line({{0, 60}, {200, 60}})}},                                // never meets
        };
        EXPECT_TRUE(writeIntListFile(dir / "Segments.kdb", streets));
        gazetteer.load(gazetteerPaths(dir.path()));
    }
    std::vector<std::string> listed(std::string_view street, CrossingScan scan) {
        std::vector<std::string> out;
        for (const TCrossing& c : crossingsOf(gazetteer, m.data().Objects, cp(street), scan))
            out.push_back(cp1251::toUtf8(c.street) + " " + std::to_string(int(c.point.X)) + "," +
                          std::to_string(int(c.point.Y)));
        return out;
    }
    test::TempDir dir;
    test::MapFixture m;
    TGazetteer gazetteer;
};

TEST_F(Crossings, EveryStreetMeetingTheChosenOneOncePerPointInTheSearchOrder) {
    const std::vector<std::string> expected{"Б 50,0",  "В 25,0",  "Г 65,0",  "Г 75,0",
                                            "Д 100,0", "Е 100,0", "Ж 150,0", "И 180,0"};
    EXPECT_EQ(listed("а", CrossingScan::Exhaustive), expected); // never "А" itself
    EXPECT_EQ(listed("а", CrossingScan::QuadFilter), expected);
    EXPECT_EQ(listed("Б", CrossingScan::QuadFilter), std::vector<std::string>{"А 50,0"});
    EXPECT_TRUE(listed("З", CrossingScan::QuadFilter).empty());
    EXPECT_TRUE(listed("Нет такой", CrossingScan::Exhaustive).empty());
}

TEST_F(Crossings, AShapeIsReadFromTheListAndOutOfRangeIndicesAreSkipped) {
    test::TempDir other;
    ASSERT_TRUE(writeIntListFile(other / "Segments.kdb",
                                 {{cp("А"), {0, 999}}, {cp("Б"), {-1, 2}}, {cp("В"), {3}}}));
    gazetteer.load(gazetteerPaths(other.path()));
    EXPECT_EQ(listed("А", CrossingScan::Exhaustive),
              (std::vector<std::string>{"Б 50,0", "В 25,0"}));
}

} // namespace
} // namespace kalvor::gazetteer
