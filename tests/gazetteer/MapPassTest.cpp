// SPDX-License-Identifier: MIT
#include "gazetteer/MapPass.h"
#include "TempDir.h"
#include "gazetteer/GazetteerError.h"
#include "support/gazetteer/GazetteerFixture.h"

#include <gtest/gtest.h>

namespace kalvor::gazetteer {
namespace {

using map::TORXMapObjectMem;

// When extraByte0 and stopNumber are both -1, the object has no extension. Otherwise it gets
// kExtraSize bytes with byte 0 set to extraByte0 and the stop number stored little-endian in bytes
// 2 and 3; for example, 65535 gives 0xFF, 0xFF. A -1 next to a set value becomes 0. The distinct
// pen and brush colours let the recolouring test spot objects the pass left alone.
TORXMapObjectMem object(std::int32_t classCode, std::uint32_t id, int extraByte0 = -1,
                        int stopNumber = -1) {
    TORXMapObjectMem o;
    o.ID = id;
    o.Class = classCode;
    o.Pen.Color = 0x123456;
    o.Brush.Color = 0x654321;
    if (extraByte0 >= 0 || stopNumber >= 0) {
        std::vector<std::uint8_t> extra(map::kExtraSize, 0);
        extra[0] = static_cast<std::uint8_t>(std::max(extraByte0, 0));
        extra[2] = static_cast<std::uint8_t>(std::max(stopNumber, 0) & 0xFF);
        extra[3] = static_cast<std::uint8_t>(std::max(stopNumber, 0) >> 8);
        o.SetExtra(std::move(extra));
    }
    return o;
}

class MapPass : public ::testing::Test {
protected:
    test::TempDir dir;
    TGazetteer gazetteer;
    // Every test starts from the small gazetteer loaded without problems. ASSERT inside SetUp
    // stops the test if any were reported.
    void SetUp() override {
        ASSERT_TRUE(gazetteer.load(test::writeSmallGazetteer(dir.path())).empty());
    }
};

TEST_F(MapPass, LinksStopPointsToTheirLinesAndSkipsNumbersPastTheList) {
    map::TOrxMapList objects;
    objects.push_back(object(2, 10, 0, 1)); // Рынок
    objects.push_back(object(2, 11, 0, 3)); // no such line: Stations.kdb has 3
    objects.push_back(object(2, 12));       // no extension: not a numbered stop
    objects.back().ClearExtra();
    objects.push_back(object(2, 13, 0, 1)); // Рынок again
    objects.push_back(object(2, 14, 0, 0)); // Вокзал
    objects.push_back(object(2, 15, 0, 65535));
    auto report = applyMapPass(gazetteer, objects);
    EXPECT_EQ(gazetteer.stopList()[0].objects.values(), std::vector<std::int32_t>{4});
    EXPECT_EQ(gazetteer.stopList()[1].objects.values(), (std::vector<std::int32_t>{0, 3}));
    EXPECT_TRUE(gazetteer.stopList()[2].objects.empty());
    EXPECT_EQ(report.stopObjects, 3);
    EXPECT_EQ(report.stopsSkipped, 2);
    ASSERT_FALSE(report.problems.empty());
    EXPECT_EQ(report.problems[0].code, kStopOutOfList);

    applyMapPass(gazetteer, objects); // a second pass starts afresh
    EXPECT_EQ(gazetteer.stopList()[1].objects.count(), 2);
}

// Classes 8 and 22 count as areas here, but class 3 does not, so the third area object is at map
// position 3. Names go to objects in map order, not grouped by class: IDs 100, 200 and 400 take
// the first, second and third names, and 300 has none.
TEST_F(MapPass, AreaObjectsFollowMapOrderWhenClassesAlternate) {
    map::TOrxMapList objects;
    objects.push_back(object(8, 100));
    objects.push_back(object(22, 200));
    objects.push_back(object(3, 300));
    objects.push_back(object(8, 400));
    applyMapPass(gazetteer, objects);
    ASSERT_EQ(gazetteer.areaObjects().size(), 3u);
    EXPECT_EQ(gazetteer.areaObjects()[2].index, 3);
    EXPECT_EQ(gazetteer.areaNameOf(100), test::cp("Заречинск"));
    EXPECT_EQ(gazetteer.areaNameOf(200), test::cp("Центральный"));
    EXPECT_EQ(gazetteer.areaNameOf(400), test::cp("Северный"));
    EXPECT_EQ(gazetteer.areaNameOf(300), "");
}

// Class 92 gets a new brush and pen, while class 93 gets only a new pen. Class 8 is recoloured by
// the kind in extension byte 0 for kinds 10 and 11 but not 12. Class 22 keeps its colours even
// with kind 10, so four objects change.
TEST_F(MapPass, RecoloursKinds92And93AndMarkedAreas) {
    map::TOrxMapList objects;
    objects.push_back(object(92, 1));
    objects.push_back(object(93, 2));
    objects.push_back(object(8, 3, 10));
    objects.push_back(object(8, 4, 11));
    objects.push_back(object(8, 5, 12));
    objects.push_back(object(22, 6, 10)); // only class 8 is recoloured by its kind
    auto report = applyMapPass(gazetteer, objects);
    struct Expected {
        std::uint32_t brush, pen;
    };
    const Expected expected[] = {{rgb(255, 255, 0), rgb(128, 128, 128)},
                                 {0x654321, rgb(196, 196, 0)},
                                 {rgb(216, 237, 158), rgb(216, 237, 158)},
                                 {rgb(232, 218, 136), rgb(218, 191, 137)},
                                 {0x654321, 0x123456},
                                 {0x654321, 0x123456}};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i].Brush.Color, expected[i].brush) << "object " << i;
        EXPECT_EQ(objects[i].Pen.Color, expected[i].pen) << "object " << i;
    }
    EXPECT_EQ(rgb(255, 255, 0), 0x00FFFFu); // TColor is 0x00BBGGRR
    EXPECT_EQ(report.recoloured, 4);
}

TEST_F(MapPass, DropsSegmentAndRouteIndicesOutsideTheLoadedMap) {
    // Valid segment and route indices are 0 to 9. The route indices 10, 11 and 12 are dropped,
    // which leaves "Трамвай № 2" with nothing, so its lookUp fails. The file is reported once.
    map::TOrxMapList objects(10); // the fixture's indices reach 13
    auto report = applyMapPass(gazetteer, objects);
    ASSERT_EQ(report.problems.size(), 1u); // only Routes.kdb has indices of 10 and more
    EXPECT_EQ(report.problems[0].code, kIndexOutOfMap);
    EXPECT_NE(report.problems[0].message.find("Routes.kdb"), std::string::npos);
    EXPECT_TRUE(gazetteer.routes().lookUp(test::cp("Автобус № 1")));
    EXPECT_EQ(gazetteer.routes().result().values(), (std::vector<std::int32_t>{7, 8, 9}));
    EXPECT_FALSE(gazetteer.routes().lookUp(test::cp("Трамвай № 2"))); // 10, 11, 12 all gone
}

} // namespace
} // namespace kalvor::gazetteer
