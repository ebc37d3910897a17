// SPDX-License-Identifier: MIT
#include "marks/MarkRecord.h"

#include <cmath>

namespace kalvor::marks {

bool IsRestorable(const TMarkView& v) {
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Scale) && v.Scale > 0 &&
           std::isfinite(v.Rotation);
}

float NormalisedRotation(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r; // -1e-9 + 360 rounds to 360 in single precision
}

} // namespace kalvor::marks
