// SPDX-License-Identifier: MIT
#include "app/ui/SplashWindow.h"

#include "app/ui/SplashPictures.h"
#include "banners/BannerRows.h"
#include "online/ui/LayeredForm.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace kalvor;

namespace {

// Compares only the RGB bits, so a key-coloured pixel matches whatever its alpha byte holds.
bool isKey(QRgb pixel) {
    return (pixel & 0xffffff) == (kSplashKey & 0xffffff);
}

QImage banner(QColor colour) {
    // Column 256 and row 186 are the last ones, so the four marked pixels set below are the
    // picture's exact corners.
    QImage image(257, 187, QImage::Format_RGB32);
    image.fill(colour);
    for (QPoint corner : {QPoint(0, 0), QPoint(256, 0), QPoint(0, 186), QPoint(256, 186)})
        image.setPixel(corner, qRgb(1, 2, 3)); // the corners tell a moved or scaled picture
    return image;
}

// Four zones with organisations 5, 6, 7 and 8 and a picture each.
std::vector<banners::TBannerRow> fourRows() {
    // Each row carries only a contact id and a picture. The contact id is what a zone's tag later
    // reports.
    std::vector<banners::TBannerRow> rows;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < 4; ++i) {
        banners::TBannerRow row;
        row.ContactId = 5 + i;
        row.Picture = banner(colours[i]);
        rows.push_back(row);
    }
    return rows;
}

QImage rendered(QWidget& w) {
    QImage shot(w.size(), QImage::Format_RGB32);
    // IgnoreMask draws the whole rectangle, including the pixels the window's shape cuts out, so
    // keyed pixels appear in the shot.
    w.render(&shot, QPoint(), QRegion(w.rect()), QWidget::DrawChildren | QWidget::IgnoreMask);
    return shot;
}

// PNG bytes of a banner, in the form the database rows below store.
std::string pngOf(QColor colour) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    banner(colour).save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace

// Until setLoadingFinished, the window ignores Return, the go button, a zone click and close(). It
// stays shown, emits nothing and does not animate the go button.
TEST(SplashWindow, RefusesToCloseUntilLoadingHasFinished) {
    TfrmSplash splash;
    splash.setBanners(fourRows());
    QSignalSpy closed(&splash, &TfrmSplash::splashClosed);
    QSignalSpy chosen(&splash, &TfrmSplash::organisationChosen);
    splash.show();
    QTest::keyClick(&splash, Qt::Key_Return);
    splash.goButton()->click();
    splash.zone(0)->click();
    splash.close();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.goAnimating());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(chosen.count(), 0);

    // Finishing the load starts the go button's animation. From then on Return closes the window
    // once, while Escape still does not.
    splash.setLoadingFinished();
    EXPECT_TRUE(splash.goAnimating());
    QTest::keyClick(&splash, Qt::Key_Escape); // not a way out
    EXPECT_TRUE(splash.isVisible());
    QTest::keyClick(&splash, Qt::Key_Return);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.goAnimating());
    EXPECT_EQ(closed.count(), 1);
}

TEST(SplashWindow, TimerClosesItOnlyAfterLoading) {
    // A 10 ms timer fires within the 50 ms wait, while loading is still unfinished.
    TfrmSplash early(nullptr, 10);
    early.show();
    QTest::qWait(50);
    EXPECT_TRUE(early.isVisible()); // the timer fired while loading: refused

    // Long enough that the timer cannot come due while the window is still being built and
    // shown on a loaded machine: showing may run events, and a refusal then is final.
    TfrmSplash loaded(nullptr, 1000);
    loaded.show();
    loaded.setLoadingFinished();
    QSignalSpy closed(&loaded, &TfrmSplash::splashClosed);
    // Waits up to 10 s for the 1000 ms timer to close the window.
    EXPECT_TRUE(closed.wait(10000));
    EXPECT_FALSE(loaded.isVisible());
}

TEST(SplashWindow, AZoneShowsItsOrganisationOrOnlyCloses) {
    const struct {
        std::vector<banners::TBannerRow> rows;
        int zone;
        std::int64_t tag;
    } cases[] = {{fourRows(), 0, 5}, {fourRows(), 3, 8}, {{}, 2, -1}};
    // Zone 0 gets the first row's contact 5, and zone 3 the fourth row's 8. With no rows every tag
    // is -1, and a click only closes the window, with no organisationChosen.
    for (const auto& c : cases) {
        TfrmSplash splash;
        splash.setBanners(c.rows);
        EXPECT_EQ(splash.zoneTag(c.zone), c.tag);
        splash.show();
        splash.setLoadingFinished();
        QSignalSpy chosen(&splash, &TfrmSplash::organisationChosen);
        QTest::mouseClick(splash.zone(c.zone), Qt::LeftButton);
        EXPECT_FALSE(splash.isVisible()) << c.tag;
        if (c.tag < 0) {
            EXPECT_EQ(chosen.count(), 0);
        } else {
            ASSERT_EQ(chosen.count(), 1);
            EXPECT_EQ(chosen.at(0).at(0).value<std::int64_t>(), c.tag);
        }
    }
}

