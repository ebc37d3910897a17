// SPDX-License-Identifier: MIT
// The banner places of a window: where they sit, what they load, what a click and the mouse
// over the block banner do.
#include "banners/ui/BannerPlaces.h"

#include "banners/ui/BannerRotate.h"
#include "platform/ShellOpen.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QDockWidget>
#include <QMainWindow>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace kalvor::bannersui {
namespace {

// Green PNG, 10 pixels high; the fixture passes 40 plus the contact as the width.
std::string pngOf(int width) {
    QImage image(width, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Builds a main window with a main bar, a map bar and a docked tab widget. It hands these to
// TBannerPlaces together with callbacks that record clicked organisation ids and status texts.
// Positions count up from 1, so rows keep the order given.
struct Window {
    explicit Window(std::vector<std::pair<int, int>> rows) {
        auto data = kalvor::test::fiveOrganisations();
        data.banners.clear();
        int pos = 1;
        for (auto [type, contact] : rows)
            data.banners.push_back({type, pos++, pngOf(40 + contact), contact});
        EXPECT_TRUE(db.open(kalvor::test::writeCityKmap(dir.path(), data), {}));
        mainBar = window.addToolBar(QStringLiteral("main"));
        mapBar = window.addToolBar(QStringLiteral("map"));
        auto* dock = new QDockWidget(&window);
        pages = new QTabWidget(dock);
        pages->addTab(new QWidget, QStringLiteral("Справочник"));
        dock->setWidget(pages);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        TBannerHost host{&window,
                         mainBar,
                         mapBar,
                         pages,
                         [this](std::int64_t id) { shownOrganisations.push_back(id); },
                         [this](const QString& text) { status = text; }};
        // ShowMessage is replaced before loadBanners so any message raised by the load is captured
        // in messages.
        places = new TBannerPlaces(host, db, banners::seededRandom(1));
        places->ShowMessage = [this](const QString& text) { messages << text; };
        places->loadBanners();
    }
    kalvor::test::TempDir dir;
    directory::TDataBase db;
    QMainWindow window;
    QToolBar* mainBar = nullptr;
    QToolBar* mapBar = nullptr;
    QTabWidget* pages = nullptr;
    TBannerPlaces* places = nullptr;
    std::vector<std::int64_t> shownOrganisations;
    QString status;
    QStringList messages;
};

TEST(BannerPlaces, ThePlacesSitInTheirBarsAndStartShowingWhenStarted) {
    // Two rows each for the top (type 2) and block (type 3). With no type-1 rows, the four splash
    // places get no banners.
    Window w({{2, 1}, {2, 2}, {3, 3}, {3, 4}});
    TtrBannerRotate* top = w.window.findChild<TtrBannerRotate*>(QStringLiteral("imgTopBanner"));
    TtrBannerRotate* block = w.window.findChild<TtrBannerRotate*>(QStringLiteral("BottomBanners"));
    ASSERT_TRUE(top && block);
    EXPECT_EQ(top->parentWidget(), w.mainBar);
    EXPECT_EQ(block->parentWidget(), w.pages->parentWidget()); // under the pages
    EXPECT_FALSE(w.pages->isHidden());
    for (int i = 1; i <= 4; ++i) {
        auto* place = w.window.findChild<TtrBannerRotate*>(QStringLiteral("imgTBanner%1").arg(i));
        ASSERT_TRUE(place);
        EXPECT_EQ(place->Banners().Count(), 0);
    }
    EXPECT_EQ(top->Banners().Count(), 2);
    EXPECT_EQ(block->Banners().Count(), 2);
    EXPECT_TRUE(block->Transparent());
    // Rotation intervals are in milliseconds: 20 s for the top and 5 s for the block.
    EXPECT_EQ(top->Rotator().Interval(), 20000u);
    EXPECT_EQ(block->Rotator().Interval(), 5000u);
    EXPECT_TRUE(w.messages.isEmpty());

    // Nothing is shown until start. Start shows banner 0, starts its timer, and sets Tag to that
    // row's contact, here 1.
    EXPECT_EQ(top->Rotator().CurrentBanner(), -1);
    w.places->start();
    EXPECT_EQ(top->Rotator().CurrentBanner(), 0);
    EXPECT_TRUE(top->Timer().isActive());
    EXPECT_EQ(top->Tag, 1);

    // The mouse over the block banner pauses it, leaving resumes.
    QEvent leave(QEvent::Leave);
    QEnterEvent in(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(block, &in);
    EXPECT_FALSE(block->Timer().isActive());
    QApplication::sendEvent(block, &leave);
    EXPECT_TRUE(block->Timer().isActive());

    // The rotate widgets stay alive as children of the window, so their timers can still be
    // checked after places is gone.
    delete w.places; // stops the rotation
    EXPECT_FALSE(top->Timer().isActive());
}

TEST(BannerPlaces, AClickShowsTheOrganisationOrOpensAWebAddressOnly) {
    Window w({{2, 4}, {3, 3}});
    w.places->start();
    TtrBannerRotate* top = w.places->top();
    // Gives the widget a size so that the click point (5, 5) lands inside it.
    top->resize(50, 10);
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(5, 5));
    // The top shows contact 4, so the click reports organisation 4 through the host callback.
    EXPECT_EQ(w.shownOrganisations, (std::vector<std::int64_t>{4}));

    std::vector<QUrl> opened;
    // Replaces the shell opener so that opening is recorded instead of performed. It is reset at
    // the end so later tests get the default again.
    setShellOpenHandler([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    top->Tag = 0;
    top->setToolTip(QStringLiteral("www.shop.example"));
    w.places->clickPlace(*top);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("http://www.shop.example"));
    // A file URL is not opened; the status text names it instead.
    top->setToolTip(QStringLiteral("file:///etc/passwd"));
    w.places->clickPlace(*top);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(w.status.contains(QStringLiteral("file:///etc/passwd")));
    setShellOpenHandler(nullptr);
}

TEST(BannerPlaces, MissingRowsAreToldOnce) {
    Window w({});
    // The missing-rows messages are queued during the load and arrive only once events are
    // processed: just the top and block ones, each once.
    EXPECT_TRUE(w.messages.isEmpty()); // not in the middle of loading
    QApplication::processEvents();
    EXPECT_EQ(w.messages,
              (QStringList{QStringLiteral("Отсутствует ряд баннеров для верхней позиции!"),
                           QStringLiteral("Отсутствует ряд баннеров для блок-баннера!")}));
}

} // namespace
} // namespace kalvor::bannersui
