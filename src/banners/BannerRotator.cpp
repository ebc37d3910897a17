// SPDX-License-Identifier: MIT
#include "banners/BannerRotator.h"

#include <algorithm>

namespace kalvor::banners {

TtrBannerRotator::TtrBannerRotator(TRandomInt random) : randomInt_(std::move(random)) {}

// OnTimer is called only when the running state or the interval actually changed, not on every
// setter call.
void TtrBannerRotator::timerChanged(bool wasRunning, std::uint32_t wasInterval) {
    if ((wasRunning != TimerRunning() || wasInterval != timerInterval_) && OnTimer)
        OnTimer(TimerRunning(), timerInterval_);
}

void TtrBannerRotator::setTimerInterval(std::uint32_t ms) {
    const bool running = TimerRunning();
    const std::uint32_t was = timerInterval_;
    timerInterval_ = ms;
    timerChanged(running, was);
}

// The running state is read before active_ changes so the comparison sees the change. Activating
// starts a fresh random cycle and shows a banner at once.
void TtrBannerRotator::SetActive(bool active) {
    if (active == active_) return;
    const bool running = TimerRunning();
    active_ = active;
    if (active_ && random_) refill();
    timerChanged(running, timerInterval_);
    if (active_) Advance();
}

// This sets the timer even while a banner with its own Interval is shown; the next Advance picks
// the interval again.
void TtrBannerRotator::SetInterval(std::uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    setTimerInterval(ms);
}

void TtrBannerRotator::SetRandom(bool random) {
    if (random == random_) return;
    random_ = random;
    // Switching random off leaves passes_ as it is; it is refilled whenever random mode is
    // switched on again.
    if (random_) refill();
}

// Pausing and resuming change only the timer state; the shown banner stays.
void TtrBannerRotator::Pause() {
    const bool running = TimerRunning();
    paused_ = true;
    timerChanged(running, timerInterval_);
}

void TtrBannerRotator::Resume() {
    const bool running = TimerRunning();
    paused_ = false;
    timerChanged(running, timerInterval_);
}

// passes_ runs parallel to the banners, each starting at its PassCount.
void TtrBannerRotator::refill() {
    if (!random_) return;
    passes_.clear();
    for (int i = 0; i < banners_.Count(); ++i)
        passes_.push_back(banners_.Items(i).PassCount);
}

void TtrBannerRotator::SetCurrentBanner(int index) {
    if (index == current_) return;
    // An out-of-range index clears the picture and sets current_ to -1, then notifies OnPicture.
    if (index < 0 || index >= banners_.Count()) {
        current_ = -1;
        shown_.Picture = QImage();
        if (OnPicture) OnPicture();
        return;
    }
    current_ = index;
    const TtrBanner* banner = &banners_.Items(index);
    // OnBeforeBanner runs before shown_ takes the banner's image; the deque keeps this pointer
    // valid while banners are added.
    if (OnBeforeBanner) OnBeforeBanner(index, banner);
    shown_.Center = banner->Image.Center;
    shown_.Stretch = banner->Image.Stretch;
    shown_.Transparent = banner->Image.Transparent;
    shown_.Picture = banner->Image.Picture;
    if (OnPicture) OnPicture();
    if (OnChangeBanner) OnChangeBanner(index, *banner);
}

void TtrBannerRotator::Advance() {
    if (banners_.Count() == 0) return;
    if (random_)
        advanceRandom();
    else
        advanceSequential();
}

void TtrBannerRotator::advanceSequential() {
    const int count = banners_.Count();
    for (int tries = 0; tries < count; ++tries) {
        // At the start current_ is -1, so the first banner tried is index 0.
        if (current_ + 1 == count) current_ = -1; // wraps without clearing the picture
        const TtrBanner& next = banners_.Items(current_ + 1);
        // Banners with PassCount 0 are skipped. With 3 banners, current 0, banner 1 at 0 and
        // banner 2 at 1, banner 2 is shown. At most count banners are tried.
        if (next.PassCount > 0) {
            // The interval is set before the banner changes, so OnTimer fires before the picture
            // callbacks.
            setTimerInterval(next.Interval > 0 ? next.Interval : interval_);
            SetCurrentBanner(current_ + 1);
            return;
        }
        ++current_;
    }
}

void TtrBannerRotator::advanceRandom() {
    // A size mismatch means banners were added or cleared since the last fill, so the cycle starts
    // again.
    if (passes_.size() != static_cast<std::size_t>(banners_.Count())) refill();
    const auto withPasses = [this] {
        return static_cast<int>(
            std::count_if(passes_.begin(), passes_.end(), [](std::uint32_t p) { return p > 0; }));
    };
    int left = withPasses();
    if (left == 0) {
        refill();
        left = withPasses();
        if (left == 0) { // every PassCount is 0: nothing to show
            SetActive(false);
            return;
        }
    }
    // A uniform pick among the banners with passes left other than the last one shown; the
    // last one again when only it has any.
    std::vector<int> candidates;
    for (std::size_t i = 0; i < passes_.size(); ++i)
        if (passes_[i] > 0 && static_cast<int>(i) != last_)
            candidates.push_back(static_cast<int>(i));
    const int chosen = candidates.empty()
                           ? last_
                           : candidates[randomInt_(static_cast<std::uint32_t>(candidates.size()))];
    last_ = chosen;
    std::uint32_t& remaining = passes_[static_cast<std::size_t>(chosen)];
    // Example: passes {0, 3}. Only banner 1 has passes left, so it drops from 3 to 0 at once
    // instead of showing three times in a row, and the next Advance refills the cycle.
    if (left == 1 && remaining > 1) remaining = 1; // it would have to come twice in a row
    --remaining;
    const TtrBanner& banner = banners_.Items(chosen);
    setTimerInterval(banner.Interval > 0 ? banner.Interval : interval_);
    SetCurrentBanner(chosen); // the one shown already stays as it is
}

} // namespace kalvor::banners