TEST(SplashWindow, ThreeRowsLeaveEveryZoneEmpty) {
    test::TempDir dir;
    auto data = test::fiveOrganisations();
    data.banners.clear();
    for (int pos = 1; pos <= 3; ++pos)
        data.banners.push_back({banners::btSplash, pos, pngOf(Qt::red), pos});
    directory::TDataBase db;
    ASSERT_TRUE(db.open(test::writeCityKmap(dir.path(), data), {}));

    TfrmSplash splash;
    // The zones are filled first, so the test shows that too few database rows empty them again.
    splash.setBanners(fourRows());
    const QStringList messages = splash.loadBanners(db, banners::seededRandom(1));
    // Three rows are too few: loadBanners returns exactly the kNoSplashRows message and leaves no
    // tag or picture.
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(banners::kNoSplashRows)});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(splash.zoneTag(i), -1);
        EXPECT_TRUE(splash.banner(i)->pixmap().isNull());
    }
}

TEST(SplashWindow, FourRowsFillTheZonesOneToOne) {
    test::TempDir dir;
    auto data = test::fiveOrganisations();
    data.banners.clear();
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int pos = 1; pos <= 4; ++pos)
        data.banners.push_back({banners::btSplash, pos, pngOf(colours[pos - 1]), 10 + pos});
    directory::TDataBase db;
    ASSERT_TRUE(db.open(test::writeCityKmap(dir.path(), data), {}));

    TfrmSplash splash;
    // An empty list of messages means the four rows loaded. Seed 7 fixes the random order in which
    // rows are dealt to zones.
    EXPECT_TRUE(splash.loadBanners(db, banners::seededRandom(7)).isEmpty());
    const QImage shot = rendered(splash);
    std::vector<std::int64_t> tags;
    for (int i = 0; i < 4; ++i) {
        tags.push_back(splash.zoneTag(i));
        const QRect zone = kSplashZones[static_cast<std::size_t>(i)];
        // The picture's colour in the middle and its marked corner at the window's edge (the
        // go button covers the corners that meet in the middle).
        EXPECT_EQ(shot.pixel(zone.center()), colours[splash.zoneTag(i) - 11].rgb());
        // Odd zones use the right edge, and zones 0 and 1 use the top. Zone 3, for example, checks
        // its bottom-right corner.
        const QPoint outer(i % 2 ? zone.right() : zone.left(), i < 2 ? zone.top() : zone.bottom());
        EXPECT_EQ(shot.pixel(outer), qRgb(1, 2, 3)) << i;
    }
    // Sorted tags equal to 11 through 14 show that each row went to exactly one zone.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::int64_t>{11, 12, 13, 14}));
}

TEST(SplashWindow, ItsShapeLeavesOutExactlyTheKeyColour) {
    TfrmSplash splash;
    splash.setBanners(fourRows());
    splash.setCityLabel(QStringLiteral("Калвор Заречинск"));
    splash.show();
    // 572 × 468 is also the size the splash frame picture must have.
    EXPECT_EQ(splash.size(), QSize(572, 468));
    ASSERT_TRUE(splash.layered());
    EXPECT_EQ(splash.layered()->LayerType(), onlineui::ltColorKey);
    // Colour-key layering with alpha 0, so only the key colour turns see-through.
    EXPECT_EQ(splash.layered()->Alpha(), 0);

    const QImage shot = rendered(splash);
    const QRegion shape = splash.mask();
    int keyed = 0;
    // Checks every pixel of the shot: the mask must contain it exactly when it is not the key
    // colour.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const bool key = isKey(shot.pixel(x, y));
            keyed += key;
            ASSERT_EQ(shape.contains(QPoint(x, y)), !key) << x << "," << y;
        }
    // The rounded corners are cut, the frame's middle is not.
    EXPECT_GT(keyed, 0);
    // (0, 0) and (571, 467) are the first and last pixels, and (286, 10) lies near the middle of
    // the top edge.
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(571, 467)));
    EXPECT_TRUE(shape.contains(QPoint(286, 10)));
}

TEST(SplashPictures, AreHardEdgedAndFreeOfTheKeyColour) {
    std::vector<QImage> pictures = DrawGoButtonFrames();
    ASSERT_GT(pictures.size(), 1u);
    // Copied as ARGB32 before the splash frame is appended, for the outline comparison below.
    const QImage firstFrame = pictures.front().convertToFormat(QImage::Format_ARGB32);
    pictures.push_back(DrawSplashFrame());
    for (const QImage& picture : pictures) {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        // Button frames are 106 × 106 and the splash frame 572 × 468, so the size tells the loop
        // which kind it is checking.
        const bool button = image.size() == QSize(106, 106);
        EXPECT_EQ(image.size(), button ? QSize(106, 106) : QSize(572, 468));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Alpha must be 0 or 255, and no opaque pixel may carry the key colour.
                ASSERT_TRUE(qAlpha(p) == 0 || qAlpha(p) == 255) << x << "," << y;
                ASSERT_FALSE(qAlpha(p) == 255 && isKey(p)) << x << "," << y;
                // Every animation frame has the first frame's outline.
                if (button) ASSERT_EQ(qAlpha(p), qAlpha(firstFrame.pixel(x, y)));
            }
    }
    // The frame must be transparent at every zone's centre and at its top-left corner, and opaque
    // near the middle of its top edge.
    const QImage frame = pictures.back();
    for (const QRect& zone : kSplashZones)
        EXPECT_EQ(qAlpha(frame.pixel(zone.center())), 0);
    EXPECT_EQ(qAlpha(frame.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(286, 10)), 255);
}
