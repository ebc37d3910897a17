// SPDX-License-Identifier: MIT
#include "banners/ui/BannerPlaces.h"

#include "banners/BannerClick.h"
#include "banners/BannerRows.h"
#include "banners/ui/BannerRotate.h"
#include "platform/Cp1251Qt.h"

#include <QDockWidget>
#include <QEvent>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace kalvor::bannersui {

TBannerPlaces::TBannerPlaces(TBannerHost host, directory::TDataBase& db, banners::TRandomInt random)
    : QObject(host.window), host_(std::move(host)), db_(db), random_(std::move(random)) {
    // open() shows the box modal to the window and returns at once. WA_DeleteOnClose frees the box
    // when the user closes it.
    ShowMessage = [this](const QString& text) {
        // Modal to the window without a nested event loop.
        auto* box = new QMessageBox(QMessageBox::Information, host_.window->windowTitle(), text,
                                    QMessageBox::Ok, host_.window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    // A place is made only when its part of the host is given. Missing places stay null, and the
    // destructor and loadBanners' fill skip them.
    if (host_.mainBar) {
        top_ = makePlace(host_.mainBar, "imgTopBanner", 20000);
        host_.mainBar->addWidget(top_);
    }
    if (host_.infoPages) {
        // The information pages and the block banner under them share the pages' place.
        QWidget* holder = host_.infoPages->parentWidget();
        // The column takes the pages' place in the holder. The pages get stretch 1 and take the
        // spare height; the block banner gets stretch 0 and sits centred below them.
        auto* column = new QWidget(holder);
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        block_ = makePlace(column, "BottomBanners", 5000);
        block_->SetTransparent(true);
        layout->addWidget(host_.infoPages, 1);
        layout->addWidget(block_, 0, Qt::AlignHCenter);
        if (auto* dock = qobject_cast<QDockWidget*>(holder)) dock->setWidget(column);
        host_.infoPages->show(); // the dock hides the widget it no longer holds
        // These connections use `this` as their context, so they end when TBannerPlaces is
        // destroyed. Pausing makes TimerRunning false, which stops the widget's timer.
        connect(block_, &TtrBannerRotate::mouseEntered, this,
                [this] { block_->Rotator().Pause(); });
        connect(block_, &TtrBannerRotate::mouseLeft, this, [this] { block_->Rotator().Resume(); });
    }
    // Checking mapBar in the condition makes no places when there is no map bar. The names run
    // imgTBanner1..4 for i = 0..3. loadBanners gives these places no banners, and start does not
    // activate them.
    for (int i = 0; i < 4 && host_.mapBar; ++i) {
        const std::string name = "imgTBanner" + std::to_string(i + 1);
        auto* place = makePlace(host_.mapBar, name.c_str(), 20000);
        toolBar_[static_cast<std::size_t>(i)] = place;
        host_.mapBar->addWidget(place);
    }
    // Lets eventFilter see the window's Show and WindowActivate events, which start the rotation.
    if (host_.window) host_.window->installEventFilter(this);
}

TBannerPlaces::~TBannerPlaces() {
    if (host_.window) host_.window->removeEventFilter(this);
    // A place whose bar has already deleted it gives null through its QPointer and is skipped.
    // Deactivating each remaining rotator stops its timer through OnTimer.
    for (TtrBannerRotate* place : {top_.data(), block_.data(), toolBar_[0].data(),
                                   toolBar_[1].data(), toolBar_[2].data(), toolBar_[3].data()})
        if (place) place->SetActive(false);
}

TtrBannerRotate* TBannerPlaces::makePlace(QWidget* parent, const char* name, std::uint32_t ms) {
    auto* place = new TtrBannerRotate(parent, random_);
    place->setObjectName(QString::fromLatin1(name));
    place->SetInterval(ms);
    place->setCursor(Qt::PointingHandCursor);
    // Copies the shown banner's Command into the tooltip and its Tag into the place, where
    // clickPlace reads them. The place is the context object, so the connection ends with it.
    connect(place, &TtrBannerRotate::bannerChanged, place, [place](int index) {
        const banners::TtrBanner& shown = place->Banners().Items(index);
        place->setToolTip(u8(shown.Command));
        place->Tag = shown.Tag;
    });
    connect(place, &TtrBannerRotate::clicked, this, [this, place] { clickPlace(*place); });
    return place;
}

void TBannerPlaces::loadBanners() {
    banners::TBannerLoader loader(db_);
    // A failed load only reaches the status bar, and its place gets nothing. The messages of a
    // successful load are queued even when its place is null.
    const auto fill = [this](TtrBannerRotate* place, const Result<banners::TBannerLoad>& load) {
        if (!load) {
            if (host_.showStatus) host_.showStatus(QString::fromStdString(load.error().message));
            return;
        }
        // Shown once the window's loading is over, not in the middle of it.
        for (const auto& text : load->Messages)
            QMetaObject::invokeMethod(
                this, [this, message = u8(text)] { ShowMessage(message); }, Qt::QueuedConnection);
        // The rows are appended after any banners the place already holds. updateGeometry makes
        // the bar read the new sizeHint, which depends on the largest picture.
        if (!place) return;
        for (const auto& row : load->Rows) {
            banners::TtrBanner& banner = place->Banners().Add();
            banner.Image.Picture = row.Picture;
            banner.Tag = static_cast<std::int32_t>(row.ContactId);
        }
        place->updateGeometry();
    };
    // Top is loaded before Block, so its messages are queued and shown first.
    fill(top_, loader.Top());
    fill(block_, loader.Block(random_));
}

void TBannerPlaces::loadLogos(citymap::TtrCityMap& map, const std::filesystem::path& kimg,
                              const std::filesystem::path& kban, const banners::TLogoOrder& order) {
    // Each call replaces the records of any earlier load.
    logos_ = std::make_unique<banners::TBannerLogos>(map);
    const auto loaded = logos_->Load(kimg, kban, order);
    if (!loaded.Problem.empty() && host_.showStatus)
        host_.showStatus(QString::fromStdString(loaded.Problem));
}

void TBannerPlaces::start() {
    // Show and WindowActivate both reach the filter and can come many times; started_ lets only
    // the first one act. Activating advances once at once, so the first banner appears without
    // waiting a full interval.
    if (started_) return;
    started_ = true;
    if (top_) top_->SetActive(true);
    if (block_) block_->SetActive(true);
}

bool TBannerPlaces::eventFilter(QObject* watched, QEvent* event) {
    // The first activation starts the rotation; the first showing too, as a window without a
    // window manager is shown but never activated.
    if (watched == host_.window &&
        (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show))
        start();
    // The filter never consumes the event, so the window still handles it.
    return QObject::eventFilter(watched, event);
}

void TBannerPlaces::clickPlace(const TtrBannerRotate& place) {
    // Reads the Tag and tooltip that bannerChanged copied from the shown banner. A place that has
    // shown no banner still has Tag 0 and an empty tooltip.
    const auto click = banners::bannerClick(place.Tag, place.toolTip());
    switch (click.What) {
    case banners::TBannerClick::Kind::Organisation:
        if (host_.showOrganisation) host_.showOrganisation(click.Organisation);
        break;
    case banners::TBannerClick::Kind::Address:
        // Only a non-empty note from openBannerAddress goes to the status bar.
        if (const QString note = banners::openBannerAddress(click.Address);
            !note.isEmpty() && host_.showStatus)
            host_.showStatus(note);
        break;
    case banners::TBannerClick::Kind::Nothing:
        break;
    }
}

} // namespace kalvor::bannersui
