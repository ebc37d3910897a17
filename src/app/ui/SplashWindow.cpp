// SPDX-License-Identifier: MIT
#include "SplashWindow.h"

#include "SplashPictures.h"
#include "online/ui/LayeredForm.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace kalvor {
namespace {

// With the 12 frames of DrawGoButtonFrames, the light runs once round the ring in 960 ms.
constexpr int kAnimationMs = 80;
// Where a banner zone shows nothing: a light panel rather than a hole in the window.
const QColor kEmptyZone(236, 236, 236);

// A click area over a banner: draws nothing.
class TSplashZone : public QAbstractButton {
public:
    // The zones take no focus, so key presses reach the dialog's keyPressEvent.
    explicit TSplashZone(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

protected:
    // Paints nothing, so the banner label beneath shows through and the zone only catches clicks.
    void paintEvent(QPaintEvent*) override {}
};

// The go button: its current animation frame, hard-edged over the window.
class TGoButton : public QAbstractButton {
public:
    explicit TGoButton(QWidget* parent) : QAbstractButton(parent), frames_(DrawGoButtonFrames()) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }
    void next() {
        // Wraps by the frame count: with 12 frames, frame 11 is followed by frame 0.
        frame_ = (frame_ + 1) % frames_.size();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, frames_[frame_]);
    }

private:
    std::vector<QImage> frames_;
    std::size_t frame_ = 0;
};

// Makes a centred, bold 8-point Tahoma label whose text colour is set through its palette.
QLabel* makeLabel(QWidget* parent, const char* name, const QRect& place, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// The children are stacked in creation order, later ones over earlier ones, so the construction
// order below sets what covers what.
TfrmSplash::TfrmSplash(QWidget* parent, int autoCloseMs) : QDialog(parent) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(kSplashWidth, kSplashHeight);

    // Back to front: banners, frame, click zones, go button, labels.
    const char* pictureNames[] = {"imgTopLeft", "imgTopRight", "imgBottomLeft", "imgBottomRight"};
    for (std::size_t i = 0; i < 4; ++i) {
        banners_[i] = new QLabel(this);
        banners_[i]->setObjectName(QLatin1String(pictureNames[i]));
        banners_[i]->setGeometry(kSplashZones[i]);
        // The alignment is top-left and the pixmap is not scaled, so a banner larger than its zone
        // is cropped.
        banners_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop); // 1:1, never scaled
    }
    auto* frame = new QLabel(this);
    frame->setObjectName(QStringLiteral("imgBackground"));
    frame->setGeometry(rect());
    frame->setPixmap(QPixmap::fromImage(DrawSplashFrame()));
    // The full-window frame takes no mouse events, so clicks on it go to the window itself.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    const char* zoneNames[] = {"imgTLZone", "imgTRZone", "imgBLZone", "imgBRZone"};
    for (std::size_t i = 0; i < 4; ++i) {
        zones_[i] = new TSplashZone(this);
        zones_[i]->setObjectName(QLatin1String(zoneNames[i]));
        zones_[i]->setGeometry(kSplashZones[i]);
        connect(zones_[i], &QAbstractButton::clicked, this,
                [this, i] { zoneClicked(static_cast<int>(i)); });
    }
    auto* go = new TGoButton(this);
    go->setObjectName(QStringLiteral("btnGo"));
    go->setGeometry(237, 181, 106, 106);
    go_ = go;
    // The go button closes only through tryClose, so it does nothing before loading has finished.
    connect(go_, &QAbstractButton::clicked, this, &TfrmSplash::tryClose);
    animation_.setInterval(kAnimationMs);
    // Only wired here; the animation timer is started in setLoadingFinished.
    connect(&animation_, &QTimer::timeout, go, &TGoButton::next);
    city_ = makeLabel(this, "lbCity", QRect(37, 226, 193, 13), QColor(91, 91, 91));
    information_ =
        makeLabel(this, "lbInformation", QRect(352, 226, 193, 13), QColor(128, 128, 128));

    // The key colour is given before the mode, so the shape is cut once with it.
    auto made = onlineui::TtrLayeredForm::Create(this);
    layered_ = *made; // a new top-level window holds no other
    layered_->SetAlpha(0);
    layered_->SetColorKey(QColor(kSplashKey));
    layered_->SetLayerType(onlineui::ltColorKey);

    // Centred on the primary screen's available area; without a screen the window keeps its
    // default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    autoClose_.setObjectName(QStringLiteral("AutoLoginTimer"));
    autoClose_.setSingleShot(true);
    autoClose_.setInterval(autoCloseMs);
    connect(&autoClose_, &QTimer::timeout, this, &TfrmSplash::tryClose);
    // The timer is single-shot and counts from construction; if it fires before loading has
    // finished, tryClose does nothing and it does not fire again.
    autoClose_.start();
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::setCityLabel(const QString& text) {
    city_->setText(text);
}
void TfrmSplash::setEditionLabel(const QString& text) {
    information_->setText(text);
}

