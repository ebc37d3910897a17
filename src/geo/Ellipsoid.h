// SPDX-License-Identifier: MIT
#pragma once
// A reference ellipsoid. Every derived value is computed once, from the semi-major axis and
// the inverse flattening, when the record is made; records are immutable after that and are
// shared (never copied) by the registry and the projections that use them.
#include <string>

namespace kalvor::geo {

struct TkvEllipsoid {
    std::string Code;    // registry key, e.g. "WE"
    std::string Name;    // e.g. "World Geodetic System 1984 (WGS 84)"
    long double A = 0;   // semi-major axis, metres
    long double F = 0;   // flattening = 1 / inverse flattening
    long double B = 0;   // semi-minor axis = A - A*F, metres
    long double A2 = 0;  // A squared
    long double B2 = 0;  // B squared
    long double E2 = 0;  // first eccentricity squared = (A2 - B2) / A2
    long double E = 0;   // sqrt(E2)
    long double EP2 = 0; // second eccentricity squared = (A2 - B2) / B2
    long double EP = 0;  // sqrt(EP2)

    // Fills a record. The axis must be positive and finite; the inverse flattening must be
    // greater than 1, or infinite for a sphere. Throws std::invalid_argument otherwise.
    static TkvEllipsoid Make(std::string code, std::string name, long double semiMajorAxis,
                             long double inverseFlattening);
};

} // namespace kalvor::geo
