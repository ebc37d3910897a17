// SPDX-License-Identifier: MIT
// The rotator's rules on an injected timer and random source: which banner each tick shows
// and for how long.
#include "banners/BannerRotator.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kalvor::banners {
namespace {

QImage picture(int width) {
    QImage image(width, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// A rotator of banners with these pass counts (and intervals, 0 for the rotator's), each
// with a picture `index + 1` pixels wide so that the shown one can be told.
struct Fixture {
    explicit Fixture(std::vector<std::uint32_t> passes, std::vector<std::uint32_t> intervals = {},
                     std::uint32_t seed = 1)
        : rotator(seededRandom(seed)) {
        for (std::size_t i = 0; i < passes.size(); ++i) {
            TtrBanner& b = rotator.Banners().Add();
            b.PassCount = passes[i];
            b.Interval = i < intervals.size() ? intervals[i] : 0;
            b.Image.Picture = picture(static_cast<int>(i) + 1);
        }
        rotator.OnTimer = [this](bool running, std::uint32_t ms) {
            timerRunning = running;
            timerMs = ms;
        };
    }
    // The first `steps` banners shown: activation, then ticks.
    std::vector<int> run(int steps) {
        std::vector<int> shown;
        rotator.SetActive(true);
        shown.push_back(rotator.CurrentBanner());
        for (int k = 1; k < steps && rotator.Active(); ++k) {
            rotator.Advance();
            shown.push_back(rotator.CurrentBanner());
        }
        return shown;
    }
    TtrBannerRotator rotator;
    bool timerRunning = false;
    std::uint32_t timerMs = 0;
};

TEST(BannerRotator, SequentialModeWrapsAndSkipsBannersWithoutPasses) {
    struct Row {
        std::vector<std::uint32_t> passes;
        std::vector<int> shown;
    } rows[] = {
        {{1, 1, 1}, {0, 1, 2, 0, 1}},
        {{1, 0, 1}, {0, 2, 0, 2}},
        {{0, 1}, {1, 1, 1}},
        {{1}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        Fixture f(row.passes);
        EXPECT_EQ(f.run(static_cast<int>(row.shown.size())), row.shown);
    }
    // Every PassCount 0: nothing is shown.
    Fixture none({0, 0});
    none.rotator.SetActive(true);
    EXPECT_EQ(none.rotator.Shown().Picture.isNull(), true);
}

TEST(BannerRotator, ActivationShowsAtOnceAndEachBannerKeepsItsOwnInterval) {
    Fixture f({1, 1}, {3000, 0});
    f.rotator.SetInterval(700);
    EXPECT_FALSE(f.timerRunning);
    f.rotator.SetActive(true);
    EXPECT_TRUE(f.timerRunning);
    EXPECT_EQ(f.rotator.CurrentBanner(), 0);
    EXPECT_EQ(f.rotator.Shown().Picture.width(), 1);
    EXPECT_EQ(f.timerMs, 3000u);
    f.rotator.Advance();
    EXPECT_EQ(f.timerMs, 700u);
    f.rotator.Advance();
    EXPECT_EQ(f.timerMs, 3000u);
    f.rotator.SetActive(false);
    EXPECT_FALSE(f.timerRunning);
    EXPECT_EQ(f.rotator.CurrentBanner(), 0); // the picture stays
}

TEST(BannerRotator, RandomModeNeverRepeatsAndShowsEachItsPassesPerCycle) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Fixture f({2, 1}, {}, seed);
        f.rotator.SetRandom(true);
        const auto shown = f.run(30);
        ASSERT_EQ(shown.size(), 30u);
        for (std::size_t k = 1; k < shown.size(); ++k)
            ASSERT_NE(shown[k], shown[k - 1]) << "seed " << seed << " step " << k;
        // Cycles of three: A twice at most, B once at least.
        for (std::size_t start = 0; start + 3 <= shown.size(); start += 3) {
            int a = 0;
            for (std::size_t k = start; k < start + 3; ++k)
                a += shown[k] == 0;
            EXPECT_LE(a, 2) << "seed " << seed;
        }
    }
}

TEST(BannerRotator, RandomModeEndsWhereThePartLeftItOpen) {
    // One banner: shown again at every tick instead of looping for ever.
    Fixture one({3});
    one.rotator.SetRandom(true);
    EXPECT_EQ(one.run(4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(one.rotator.Active());
    // Every pass count 0: nothing is shown and the rotation stops.
    Fixture zero({0, 0});
    zero.rotator.SetRandom(true);
    zero.rotator.SetActive(true);
    EXPECT_FALSE(zero.rotator.Active());
    EXPECT_FALSE(zero.timerRunning);
    EXPECT_EQ(zero.rotator.CurrentBanner(), -1);
    // A banner with passes 0 among others is never shown.
    Fixture some({0, 1, 1}, {}, 7);
    some.rotator.SetRandom(true);
    for (int shown : some.run(20))
        EXPECT_NE(shown, 0);
}

TEST(BannerRotator, CurrentBannerOutsideTheCollectionClearsThePicture) {
    for (int outside : {-1, 3, 100}) {
        Fixture f({1, 1, 1});
        int changes = 0;
        f.rotator.OnChangeBanner = [&](int, const TtrBanner&) { ++changes; };
        f.rotator.SetCurrentBanner(1);
        EXPECT_EQ(f.rotator.Shown().Picture.width(), 2);
        f.rotator.SetCurrentBanner(outside);
        EXPECT_EQ(f.rotator.CurrentBanner(), -1);
        EXPECT_TRUE(f.rotator.Shown().Picture.isNull());
        EXPECT_EQ(changes, 1);
    }
}

TEST(BannerRotator, BeforeBannerMaySubstituteAnotherBanner) {
    Fixture f({1, 1});
    TtrBanner other;
    other.Image.Picture = picture(9);
    other.Image.Center = true;
    other.Tag = 77;
    f.rotator.OnBeforeBanner = [&](int index, const TtrBanner*& b) {
        if (index == 1) b = &other;
    };
    std::int32_t tag = 0;
    f.rotator.OnChangeBanner = [&](int, const TtrBanner& b) { tag = b.Tag; };
    f.rotator.SetCurrentBanner(1);
    EXPECT_EQ(f.rotator.Shown().Picture.width(), 9);
    EXPECT_TRUE(f.rotator.Shown().Center);
    EXPECT_EQ(tag, 77);
}

TEST(BannerRotator, PauseAndResumeAreBalancedNotAToggle) {
    Fixture f({1, 1});
    f.rotator.SetActive(true);
    // Two enters (a child widget, a lost leave) and one leave: running again.
    f.rotator.Pause();
    f.rotator.Pause();
    EXPECT_FALSE(f.timerRunning);
    f.rotator.Resume();
    EXPECT_TRUE(f.timerRunning);
    // A leave without an enter keeps it running.
    f.rotator.Resume();
    EXPECT_TRUE(f.timerRunning);
}

TEST(ImageBuffer, AssignCopiesThePictureAndItsPlacementButNotTransparency) {
    TtrImageBuffer a, b;
    a.Picture = picture(4);
    a.Center = a.Stretch = a.Transparent = true;
    b.Assign(a);
    EXPECT_EQ(b.Picture.width(), 4);
    EXPECT_TRUE(b.Center && b.Stretch);
    EXPECT_FALSE(b.Transparent);
}

} // namespace
} // namespace kalvor::banners
