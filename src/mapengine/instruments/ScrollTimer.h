// SPDX-License-Identifier: MIT
#pragma once
// The timer that paces edge scrolling and autoscroll. The host supplies it (a window timer in
// the widget, a hand-driven clock in tests) and calls TMapInstruments::TimerTick on every
// expiry; the instruments never wait themselves.
namespace kalvor::instruments {

class IScrollTimer {
public:
    virtual ~IScrollTimer() = default;
    // Expire every `intervalMs` milliseconds (at least 1) until stopped; restarts a running one.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
};

} // namespace kalvor::instruments
