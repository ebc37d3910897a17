// SPDX-License-Identifier: MIT
#include "geo/Ellipsoid.h"

#include <cmath>
#include <stdexcept>

namespace kalvor::geo {

TkvEllipsoid TkvEllipsoid::Make(std::string code, std::string name, long double semiMajorAxis,
                                long double inverseFlattening) {
    if (!std::isfinite(semiMajorAxis) || semiMajorAxis <= 0)
        throw std::invalid_argument("ellipsoid " + code + ": semi-major axis must be positive");
    // NaN is tested on its own because it compares false with 1 and would slip past; positive
    // infinity passes and yields a sphere.
    if (std::isnan(inverseFlattening) || inverseFlattening <= 1)
        throw std::invalid_argument("ellipsoid " + code +
                                    ": inverse flattening must be greater than 1");
    TkvEllipsoid e;
    e.Code = std::move(code);
    e.Name = std::move(name);
    e.A = semiMajorAxis;
    // On WGS 84, 1/f = 298.257223563 gives F ≈ 0.0033528 and B ≈ 6356752.314 m; infinity gives F =
    // 0, hence B = A and every eccentricity value 0.
    e.F = std::isinf(inverseFlattening) ? 0.0L : 1.0L / inverseFlattening;
    e.B = e.A - e.A * e.F;
    e.A2 = e.A * e.A;
    e.B2 = e.B * e.B;
    e.E2 = (e.A2 - e.B2) / e.A2;
    e.E = std::sqrt(e.E2);
    e.EP2 = (e.A2 - e.B2) / e.B2;
    e.EP = std::sqrt(e.EP2);
    return e;
}

} // namespace kalvor::geo