QStringList TfrmSplash::loadBanners(directory::TDataBase& db, const banners::TRandomInt& random) {
    banners::TBannerLoader loader(db);
    auto load = loader.Splash(random);
    // A failed load empties all four zones and returns the error as the only message.
    if (!load) {
        setBanners({});
        return {QString::fromStdString(load.error().message)};
    }
    setBanners(load->Rows);
    QStringList messages;
    for (const std::string& text : load->Messages)
        messages << QString::fromStdString(text);
    return messages;
}

void TfrmSplash::setBanners(const std::vector<banners::TBannerRow>& rows) {
    for (std::size_t i = 0; i < 4; ++i) {
        // Rows past the fourth are ignored; a missing row gives an empty pixmap, tag −1 and an
        // arrow cursor.
        const banners::TBannerRow* row = i < rows.size() ? &rows[i] : nullptr;
        banners_[i]->setPixmap(row ? QPixmap::fromImage(row->Picture) : QPixmap());
        tags_[i] = row ? row->ContactId : -1;
        zones_[i]->setCursor(tags_[i] >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    layered_->Refresh(); // a banner may hold pixels of the key colour
}

void TfrmSplash::setLoadingFinished() {
    // loaded_ is the one gate read by tryClose, zoneClicked and closeEvent.
    loaded_ = true;
    animation_.start();
}

void TfrmSplash::zoneClicked(int i) {
    // Before loading has finished, banner clicks are ignored entirely.
    if (!loaded_) return;
    const std::int64_t tag = tags_.at(static_cast<std::size_t>(i));
    // The signal is emitted before close, so its receiver runs while the splash is still open.
    if (tag >= 0) Q_EMIT organisationChosen(tag);
    close();
}

void TfrmSplash::tryClose() {
    if (loaded_) close();
}

// The whole window is filled with the key colour, which is cut away, then each banner zone is
// filled light grey so that a zone without a picture shows a panel.
void TfrmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(kSplashKey));
    for (const QRect& zone : kSplashZones)
        p.fillRect(zone, kEmptyZone);
}

void TfrmSplash::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tryClose();
        return;
    }
    if (event->key() == Qt::Key_Escape) return; // only the go button, Enter or the timer close it
    QDialog::keyPressEvent(event);
}

// QDialog::reject would close the window regardless of loading; routing it through tryClose keeps
// the loading rule.
void TfrmSplash::reject() {
    tryClose();
}

void TfrmSplash::closeEvent(QCloseEvent* event) {
    // Ignoring the event here covers every way of closing, including the window system's own.
    if (!loaded_) {
        event->ignore();
        return;
    }
    autoClose_.stop();
    animation_.stop();
    event->accept();
    // Emitted only for an accepted close; runProgramBody waits for it.
    Q_EMIT splashClosed();
}

} // namespace kalvor
