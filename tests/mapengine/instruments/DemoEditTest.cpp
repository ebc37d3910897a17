// SPDX-License-Identifier: MIT
// kalvor-cli edit on a copy of the demo map, each result read back here: a building dragged
// 40 pixels moves by 40 × 100 / Scale world units, one deleted through the object menu is
// gone, a triangle drawn with the polygon tool has the clicks' points and the next ID and can be
// dragged, every other object is unchanged field by field; bad input writes nothing.
#include "app/EditionInfo.h"
#include "mapengine/model/MapData.h"
#include "mapengine/model/XorStream.h"
#include "platform/FileLookup.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace kalvor::instruments {
namespace {

// A path fixed when the tests are built. Tests skip when no map file is found there.
const std::filesystem::path kEdition = KALVOR_DEMO_EDITION;
constexpr int kWidth = 800, kHeight = 600;
// At scale 200 one pixel is 100 / 200 = 0.5 world units, so a 40 px drag moves 20 units.
constexpr double kScale = 200;

// Runs a command; its exit code and standard output.
int run(const std::string& command, std::string& out) {
    out.clear();
    // Standard error is discarded, so only the command's standard output is collected.
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    const int status = pclose(pipe);
    // Returns −1 if the pipe cannot be opened or the process did not exit normally. Otherwise it
    // returns the exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// If the stream cannot be opened, an empty TMapData is returned. The object counts then differ and
// the test fails instead of crashing on a missing Out.kdb.
std::unique_ptr<map::TMapData> load(const std::filesystem::path& file) {
    auto data = std::make_unique<map::TMapData>();
    auto stream = map::TtrXorStream::Open(file, map::TOpenMode::Read, editionInfo().mapScrambleKey);
    if (stream) data->LoadFromStream(*stream, false, 0);
    return data;
}

class DemoEdit : public ::testing::Test {
protected:
    void SetUp() override {
        // The demo file is copied to In.kdb, so edits never touch the edition itself.
        auto file = findNoCase(kEdition / editionInfo().dataSetFolderName / "Database", "Data.kdb");
        if (!file) GTEST_SKIP() << "no demo edition in " << kEdition;
        in = dir.path() / "In.kdb";
        out = dir.path() / "Out.kdb";
        std::filesystem::copy_file(*file, in);
        original = load(in);
        ASSERT_FALSE(original->Objects.empty());
        // A building whose centre no pickable object above it covers: a press there takes it.
        for (std::size_t i = 0; i < original->Objects.size() && building < 0; ++i) {
            const auto& b = original->Objects[i];
            if (b.Class != 1 || b.ObjType != map::cPolygon) continue;
            // The centre is the midpoint of the opposite Quad corners 0 and 2.
            const float cx = (b.Quad[0].X + b.Quad[2].X) / 2, cy = (b.Quad[0].Y + b.Quad[2].Y) / 2;
            bool alone = true;
            for (std::size_t k = 0; k < original->Objects.size() && alone; ++k) {
                const auto& o = original->Objects[k];
                float left = o.Quad[0].X, right = left, top = o.Quad[0].Y, bottom = top;
                for (const map::TMapPoint& q : o.Quad) {
                    left = std::min(left, q.X), right = std::max(right, q.X);
                    top = std::min(top, q.Y), bottom = std::max(bottom, q.Y);
                }
                // An object counts as above if its plane is higher, or if the plane is equal and
                // it comes later in the list. Only such objects, and only those with a non-zero
                // class, can block the press.
                const bool above = o.Plane > b.Plane || (o.Plane == b.Plane && k > i);
                // The candidate is kept when its centre is more than 10 units outside the bounding
                // box of every object that could block it.
                alone = !above || o.Class == 0 || cx < left - 10 || cx > right + 10 ||
                        cy < top - 10 || cy > bottom + 10;
            }
            if (alone) building = static_cast<int>(i), centreX = cx, centreY = cy;
        }
        ASSERT_GE(building, 0);
    }
    std::string edit(const std::string& events, int& code) {
        std::string output;
        // The view is centred on the chosen building, so a press at the control centre (400, 300)
        // lands on it. Paths are single-quoted for the shell.
        code = run("'" + std::string(KALVOR_CLI_PATH) + "' edit '" + in.string() + "' --out '" +
                       out.string() + "' --json --width " + std::to_string(kWidth) + " --height " +
                       std::to_string(kHeight) + " --scale " + std::to_string(kScale) +
                       " --center " + std::to_string(centreX) + "," + std::to_string(centreY) +
                       " --events '" + events + "'",
                   output);
        return output;
    }
    test::TempDir dir;
    std::filesystem::path in, out;
    std::unique_ptr<map::TMapData> original;
    int building = -1;
    float centreX = 0, centreY = 0;
};

TEST_F(DemoEdit, ADraggedBuildingMovesByTheDragAndNothingElseChanges) {
    int code = 0;
    const std::string json =
        edit("press 400,300; move 420,300; move 440,300; release 440,300", code);
    ASSERT_EQ(code, 0) << json;
    EXPECT_NE(json.find("\"undo\": [0]"), std::string::npos) << json;
    const auto edited = load(out);
    ASSERT_EQ(edited->Objects.size(), original->Objects.size());
    // 40 px × 100 / 200 = 20 world units, applied to X only.
    const double d = 40 * 100 / kScale;
    for (std::size_t i = 0; i < edited->Objects.size(); ++i) {
        const auto& a = original->Objects[i];
        const auto& b = edited->Objects[i];
        // Every object other than the building must compare equal field by field. The building
        // must move by exactly d in X, keep its Y and keep its ID.
        if (static_cast<int>(i) != building) {
            EXPECT_TRUE(a == b) << "object " << i << " changed";
            continue;
        }
        ASSERT_EQ(a.Points.size(), b.Points.size());
        for (std::size_t k = 0; k < a.Points.size(); ++k) {
            EXPECT_NEAR(b.Points[k].X - a.Points[k].X, d, 0.01);
            EXPECT_NEAR(b.Points[k].Y, a.Points[k].Y, 0.01);
        }
        EXPECT_NEAR(b.CentreX - a.CentreX, d, 0.01);
        EXPECT_NEAR(b.CentreY, a.CentreY, 0.01);
        EXPECT_EQ(a.ID, b.ID);
    }
}

TEST_F(DemoEdit, DeleteObjectFromTheMenuRemovesOnlyThatObject) {
    int code = 0;
    // A right press and release on the building opens its menu, and DeleteObject removes it.
    const std::string json = edit("press 400,300,right; release 400,300; menu DeleteObject", code);
    ASSERT_EQ(code, 0) << json;
    const std::uint32_t id = original->Objects[static_cast<std::size_t>(building)].ID;
    EXPECT_NE(json.find("\"deleted\": [" + std::to_string(id) + "]"), std::string::npos) << json;
    const auto edited = load(out);
    ASSERT_EQ(edited->Objects.size() + 1, original->Objects.size());
    auto& kept = original->Objects;
    // Removing the same index from the original list must give exactly the edited list, element by
    // element.
    kept.erase(kept.begin() + building);
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(kept[i] == edited->Objects[i]) << "object " << i << " changed";
}

TEST_F(DemoEdit, ATriangleDrawnWithThePolygonToolHasTheClicksPointsTheNextIdAndCanBeDragged) {
    int code = 0;
    // Drawn, then picked and dragged 40 px to the right by the pick tool.
    const std::string json = edit("tool polygon; press 100,100; release 100,100; press 200,100; "
                                  "release 200,100; press 150,200,right; release 150,200; "
                                  "tool pick; press 150,130; release 150,130; press 150,130; "
                                  "move 170,130; move 190,130; release 190,130",
                                  code);
    ASSERT_EQ(code, 0) << json;
    std::uint32_t next = 0;
    for (const auto& o : original->Objects)
        next = std::max(next, o.ID + 1);
    EXPECT_NE(json.find("\"created\": [" + std::to_string(next) + "]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"undo\": [2, 0]"), std::string::npos) << json;
    const auto edited = load(out);
    ASSERT_EQ(edited->Objects.size(), original->Objects.size() + 1);
    const auto& drawn = edited->Objects.back();
    EXPECT_EQ(drawn.ID, next);
    EXPECT_EQ(drawn.ObjType, map::cPolygon);
    const double unit = 100 / kScale; // world units per pixel
    const int clicks[3][2] = {{100, 100}, {200, 100}, {150, 200}};
    ASSERT_EQ(drawn.Points.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // Expected X = centreX + (click x + 40 − 400) × 0.5. For the first click that is centreX +
        // (100 + 40 − 400) × 0.5 = centreX − 130. The tolerance is one pixel's width in world
        // units.
        EXPECT_NEAR(drawn.Points[k].X, centreX + (clicks[k][0] + 40 - kWidth / 2) * unit, unit)
            << k;
        EXPECT_NEAR(drawn.Points[k].Y, centreY + (clicks[k][1] - kHeight / 2) * unit, unit) << k;
    }
    // The new object is appended, so the original indices still line up with the edited list.
    for (std::size_t i = 0; i < original->Objects.size(); ++i)
        EXPECT_TRUE(original->Objects[i] == edited->Objects[i]) << "object " << i << " changed";
}

TEST_F(DemoEdit, BadInputIsRefusedAndWritesNothing) {
    struct Row {
        const char* events;
        // Each row must exit with code 2, create no Out.kdb, and leave In.kdb with its original
        // object count.
        const char* in; // replaces IN when set ("=OUT": IN given as OUT)
    } rows[] = {
        {"jump 1,2", nullptr},
        {"tool lasso", nullptr},
        {"press 400,300,left", nullptr},
        {"press 400,300,right; menu NoSuchItem", nullptr},
        {"press 400,300; menu DeleteObject", nullptr}, // a left press builds no menu
        {"press 400,300", "=OUT"},
        {"press 400,300", "missing.kdb"},
        {"press 400,300", "Damaged.kdb"}, // cut off after the first objects
    };
    {
        // Damaged.kdb gets only the first 100000 bytes of In.kdb.
        std::ifstream whole(in, std::ios::binary);
        std::string bytes(100000, '\0');
        whole.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir.path() / "Damaged.kdb", std::ios::binary) << bytes;
    }
    for (const Row& row : rows) {
        in = dir.path() / "In.kdb";
        out = dir.path() / "Out.kdb";
        // Removing any old output first means an existing file afterwards can only come from this
        // run.
        std::filesystem::remove(out);
        if (row.in) {
            if (std::string(row.in) == "=OUT")
                out = in;
            else
                in = dir.path() / row.in;
        }
        int code = 0;
        edit(row.events, code);
        EXPECT_EQ(code, 2) << row.events;
        // When IN is given as OUT the file always exists, so only the object-count check below
        // applies to that row.
        if (out != in) EXPECT_FALSE(std::filesystem::exists(out)) << row.events;
        EXPECT_TRUE(load(dir.path() / "In.kdb")->Objects.size() == original->Objects.size());
    }
}

} // namespace
} // namespace kalvor::instruments
