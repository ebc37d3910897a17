// SPDX-License-Identifier: MIT
#pragma once
// TWheelZoom: how wheel notches and keys become zoom steps of the map. Plain logic, no
// window, so that the rules can be tested on their own.
//
// Wheel: up counts in the first counter and down in the second (swapped when inverted); a
// counter that reaches the skip count returns to 0 and makes one step: the first zooms in,
// the second out. Turning the other way in between does not reset a counter.
#include <optional>

namespace kalvor::mapui {

class TWheelZoom {
public:
    bool Invert = false;    // "SCROLL_INVERT": wheel up zooms out
    int Skip = 5;           // "SCROLL_SKIP": notches per step (at least 1)
    double Factor = 1.2;    // "MOUSE_ZOOM": scale multiplied per step in
    double FactorOut = 1.2; // "MOUSE_ZOOM": scale divided per step out (1.5 when unparsable)
    double KeyFactor = 1.5; // "KEYBOARD_ZOOM"
    double MinScale = 1.86; // the edition's zoom limits
    double MaxScale = 400;

    // One wheel notch (up = away from the user): +1 zoom in, −1 zoom out, 0 no step yet.
    int Notch(bool up);
    void ResetCounters() { counters_[0] = counters_[1] = 0; }

    // The scale after one wheel step (direction +1 in, −1 out), limited to the edition's
    // range; nothing when the scale already is at the limit in that direction (the test
    // uses the scale rounded to an integer).
    std::optional<double> WheelStep(double scale, int direction) const;
    // Keyboard "+": × KeyFactor, not above MaxScale; nothing at the limit.
    std::optional<double> KeyZoomIn(double scale) const;
    // Keyboard "−": ÷ KeyFactor rounded to an integer, not below MinScale; nothing at the
    // limit.
    std::optional<double> KeyZoomOut(double scale) const;

private:
    int counters_[2] = {0, 0};
};

} // namespace kalvor::mapui
