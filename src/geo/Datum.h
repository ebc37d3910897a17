// SPDX-License-Identifier: MIT
#pragma once
// A geodetic datum. The shift parameters are only kept with the datum: no datum
// transformation is performed anywhere, all coordinates stay in WGS 84.
#include <string>

namespace kalvor::geo {

struct TkvDatum {
    // 0 or 1: no shift parameters; 2: three-parameter shift; 3: seven-parameter shift.
    int Method = 0;
    std::string Code;                                   // registry key, e.g. "WGE"
    std::string Name;                                   // e.g. "World Geodetic System 1984"
    std::string EllipsoidCode;                          // code of the datum's ellipsoid, e.g. "WE"
    double DeltaX = 0, DeltaY = 0, DeltaZ = 0;          // shift to WGS 84, metres
    double SigmaX = 0, SigmaY = 0, SigmaZ = 0;          // accuracy of the shifts, metres
    double RotationX = 0, RotationY = 0, RotationZ = 0; // radians
    // Area of validity, radians.
    double WestLongitude = 0, SouthLatitude = 0, EastLongitude = 0, NorthLatitude = 0;
    double Scale = 1.0; // scale term of the seven-parameter shift
};

} // namespace kalvor::geo
