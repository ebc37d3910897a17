// SPDX-License-Identifier: MIT
#pragma once
// TtrBannerRotate: the banner place of a window. It paints the picture its rotator shows
// (TtrBannerRotator, which holds every rule), runs the timer the rotator asks for and turns
// mouse events into signals: a click or double click on the picture is one on the place.
//
// Painting: the background in the widget's colour unless Transparent, then the frame: the
// outer bevel, a border of BorderWidth in the widget's colour, the inner bevel.
#include "banners/BannerRotator.h"

#include <QTimer>
#include <QWidget>

namespace kalvor::bannersui {

class TtrBannerRotate : public QWidget {
    Q_OBJECT
public:
    enum class TBevel { None, Raised, Lowered };

    explicit TtrBannerRotate(QWidget* parent = nullptr,
                             banners::TRandomInt random = banners::clockRandom());

    banners::TtrBannerRotator& Rotator() { return rotator_; }
    banners::TtrBanners& Banners() { return rotator_.Banners(); }
    void SetActive(bool active) { rotator_.SetActive(active); }
    void SetInterval(std::uint32_t ms) { rotator_.SetInterval(ms); }
    void SetRandom(bool random) { rotator_.SetRandom(random); }
    void SetTransparent(bool transparent);
    bool Transparent() const { return rotator_.Transparent; }

    TBevel BevelOuter = TBevel::None;
    TBevel BevelInner = TBevel::None;
    int BevelWidth = 1;
    int BorderWidth = 0;

    // The hint and tag of the place: what the main window copies from the shown banner.
    std::int64_t Tag = 0;

    // The timer the rotator runs on (tests look at it).
    const QTimer& Timer() const { return timer_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void mouseEntered();
    void mouseLeft();
    // After a banner was shown (the rotator's OnChangeBanner).
    void bannerChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int frameWidth() const;

    banners::TtrBannerRotator rotator_;
    QTimer timer_;
};

} // namespace kalvor::bannersui
