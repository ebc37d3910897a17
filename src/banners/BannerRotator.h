// SPDX-License-Identifier: MIT
#pragma once
// TtrBannerRotator: the rules of a banner rotator without a window. It shows one banner of
// its collection at a time and moves on at every tick of its timer, in collection order or in
// a random order where every banner comes PassCount times per cycle. The widget
// (banners/ui/BannerRotate.h) runs the timer it asks for and paints Shown().
//
// The timer is the host's: the rotator says through OnTimer whether it must run and at
// which interval (ms), and the host calls Advance at each tick. Random numbers come from the
// injected source. Single-threaded; events are raised synchronously.
#include "banners/Banner.h"
#include "banners/RandomSource.h"

#include <functional>
#include <vector>

namespace kalvor::banners {

class TtrBannerRotator {
public:
    explicit TtrBannerRotator(TRandomInt random = clockRandom());

    // The rotation runs (the timer runs exactly while active and not paused). Activating
    // refills the pass counts in random mode and advances once at once.
    bool Active() const { return active_; }
    void SetActive(bool active);
    // The default display time in ms (1000).
    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t ms);
    // Random order with pass counts; turning it on refills the pass counts.
    bool Random() const { return random_; }
    void SetRandom(bool random);
    // The place shows no background of its own (the widget's painting).
    bool Transparent = false;

    // The banner shown, -1 for none. Setting a value outside the collection clears the
    // picture; setting the current value does nothing.
    int CurrentBanner() const { return current_; }
    void SetCurrentBanner(int index);

    TtrBanners& Banners() { return banners_; }
    const TtrBanners& Banners() const { return banners_; }

    // The timer's tick: moves to the next banner (nothing without banners).
    //  - Sequential: the next banner after the current one (wrapping) whose PassCount is
    //    above 0; when all are 0 nothing is shown.
    //  - Random: a banner with passes left other than the one shown last; the last again when
    //    only it has any; after a refill that leaves none with passes, nothing is shown and
    //    the rotation stops (Active becomes false).
    void Advance();
    // The mouse over the place: the timer stops while paused. Pause and Resume are not a
    // toggle, so unbalanced enter and leave events cannot invert it.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }

    // The timer the host must run.
    bool TimerRunning() const { return active_ && !paused_; }
    std::uint32_t TimerInterval() const { return timerInterval_; }

    // The picture in the place, with the shown banner's Center, Stretch and Transparent.
    const TtrImageBuffer& Shown() const { return shown_; }

    // Before a banner is shown: the handler may point `banner` at another banner to show.
    std::function<void(int index, const TtrBanner*& banner)> OnBeforeBanner;
    // After a banner was shown.
    std::function<void(int index, const TtrBanner& banner)> OnChangeBanner;
    // The picture changed (shown or cleared): the host repaints.
    std::function<void()> OnPicture;
    // Whether the timer runs, or its interval, changed.
    std::function<void(bool running, std::uint32_t intervalMs)> OnTimer;

private:
    void refill();
    void setTimerInterval(std::uint32_t ms);
    void timerChanged(bool wasRunning, std::uint32_t wasInterval);
    void advanceSequential();
    void advanceRandom();

    TRandomInt randomInt_;
    TtrBanners banners_;
    bool active_ = false;
    bool random_ = false;
    bool paused_ = false;
    std::uint32_t interval_ = 1000;
    std::uint32_t timerInterval_ = 1000;
    int current_ = -1;
    std::vector<std::uint32_t> passes_; // remaining showings per banner in this cycle
    int last_ = -1;                     // the banner chosen last in random mode
    TtrImageBuffer shown_;
};

} // namespace kalvor::banners
