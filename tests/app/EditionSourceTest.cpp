// SPDX-License-Identifier: MIT
// Source.ini of a data set and the attribution an edition shows.
#include "app/EditionSource.h"
#include "TempDir.h"
#include "app/EditionInfo.h"

#include <gtest/gtest.h>

using namespace kalvor;

namespace {

// Every field is set so the round trip below checks each one; dropped holds two named counts whose
// order is part of what must survive.
EditionSource osmSource() {
    EditionSource s;
    s.kind = "osm";
    s.file = "volgograd_sovetsky.osm.gz";
    s.date = "2024-06-14";
    s.attribution = "© OpenStreetMap contributors, ODbL";
    s.attributionUrl = "https://www.openstreetmap.org/copyright";
    s.utmZone = 38;
    s.offsetEasting = 458000;
    s.offsetNorthing = 5393000;
    s.dropped = {{"street-piece-short", 13}, {"addressed-building-outline-incomplete", 82}};
    return s;
}

} // namespace

TEST(EditionSource, IsReadBackAsWrittenWithItsDropsInOrder) {
    test::TempDir dir;
    // Writing must produce Source.ini in the directory given; the search below checks the raw
    // bytes rather than the decoded text.
    ASSERT_TRUE(writeEditionSource(dir.path(), osmSource()));
    // The file is CP1251 like every file of a data set: "©" is one byte.
    EXPECT_NE(test::readFile(dir / "Source.ini").find("Attribution=\xA9 OpenStreetMap"),
              std::string::npos);
    // The result is an error or an optional: success holding a value means a file was found and
    // parsed.
    auto read = readEditionSource(dir.path());
    ASSERT_TRUE(read && read->has_value());
    const EditionSource& s = **read;
    const EditionSource w = osmSource();
    EXPECT_EQ(s.kind, w.kind);
    EXPECT_EQ(s.file, w.file);
    EXPECT_EQ(s.date, w.date);
    EXPECT_EQ(s.attribution, w.attribution);
    EXPECT_EQ(s.attributionUrl, w.attributionUrl);
    EXPECT_EQ(s.utmZone, 38);
    EXPECT_EQ(s.offsetEasting, 458000);
    EXPECT_EQ(s.offsetNorthing, 5393000);
    // dropped is compared as a whole sequence, so a reader that sorted or merged the names would
    // fail here.
    EXPECT_EQ(s.dropped, w.dropped);
}

TEST(EditionSource, AbsentIsNoSourceAndAFileWithoutAttributionIsAnError) {
    test::TempDir dir;
    // With no file the read still succeeds but holds no value, which separates "no source" from a
    // broken one.
    auto none = readEditionSource(dir.path());
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());

    // A name differing only in case is still found; lacking Attribution, the file is rejected with
    // code 2.
    dir.write("SOURCE.INI", "[Source]\r\nKind=osm\r\n"); // found without regard to case
    auto bad = readEditionSource(dir.path());
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code, 2);
    // The message names the file as it stands on disk, not as the reader spells it.
    EXPECT_NE(bad.error().message.find("SOURCE.INI"), std::string::npos);
}

TEST(EditionAttribution, NamesTheDataOnlyForAnEditionWithASource) {
    // A null source gives an empty attribution line, while the usage note always comes from the
    // edition info.
    const EditionAttribution demo = editionAttribution(nullptr);
    EXPECT_EQ(demo.line, "");
    EXPECT_EQ(demo.usageNote, editionInfo().usageNote);

    const EditionSource s = osmSource();
    const EditionAttribution osm = editionAttribution(&s);
    // The line is a fixed prefix, the attribution, then the address in parentheses; the usage note
    // does not change with a source.
    EXPECT_EQ(osm.line, "Данные карты и справочника: © OpenStreetMap contributors, ODbL "
                        "(https://www.openstreetmap.org/copyright)");
    EXPECT_EQ(osm.usageNote, editionInfo().usageNote);
}
