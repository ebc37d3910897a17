// SPDX-License-Identifier: MIT
// The demo edition's map: 100 coded addresses are located and picked back, in process and
// (for a few) through kalvor-cli locate and pick.
#include "app/EditionInfo.h"
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/model/XorStream.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace kalvor::map {
namespace {

// Edition root taken from the KALVOR_DEMO_EDITION definition; the suite loads its data from it and
// passes it to the CLI as --edition.
const std::filesystem::path kEdition = KALVOR_DEMO_EDITION;

class DemoCity : public ::testing::Test {
protected:
    // Loads the data once for the whole suite, and every test reads the same TMapData. The object
    // is created before any check, so it exists even when the file is not found or the stream does
    // not open; it then stays empty and SetUp skips every test.
    static void SetUpTestSuite() {
        data = std::make_unique<TMapData>();
        auto file = findNoCase(kEdition / editionInfo().dataSetFolderName / "Database", "Data.kdb");
        if (!file) return;
        // The data file is read through a stream opened with the edition's own scramble key.
        auto stream = TtrXorStream::Open(*file, TOpenMode::Read, editionInfo().mapScrambleKey);
        if (stream) data->LoadFromStream(*stream, false, 0);
    }
    static void TearDownTestSuite() { data.reset(); }
    void SetUp() override {
        // An empty object list means nothing was loaded, so the test is skipped rather than
        // failed.
        if (data->Objects.empty()) GTEST_SKIP() << "no demo edition in " << kEdition;
    }
    // Every 1/100th building with a house number: (index, street, house) in CP1251.
    static std::vector<std::tuple<int, std::string, std::string>> sampleAddresses() {
        // Indices of class-1 objects that have an address with a non-empty house number, in list
        // order.
        std::vector<int> buildings;
        for (std::size_t i = 0; i < data->Objects.size(); ++i) {
            const auto& o = data->Objects[i];
            if (o.Class == 1 && o.address() && !o.Address->House.empty())
                buildings.push_back(static_cast<int>(i));
        }
        std::vector<std::tuple<int, std::string, std::string>> out;
        // Takes 100 evenly spaced buildings at position k * size / 100. With 250 buildings, k = 0,
        // 1, 2, 3 gives 0, 2, 5, 7. With fewer than 100 buildings, entries repeat, for example 50
        // buildings give 0, 0, 1, 1. With none, the result is empty.
        for (std::size_t k = 0; k < 100 && !buildings.empty(); ++k) {
            const int i = buildings[k * buildings.size() / 100];
            const auto& a = *data->Objects[static_cast<std::size_t>(i)].Address;
            // Street name and house are kept as stored, in CP1251, so they can be passed back to
            // FindByAddress unchanged.
            out.emplace_back(i, data->StreetName(a.StreetCode), a.House.str());
        }
        return out;
    }
    static std::unique_ptr<TMapData> data;
};
// Out-of-class definition of the static shared by SetUpTestSuite, TearDownTestSuite and both
// tests.
std::unique_ptr<TMapData> DemoCity::data;

TEST_F(DemoCity, HundredAddressesAreLocatedAndPickedAtTheirCentre) {
    // An 800 × 600 control gives LocateObjects and ViewCentre a screen to centre on.
    TViewGeometry view;
    view.SetControlSize(800, 600);
    tOrxMapOptions options;
    TMapLookup lookup(*data, view, options);
    lookup.SetUseIndex(true);
    const auto sample = sampleAddresses();
    // The sampling loop always yields 100 entries when any building exists, so this fails only
    // when there are none.
    ASSERT_EQ(sample.size(), 100u);
    for (const auto& [index, street, house] : sample) {
        // Searches class 1 in any town. The object found can be another building with the same
        // address, or a corner whose second address matches, which is why the check accepts either
        // pair.
        const int found = lookup.FindByAddress(1, "", house, street);
        ASSERT_GE(found, 0) << cp1251::toUtf8(street) << ", " << cp1251::toUtf8(house);
        const auto& a = *data->Objects[static_cast<std::size_t>(found)].Address;
        const bool same = (data->StreetName(a.StreetCode) == street && a.House.str() == house) ||
                          (data->StreetName(a.Street2Code) == street && a.House2.str() == house);
        EXPECT_TRUE(same) << "index " << found;

        const std::vector<int> one{found};
        // Moves the view onto the single object found, so the view centre should lie on it.
        view.LocateObjects(data->Objects, one, -1);
        float cx, cy;
        view.ViewCentre(cx, cy);
        const int picked = lookup.FindObjectAt(cx, cy);
        const auto& hits = lookup.Candidates();
        // Whatever wins, the located object must be among the objects under the centre point.
        ASSERT_NE(std::find(hits.begin(), hits.end(), found), hits.end()) << "index " << found;
        // Matches the lookup's ordering: a higher Plane wins, and within a plane the later list
        // index wins.
        if (picked != found) { // only an object drawn above it may win
            const auto& p = data->Objects[static_cast<std::size_t>(picked)];
            const auto& f = data->Objects[static_cast<std::size_t>(found)];
            EXPECT_TRUE(p.Plane > f.Plane || (p.Plane == f.Plane && picked > found))
                << "index " << found;
        }
    }
}

// Runs a shell command and collects its standard output until fread returns 0. Returns an empty
// string when popen fails; the unique_ptr deleter calls pclose.
std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe.get()))
        out.append(buf, n);
    return out;
}

TEST_F(DemoCity, CliLocateAndPickAgree) {
    // The CLI path is quoted for the shell, and each argument below is quoted the same way.
    const std::string cli = std::string("'") + KALVOR_CLI_PATH + "' ";
    const auto sample = sampleAddresses();
    // Every 40th sample, so entries 0, 40 and 80: three CLI round trips.
    for (std::size_t k = 0; k < sample.size(); k += 40) {
        const auto& [index, street, house] = sample[k];
        const std::string located =
            run(cli + "locate --json --street '" + cp1251::toUtf8(street) + "' --house '" +
                cp1251::toUtf8(house) + "' --edition '" + kEdition.string() + "'");
        // The key text "\"index\": " is 9 characters long, so at + 9 is the first digit, and stoi
        // stops at the comma after the number.
        const auto at = located.find("\"index\": ");
        ASSERT_NE(at, std::string::npos) << located;
        const int found = std::stoi(located.substr(at + 9));
        const auto centre = located.find("\"centre\": [");
        ASSERT_NE(centre, std::string::npos);
        // The key text "\"centre\": [" is 11 characters long. x runs up to the first comma, and y
        // starts 2 past it, skipping ", ", up to ']'. For "12.5, 40]", x is "12.5" and y is the 2
        // characters "40".
        const std::string xy = located.substr(centre + 11);
        const std::string x = xy.substr(0, xy.find(',')),
                          y = xy.substr(xy.find(',') + 2, xy.find(']') - xy.find(',') - 2);
        // Picks at the located centre with the view scale set to 800.
        const std::string picked = run(cli + "pick --json --scale 800 --x " + x + " --y " + y +
                                       " --edition '" + kEdition.string() + "'");
        // Passes if the pick output contains an object entry that begins with the located index.
        EXPECT_NE(picked.find("{\"index\": " + std::to_string(found) + ","), std::string::npos)
            << picked;
    }
}

} // namespace
} // namespace kalvor::map
