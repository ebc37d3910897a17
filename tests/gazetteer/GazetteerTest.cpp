// SPDX-License-Identifier: MIT
#include "gazetteer/Gazetteer.h"
#include "TempDir.h"
#include "gazetteer/GazetteerError.h"
#include "gazetteer/NameOrder.h"
#include "gazetteer/TextLines.h"
#include "support/gazetteer/GazetteerFixture.h"

#include <gtest/gtest.h>

namespace kalvor::gazetteer {
namespace {

using test::cp;

// stopList keeps file order, and its objects stay empty until a map pass. The sorted lists are
// separate copies in name order.
TEST(Gazetteer, LoadBuildsEveryProgramWideList) {
    test::TempDir dir;
    TGazetteer g;
    auto problems = g.load(test::writeSmallGazetteer(dir.path()));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(g.stopList().size(), 3u);
    EXPECT_EQ(g.stopList()[2].name, cp("Школа"));
    EXPECT_TRUE(g.stopList()[2].objects.empty()); // filled by the map pass
    EXPECT_EQ(g.sortedStops(), test::cp1251List({"Вокзал", "Рынок", "Школа"}));
    EXPECT_EQ(g.areaList(), test::cp1251List({"Заречинск", "Центральный", "Северный"}));
    EXPECT_EQ(g.sortedAreas(), test::cp1251List({"Заречинск", "Северный", "Центральный"}));
    EXPECT_EQ(g.streetList(), test::cp1251List({"Ленина ул.", "Мира пр-т", "Садовая ул."}));
    EXPECT_EQ(g.routeList(), test::cp1251List({"Автобус № 1", "Трамвай № 2"}));
    EXPECT_EQ(g.stopIndex(cp("РЫНОК")), 1);
    EXPECT_EQ(g.areaIndex(cp("северный")), 2);
    // canonicalStreet returns the street list's spelling for a case-free match, and the input
    // unchanged when there is no match.
    EXPECT_EQ(g.canonicalStreet(cp("МИРА ПР-Т")), cp("Мира пр-т"));
    EXPECT_EQ(g.canonicalStreet(cp("Новая ул.")), cp("Новая ул."));
}

// Load goes on after a file fails: only the missing segments file is reported, and every other
// list is still filled.
TEST(Gazetteer, AnUnreadableFileIsReportedAndTheOthersStillLoad) {
    test::TempDir dir;
    auto paths = test::writeSmallGazetteer(dir.path());
    std::filesystem::remove(paths.segments);
    TGazetteer g;
    auto problems = g.load(paths);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].code, kCannotRead);
    EXPECT_EQ(g.segments().count(), 0);
    EXPECT_EQ(g.routes().count(), 2);
    EXPECT_EQ(g.streetList().size(), 3u);
}

// areaNameOf searches by object ID and returns the name at the matching pair's position; the
// pair's index field plays no part.
TEST(Gazetteer, TheNthAreaObjectNamesTheNthAreaWhateverItsClass) {
    test::TempDir dir;
    TGazetteer g;
    g.load(test::writeSmallGazetteer(dir.path()));
    // Classes 22, 8, 22 alternate in the map; only the order matters.
    g.areaObjects() = {{0, 501}, {1, 502}, {2, 503}};
    EXPECT_EQ(g.areaNameOf(502), cp("Центральный"));
    EXPECT_EQ(g.areaNameOf(503), cp("Северный"));
    EXPECT_EQ(g.areaNameOf(999), "");
    // The fourth pair has no fourth area name, so its ID gives an empty string.
    g.areaObjects().push_back({7, 504}); // more area objects than area names
    EXPECT_EQ(g.areaNameOf(504), "");
}

// Comparison ignores case and puts ё straight after е; "2-я" sorts before the letters.
TEST(NameOrder, AlphabeticalWithoutCaseAndYoAfterYe) {
    StringList names =
        test::cp1251List({"Жукова", "ёлочная", "Елец", "аист", "Берёзовая", "Береговая", "2-я"});
    sortNames(names);
    EXPECT_EQ(names, test::cp1251List(
                         {"2-я", "аист", "Береговая", "Берёзовая", "Елец", "ёлочная", "Жукова"}));
    // In CP1251, capital М has a lower byte than small м, so of two names that match when case is
    // ignored, the capitalised one comes first.
    EXPECT_LT(compareNames(cp("Мира"), cp("мира")), 0); // ties broken by bytes
}

} // namespace
} // namespace kalvor::gazetteer
