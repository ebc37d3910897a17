// SPDX-License-Identifier: MIT
// The Lanczos-3 resampler: flat areas stay flat, same size is the identity, and reductions to
// a thumbnail agree with Pillow's LANCZOS filter on fine stripes and a ringing edge, within a
// tolerance that its box and bilinear filters miss (skipped where Pillow is not installed).
#include "TempDir.h"
#include "mapengine/render/Lanczos3.h"

#include <QColor>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace kalvor::render {
namespace {

int maxDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size()) return 256;
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 3; ++i)
            worst = std::max(worst, std::abs(x.constScanLine(row)[i] - y.constScanLine(row)[i]));
    return worst;
}

TEST(Lanczos3, FlatStaysFlatAndTheSameSizeIsTheIdentity) {
    QImage flat(300, 200, QImage::Format_ARGB32);
    flat.fill(QColor(12, 200, 99));
    const QImage small = ResampleLanczos3(flat, QSize(62, 58));
    ASSERT_EQ(small.size(), QSize(62, 58));
    EXPECT_EQ(small.format(), QImage::Format_RGB888);
    EXPECT_EQ(small.pixelColor(0, 0), QColor(12, 200, 99));
    EXPECT_EQ(small.pixelColor(61, 57), QColor(12, 200, 99));

    QImage noise(40, 30, QImage::Format_RGB888);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            noise.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * y) % 256, 255 - x));
    EXPECT_EQ(maxDifference(ResampleLanczos3(noise, noise.size()), noise), 0);
    EXPECT_EQ(ResampleLanczos3(noise, QSize(100, 90)).size(), QSize(100, 90));
    EXPECT_TRUE(ResampleLanczos3(noise, QSize(0, 5)).isNull());
}

// A Python that has Pillow: the one on the path, or the system's (where Debian's python3-pil
// goes when another Python comes first on the path); empty when none has it.
std::string pythonWithPillow() {
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        const std::string probe = std::string(python) + " -c 'import PIL' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return {};
}

// Pillow's reductions of `source` to `size` with its LANCZOS, BILINEAR and BOX filters.
struct PillowResults {
    QImage lanczos, bilinear, box;
};
PillowResults pillow(const std::string& python, const QImage& source, QSize size,
                     const test::TempDir& dir) {
    const auto in = dir / "in.png";
    source.save(QString::fromStdString(in.string()), "PNG");
    std::ofstream(dir / "resize.py") << R"(import sys
from PIL import Image
src = Image.open(sys.argv[1]).convert("RGB")
size = (int(sys.argv[2]), int(sys.argv[3]))
for name in ("LANCZOS", "BILINEAR", "BOX"):
    src.resize(size, getattr(Image.Resampling, name)).save(sys.argv[4] + name + ".png")
)";
    const std::string command = python + " '" + (dir / "resize.py").string() + "' '" + in.string() +
                                "' " + std::to_string(size.width()) + " " +
                                std::to_string(size.height()) + " '" + (dir / "out-").string() +
                                "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto load = [&](const char* name) {
        return QImage(
            QString::fromStdString((dir / ("out-" + std::string(name) + ".png")).string()));
    };
    return {load("LANCZOS"), load("BILINEAR"), load("BOX")};
}

QImage fineStripes() {
    // One-pixel vertical stripes and three-pixel horizontal ones, in colour.
    QImage img(320, 240, QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, QColor(x % 2 ? 255 : 0, (y / 3) % 2 ? 230 : 20, 128));
    return img;
}

QImage ringingEdge() {
    // Hard steps, where Lanczos overshoots and undershoots and smoother filters do not.
    QImage img(320, 240, QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const bool bright = (x / 40) % 2 == 1 || (y > 120 && y < 150);
            img.setPixelColor(x, y, bright ? QColor(225, 225, 225) : QColor(30, 30, 30));
        }
    return img;
}

TEST(Lanczos3, ThumbnailsAgreeWithPillowsLanczosAndNotWithSmootherFilters) {
    const std::string python = pythonWithPillow();
    if (python.empty()) GTEST_SKIP() << "python3-pil is not installed";
    constexpr int kTolerance = 2; // 8-bit levels per channel
    const struct {
        const char* name;
        QImage source;
    } pictures[] = {{"fine stripes", fineStripes()}, {"ringing edge", ringingEdge()}};
    for (const auto& p : pictures) {
        for (QSize size : {QSize(62, 58), QSize(97, 31)}) {
            test::TempDir dir;
            const PillowResults theirs = pillow(python, p.source, size, dir);
            ASSERT_FALSE(theirs.lanczos.isNull()) << p.name;
            const QImage ours = ResampleLanczos3(p.source, size);
            EXPECT_LE(maxDifference(ours, theirs.lanczos), kTolerance) << p.name;
            EXPECT_GT(maxDifference(ours, theirs.bilinear), kTolerance) << p.name;
            EXPECT_GT(maxDifference(ours, theirs.box), kTolerance) << p.name;
        }
    }
}

} // namespace
} // namespace kalvor::render
