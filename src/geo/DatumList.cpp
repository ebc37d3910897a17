// SPDX-License-Identifier: MIT
#include "geo/DatumList.h"

#include <stdexcept>

namespace kalvor::geo {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kArcSecondsPerRadian = 206264.8062471;

// Whole-world validity in radians: longitude from -pi to pi, latitude from -pi/2 to pi/2.
void setWholeWorld(TkvDatum& d) {
    d.WestLongitude = -kPi;
    d.SouthLatitude = -kPi / 2;
    d.EastLongitude = kPi;
    d.NorthLatitude = kPi / 2;
}
} // namespace

std::shared_ptr<const TkvDatum> TkvDatumList::Register(int method, const std::string& code,
                                                       const std::string& name,
                                                       const std::string& /*alias*/,
                                                       const std::string& ellipsoidCode,
                                                       const Numbers& p) {
    TkvDatum d;
    d.Method = method;
    d.Code = code;
    d.Name = name;
    d.EllipsoidCode = ellipsoidCode;
    switch (method) {
    // Methods 0 and 1 read nothing from p; shifts stay 0 and scale stays 1.
    case 0:
    case 1:
        setWholeWorld(d);
        break;
    // The shifts and their accuracies alternate in p; the validity area comes in degrees, e.g.
    // p[6] = -90 gives a south latitude of -pi/2.
    case 2:
        d.DeltaX = p[0];
        d.SigmaX = p[1];
        d.DeltaY = p[2];
        d.SigmaY = p[3];
        d.DeltaZ = p[4];
        d.SigmaZ = p[5];
        d.SouthLatitude = p[6] * kRadiansPerDegree;
        d.NorthLatitude = p[7] * kRadiansPerDegree;
        d.WestLongitude = p[8] * kRadiansPerDegree;
        d.EastLongitude = p[9] * kRadiansPerDegree;
        break;
    case 3:
        d.DeltaX = p[0];
        d.DeltaY = p[1];
        d.DeltaZ = p[2];
        // Arc-seconds are divided by the arc-seconds in a radian, so a rotation of 1" becomes
        // about 4.848e-6 radians.
        d.RotationX = p[3] / kArcSecondsPerRadian;
        d.RotationY = p[4] / kArcSecondsPerRadian;
        d.RotationZ = p[5] / kArcSecondsPerRadian;
        d.Scale = p[6];
        // p holds no validity area for method 3, so it covers the whole world.
        setWholeWorld(d);
        break;
    default:
        // The throw happens before anything is stored, so an unknown method leaves the list as it
        // was.
        throw std::invalid_argument("datum " + code + ": unknown method " + std::to_string(method));
    }
    // The record is immutable once built; the pointer returned is the one now stored under the
    // code.
    auto record = std::make_shared<const TkvDatum>(std::move(d));
    list_.Put(code, record);
    return record;
}

std::shared_ptr<const TkvDatum> TkvDatumList::Find(std::string_view code) const {
    // Exact, case-sensitive lookup; null when no datum has the code.
    return list_.Find(code);
}

int TkvDatumList::IndexOf(std::string_view code) const {
    return list_.IndexOf(code);
}

} // namespace kalvor::geo
