// SPDX-License-Identifier: MIT
// kalvor-cli measure and minimap on the demo edition, checked against what this test works
// out by itself from the map file: the world points of clicks on building centres, their
// lengths with the file's Mashtab, the label; the measured picture against render's; the
// mini-map's frame where the extents put it.
#include "app/EditionInfo.h"
#include "mapengine/model/MapData.h"
#include "mapengine/model/XorStream.h"
#include "platform/FileLookup.h"

#include "TempDir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kalvor::instruments {
namespace {

const std::filesystem::path kEdition = KALVOR_DEMO_EDITION;
constexpr int kWidth = 800, kHeight = 600;
// At scale 100 one pixel is one world unit.
constexpr double kScale = 100;

std::string run(const std::string& command) {
    std::string out;
    // pclose is the deleter, so the pipe is closed on every return. The exit code is ignored, and
    // an empty string comes back if popen fails.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe.get()))
        out.append(buf, n);
    return out;
}

// Every number after "key": in a flat JSON object, up to the next key.
std::vector<double> numbersOf(const std::string& json, const std::string& key) {
    std::vector<double> out;
    auto at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return out;
    // Skips the key, its two quotes and the colon, then reads until the next quote, so only this
    // key's numbers are taken. For example, `"points": [1.5, -2]` gives {1.5, −2}. The result is
    // empty when the key is absent.
    at += key.size() + 3;
    const auto end = json.find('"', at);
    for (std::size_t i = at; i < end && i < json.size();) {
        if (std::isdigit(static_cast<unsigned char>(json[i])) || json[i] == '-') {
            std::size_t used = 0;
            out.push_back(std::stod(json.substr(i), &used));
            i += used;
        } else {
            ++i;
        }
    }
    return out;
}

std::string stringOf(const std::string& json, const std::string& key) {
    auto at = json.find("\"" + key + "\": \"");
    if (at == std::string::npos) return "<none>";
    at += key.size() + 5;
    return json.substr(at, json.find('"', at) - at);
}

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    // The projection is clamped to [0, 1]. A zero-length segment uses t = 0, which gives the
    // distance to a.
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

class DemoMeasure : public ::testing::Test {
protected:
    // The map is loaded once for the whole suite. When the edition is missing, data stays empty
    // and each SetUp skips.
    static void SetUpTestSuite() {
        data = std::make_unique<map::TMapData>();
        auto file = findNoCase(kEdition / editionInfo().dataSetFolderName / "Database", "Data.kdb");
        if (!file) return;
        auto stream =
            map::TtrXorStream::Open(*file, map::TOpenMode::Read, editionInfo().mapScrambleKey);
        if (stream) data->LoadFromStream(*stream, false, 0);
    }
    static void TearDownTestSuite() { data.reset(); }
    void SetUp() override {
        if (data->Objects.empty()) GTEST_SKIP() << "no demo edition in " << kEdition;
    }
    // The centre is the midpoint of the opposite Quad corners 0 and 2.
    static QPointF centreOf(const map::TORXMapObjectMem& o) {
        return {(o.Quad[0].X + o.Quad[2].X) / 2.0, (o.Quad[0].Y + o.Quad[2].Y) / 2.0};
    }
    static std::string cli() { return std::string("'") + KALVOR_CLI_PATH + "' "; }
    static std::unique_ptr<map::TMapData> data;
};
std::unique_ptr<map::TMapData> DemoMeasure::data;

TEST_F(DemoMeasure, ClicksOnBuildingCentresGiveTheirPointsLengthsLabelAndPicture) {
    // A view centred on the first building, and two more buildings well inside it.
    std::vector<const map::TORXMapObjectMem*> buildings;
    for (const auto& o : data->Objects)
        if (o.Class == 1) buildings.push_back(&o);
    ASSERT_FALSE(buildings.empty());
    const QPointF centre = centreOf(*buildings.front());
    // Half the view is 800 × 50 / 100 = 400 units wide and 300 units high, so xWind and yWind are
    // the top-left of a view centred on the first building.
    const double xWind = static_cast<float>(centre.x()) - static_cast<float>(kWidth * 50 / kScale);
    const double yWind = static_cast<float>(centre.y()) - static_cast<float>(kHeight * 50 / kScale);
    std::vector<QPoint> clicks{{kWidth / 2, kHeight / 2}};
    for (const auto* b : buildings) {
        const QPointF c = centreOf(*b);
        // A world point maps to pixel (world − window origin) × scale / 100.
        const QPoint d(static_cast<int>(std::lround((c.x() - xWind) * kScale / 100)),
                       static_cast<int>(std::lround((c.y() - yWind) * kScale / 100)));
        // Buildings closer than 60 px to an edge, or within 80 px (Manhattan distance) of the
        // previous click, are skipped. The loop stops at three clicks.
        if (d.x() < 60 || d.y() < 60 || d.x() > kWidth - 60 || d.y() > kHeight - 60) continue;
        if ((d - clicks.back()).manhattanLength() < 80) continue;
        clicks.push_back(d);
        if (clicks.size() == 3) break;
    }
    ASSERT_EQ(clicks.size(), 3u) << "too few buildings in the view";

    std::string clickText;
    for (const QPoint& c : clicks)
        clickText += std::to_string(c.x()) + "," + std::to_string(c.y()) + " ";
    const test::TempDir dir;
    const std::string measured = (dir.path() / "measure.png").string();
    const std::string rendered = (dir.path() / "render.png").string();
    const std::string view = " --width " + std::to_string(kWidth) + " --height " +
                             std::to_string(kHeight) + " --scale 100 --center " +
                             std::to_string(centre.x()) + "," + std::to_string(centre.y()) +
                             " --edition '" + kEdition.string() + "'";
    const std::string json =
        run(cli() + "measure --json --clicks '" + clickText + "' --out '" + measured + "'" + view);

    // The points are the clicks in world units; the lengths follow from them and Mashtab.
    const std::vector<double> points = numbersOf(json, "points");
    // Three clicks give three x, y pairs, so six numbers.
    ASSERT_EQ(points.size(), 6u) << json;
    std::vector<QPointF> world;
    for (const QPoint& c : clicks)
        world.emplace_back(xWind + c.x() * 100 / kScale, yWind + c.y() * 100 / kScale);
    for (std::size_t i = 0; i < world.size(); ++i) {
        EXPECT_NEAR(points[2 * i], world[i].x(), 0.05) << json;
        EXPECT_NEAR(points[2 * i + 1], world[i].y(), 0.05) << json;
    }
    // Metres per world unit are Mashtab / 1000. dlina covers both segments and lastSegment only
    // the second, each allowed 0.01 plus a relative 1e-5.
    const double metres = data->Header.Mashtab / 1000.0;
    const auto length = [&](QPointF a, QPointF b) {
        return std::hypot(b.x() - a.x(), b.y() - a.y());
    };
    const double last = length(world[1], world[2]) * metres;
    const double whole = (length(world[0], world[1])) * metres + last;
    ASSERT_EQ(numbersOf(json, "dlina").size(), 1u) << json;
    EXPECT_NEAR(numbersOf(json, "dlina")[0], whole, 0.01 + whole * 1e-5);
    EXPECT_NEAR(numbersOf(json, "lastSegment")[0], last, 0.01 + last * 1e-5);
    char number[32];
    std::snprintf(number, sizeof number, "%.1f", numbersOf(json, "lastSegment")[0]);
    std::string expected = std::string("L= ") + number + " m.";
    // "L= " has no dot, so the first '.' is the decimal point of the number. For example, 12.34
    // becomes "L= 12,3 m.".
    expected[expected.find('.')] = ',';
    EXPECT_EQ(stringOf(json, "label"), expected);

    // The picture is render's but near the line and the label (on the last segment's middle).
    run(cli() + "render --out '" + rendered + "'" + view);
    const QImage a(QString::fromStdString(measured)), b(QString::fromStdString(rendered));
    ASSERT_EQ(a.size(), QSize(kWidth, kHeight));
    ASSERT_EQ(b.size(), a.size());
    const QImage ac = a.convertToFormat(QImage::Format_RGB32),
                 bc = b.convertToFormat(QImage::Format_RGB32);
    const QPointF middle = (QPointF(clicks[1]) + QPointF(clicks[2])) / 2;
    int changed = 0, stray = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (ac.pixel(x, y) == bc.pixel(x, y)) continue;
            ++changed;
            const QPointF p(x, y);
            const bool onLine = distanceToSegment(p, clicks[0], clicks[1]) <= 3 ||
                                distanceToSegment(p, clicks[1], clicks[2]) <= 3;
            const QPointF m = p - middle;
            // A changed pixel is allowed within 3 px of either segment or within 80 px of the last
            // segment's middle, where the label sits. Any other changed pixel counts as stray.
            if (!onLine && std::hypot(m.x(), m.y()) > 80) ++stray;
        }
    EXPECT_GT(changed, 100);
    EXPECT_EQ(stray, 0);
}

