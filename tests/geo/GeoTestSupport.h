// SPDX-License-Identifier: MIT
#pragma once
// Small helpers of the geodesy tests.
#include "geo/KvException.h"
#include "geo/ProjectionAbstract.h"

#include <cmath>
#include <functional>
#include <string>

namespace kalvor::geo::test {

inline constexpr double kDeg = M_PI / 180;

// A geodetic triple from degrees, latitude first as people write it.
inline TkvTriple geodetic(double latDeg, double lonDeg) {
    return {lonDeg * kDeg, latDeg * kDeg, 0};
}

// The message of the EkvException the action raises, or "(no error)".
inline std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EkvException& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace kalvor::geo::test
