// SPDX-License-Identifier: MIT
// The map logos: the "BANNERS" library, the logo objects put through the edit buffer, the
// records found again from their objects, and where a click leads.
#include "banners/BannerLogos.h"
#include "banners/BannerClick.h"
#include "banners/BannerFile.h"

#include "citymap/CityMap.h"
#include "map/MapFixture.h"
#include "mapengine/render/IconLibraryFile.h"
#include "platform/ShellOpen.h"

#include <gtest/gtest.h>

namespace kalvor::banners {
namespace {

using kalvor::test::MapFixture;

// One street and one building are put on a 400×300 view restored at scale 100 from (0, 0), and a
// city map is laid over it; logos are added after these objects, so the tests count from the size
// found before loading.
struct City {
    City() {
        fx.street("Ленина ул.", {{0, 0}, {200, 0}});
        fx.building("Ленина ул.", "1", {10, 10, 40, 30});
        view.Map() = fx.data();
        view.MapReplaced();
        view.Resize(400, 300);
        view.View().RestoreView(100, 0, 0);
    }
    map::TOrxMapList& objects() { return view.Map().Objects; }
    MapFixture fx;
    render::TMapView view;
    // The city map is declared after the view, so the view is built before it is handed to the
    // city map.
    citymap::TtrCityMap city{view};
};

// The coordinates are the same for every logo; the tests tell the logos apart by name and by
// placement.
TLogoRecord logo(const char* name, bool placed, std::int32_t organisation) {
    TLogoRecord r;
    r.Name = name;
    r.Icon = "LOGO1";
    r.X = 50;
    r.Y = 60;
    r.Placed = placed;
    r.Organisation = organisation;
    r.Object = 1; // whatever the file held: replaced when placed
    return r;
}

// The library holds one entry named LOGO1 with a four-byte picture, enough to be registered and
// found by name.
std::vector<std::uint8_t> library() {
    render::TIconLibraryFile file;
    file.Name = "Whatever";
    file.Entries.push_back({"LOGO1", 0xFFFFFF, true, {'B', 'M', 0, 0}});
    return render::WriteIconLibrary(file);
}

TEST(BannerLogos, PlacedRecordsBecomeLogoObjectsFoundByTheirId) {
    City c;
    const std::size_t before = c.objects().size();
    // Of the three records, only the two placed ones, "a" and "c", should become map objects, so
    // Placed is 2.
    const auto kban = WriteBannerFile(std::vector<TLogoRecord>{
        logo("a", true, 7), logo("b", false, 8), logo("c", true, kNoOrganisation)});
    const auto kimg = library();
    TBannerLogos logos(c.city);
    // The library and the logo file are passed as optional byte spans, followed by an empty list
    // of fragments.
    const auto loaded = logos.LoadBytes(std::span(kimg), std::span(kban), {});
    EXPECT_EQ(loaded.Placed, 2);
    EXPECT_EQ(loaded.Problem, "");
    EXPECT_TRUE(loaded.Redrawn);
    ASSERT_EQ(c.objects().size(), before + 2);
    // The library is registered under kLogoLibrary, with LOGO1 as its first icon.
    EXPECT_EQ(c.city.Icons().IconIndex(kLogoLibrary, "LOGO1"), 0);
    ASSERT_EQ(logos.Records().size(), 3u);

    // The new objects are added after the existing ones, in the order of the placed records.
    for (int k : {0, 1}) {
        const auto& o = c.objects()[before + static_cast<std::size_t>(k)];
        EXPECT_EQ(o.ObjType, map::cZametka);
        EXPECT_EQ(o.Class, kLogoClass);
        EXPECT_EQ(o.Plane, kLogoPlane);
        EXPECT_EQ(o.zametka()->Library.view(), "BANNERS");
        EXPECT_EQ(o.zametka()->Icon.view(), "LOGO1");
        EXPECT_EQ(o.HasExtra, 0); // the record is found by ID, never through the object
    }
    // Looks up a record by object index and returns its name, or "-" when that index holds no
    // logo.
    const auto found = [&](int index) {
        const TLogoRecord* r = logos.FindByObjectIndex(index);
        return r ? r->Name : std::string("-");
    };
    EXPECT_EQ(found(static_cast<int>(before)), "a");
    EXPECT_EQ(found(static_cast<int>(before) + 1), "c");
    EXPECT_EQ(found(0), "-");
    // Placing a record overwrites its Object with the new object's ID, which replaces the value
    // the file held.
    EXPECT_EQ(logos.Records()[0].Object, static_cast<std::int32_t>(c.objects()[before].ID));

    // Turning the map and deleting an object before the logos move them in the list; their
    // IDs stay, and so does an undo copy's.
    c.city.TurnMap(90);
    // After the turn, the logo is still found at the same index.
    EXPECT_EQ(found(static_cast<int>(before)), "a");
    auto& editor = c.view.Editor();
    editor.Journal().Armed = true;
    const int first[] = {0};
    // Undo is recorded for object 0 as deleted before it is removed, so the journal holds a copy
    // of it.
    editor.RecordUndo(first, map::uoDeleted);
    editor.DeleteObject(0, false);
    // Deleting index 0 moves each logo down by one: "a" is now at before−1, and "c" at before.
    EXPECT_EQ(found(static_cast<int>(before) - 1), "a");
    EXPECT_EQ(found(static_cast<int>(before)), "c");
    editor.Journal().Armed = true;
    const int logoIndex[] = {static_cast<int>(before) - 1};
    ASSERT_TRUE(editor.RecordUndo(logoIndex, map::uoChanged));
    // The undo copy of the logo keeps its ID, so FindByObjectId still leads to record "a".
    EXPECT_EQ(logos.FindByObjectId(editor.Journal().Entries().back().Objects[0].ID)->Name, "a");
}

TEST(BannerLogos, MissingOrDamagedFilesPlaceWhatTheyCan) {
    const auto kban =
        WriteBannerFile(std::vector<TLogoRecord>{logo("a", true, 1), logo("b", true, 2)});
    auto cut = kban;
    // Dropping the last 10 bytes leaves the first record whole and the second one cut.
    cut.resize(cut.size() - 10); // the second record is cut
    const auto kimg = library();
    // Each row gives which files exist, the logo bytes, and the expected number placed, whether
    // the map was redrawn, whether a problem was reported and how many icons the library holds.
    struct Row {
        const char* why;
        bool withLibrary, withLogos;
        std::vector<std::uint8_t> logos;
        int placed;
        bool redrawn, problem;
        int icons;
    } rows[] = {
        {"no library file: an empty library and no logos", false, true, kban, 0, true, false, 0},
        {"no logo file", true, false, {}, 0, true, false, 1},
        {"a cut record: the whole ones stay", true, true, cut, 1, false, true, 1},
        {"sound files", true, true, kban, 2, true, false, 1},
    };
    for (const Row& row : rows) {
        City c;
        const std::size_t before = c.objects().size();
        TBannerLogos logos(c.city);
        // A missing file is an empty optional, which differs from an empty span.
        std::optional<std::span<const std::uint8_t>> a, b;
        if (row.withLibrary) a = std::span(kimg);
        if (row.withLogos) b = std::span(row.logos);
        const auto loaded = logos.LoadBytes(a, b, {});
        EXPECT_EQ(loaded.Placed, row.placed) << row.why;
        EXPECT_EQ(c.objects().size(), before + static_cast<std::size_t>(row.placed)) << row.why;
        EXPECT_EQ(loaded.Redrawn, row.redrawn) << row.why;
        EXPECT_EQ(!loaded.Problem.empty(), row.problem) << row.why;
        // Every row ends with a logo library registered, even without a library file, where it
        // holds no icons.
        EXPECT_GE(c.city.Icons().LibraryIndex(kLogoLibrary), 0) << row.why;
        EXPECT_EQ(c.city.Icons().IconCount(kLogoLibrary), row.icons) << row.why;
    }
}

// An organisation comes before an address, and a record with neither leads nowhere.
TEST(BannerClick, ALogoLeadsToItsOrganisationOrItsAddressOrNothing) {
    TLogoRecord r;
    r.Organisation = 5;
    r.Address = "http://a.example";
    EXPECT_EQ(logoClick(r).What, TBannerClick::Kind::Organisation);
    EXPECT_EQ(logoClick(r).Organisation, 5);
    r.Organisation = kNoOrganisation;
    EXPECT_EQ(logoClick(r).What, TBannerClick::Kind::Address);
    EXPECT_EQ(logoClick(r).Address, QStringLiteral("http://a.example"));
    r.Address.clear();
    EXPECT_EQ(logoClick(r).What, TBannerClick::Kind::Nothing);

    // bannerClick takes the organisation as a number where 0 counts as none, while logoClick tests
    // against kNoOrganisation.
    EXPECT_EQ(bannerClick(3, QStringLiteral("http://x.example")).What,
              TBannerClick::Kind::Organisation);
    EXPECT_EQ(bannerClick(0, QStringLiteral("http://x.example")).What, TBannerClick::Kind::Address);
    EXPECT_EQ(bannerClick(0, {}).What, TBannerClick::Kind::Nothing);
}

TEST(BannerClick, OnlyWebAndMailAddressesAreOpened) {
    struct Row {
        const char* address;
        const char* opened; // nullptr: refused
    } rows[] = {
        {"http://shop.example/a?b=1", "http://shop.example/a?b=1"},
        {"https://shop.example", "https://shop.example"},
        {"  www.shop.example ", "http://www.shop.example"},
        {"WWW.Shop.example", "http://www.shop.example"}, // hosts are lower-cased
        {"mailto:sales@shop.example", "mailto:sales@shop.example"},
        {"file:///etc/passwd", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"C:\\Windows\\calc.exe", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://", nullptr},
        {"mailto:", nullptr},
        {"", nullptr},
    };
    std::vector<QString> opened;
    // The handler records each URL instead of opening it, and returns true, so every accepted
    // address counts as opened.
    setShellOpenHandler([&](const QUrl& url) {
        opened.push_back(url.toString());
        return true;
    });
    for (const Row& row : rows) {
        opened.clear();
        const QString address = QString::fromUtf8(row.address);
        // An empty note means the address was opened; a refusal returns refusedAddressNote built
        // from the address exactly as given.
        const QString note = openBannerAddress(address);
        if (row.opened) {
            EXPECT_TRUE(note.isEmpty()) << row.address;
            ASSERT_EQ(opened.size(), 1u) << row.address;
            EXPECT_EQ(opened[0], QString::fromUtf8(row.opened));
        } else {
            EXPECT_TRUE(opened.empty()) << row.address;
            EXPECT_EQ(note, refusedAddressNote(address));
        }
    }
    // Clearing the handler keeps the recording lambda, which captures a local vector, from
    // outliving this test.
    setShellOpenHandler(nullptr);
}

} // namespace
} // namespace kalvor::banners