TEST_F(DemoMeasure, MiniMapFrameSitsWhereTheExtentsPutIt) {
    // The extents are taken over every object's Quad points.
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const auto& o : data->Objects)
        for (const auto& q : o.Quad) {
            left = std::min<double>(left, q.X), right = std::max<double>(right, q.X);
            top = std::min<double>(top, q.Y), bottom = std::max<double>(bottom, q.Y);
        }
    // The requested centre sits a fifth of the extents' width right of their middle.
    const double cx = (left + right) / 2 + (right - left) / 5, cy = (top + bottom) / 2;
    const int pw = 280, ph = 200;
    // The mini-map scale fits the whole extents into 280×200: min(100 × 280 / width, 100 × 200 /
    // height).
    const double s = std::min(100.0 * pw / (right - left), 100.0 * ph / (bottom - top));
    // ox and oy are the world point at the mini-map's top-left when the extents are centred in it.
    const double ox = (left + right) / 2 - pw * 50 / s, oy = (top + bottom) / 2 - ph * 50 / s;
    const double half = 50.0 / 40; // world units per pixel / 2 at scale 40
    // Each frame side is the main view's edge converted to mini-map pixels as (world − origin) × s
    // / 100.
    const double frame[4] = {
        (cx - kWidth * half - ox) * s / 100, (cy - kHeight * half - oy) * s / 100,
        (cx + kWidth * half - ox) * s / 100, (cy + kHeight * half - oy) * s / 100};

    const test::TempDir dir;
    const std::string out = (dir.path() / "mini.png").string();
    const std::string json =
        run(cli() + "minimap --json --size 280x200 --out '" + out +
            "' --width 800 --height 600 --scale 40 --center " + std::to_string(cx) + "," +
            std::to_string(cy) + " --edition '" + kEdition.string() + "'");
    ASSERT_EQ(numbersOf(json, "scale").size(), 1u) << json;
    EXPECT_NEAR(numbersOf(json, "scale")[0], s, s * 1e-4);
    const std::vector<double> got = numbersOf(json, "frame");
    ASSERT_EQ(got.size(), 4u) << json;
    // Each frame coordinate may differ by up to 1.5 px from this computation.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[static_cast<std::size_t>(i)], frame[i], 1.5) << json;

    // The frame's own colour (white) runs along its left side.
    const QImage image = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(pw, ph));
    const int x = static_cast<int>(std::lround(frame[0]));
    // The row is 5 px below the frame's vertical middle. A white pixel is accepted within one
    // column of the frame's left x.
    const int y = static_cast<int>(std::lround((frame[1] + frame[3]) / 2)) + 5;
    bool white = false;
    for (int dx = -1; dx <= 1; ++dx)
        white = white || image.pixel(x + dx, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);
}

} // namespace
} // namespace kalvor::instruments
