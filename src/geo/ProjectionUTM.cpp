// SPDX-License-Identifier: MIT
#include "geo/ProjectionUTM.h"

#include "geo/KvException.h"

#include <cmath>

namespace kalvor::geo {
namespace {
// kTwoPi is the upper bound of the longitudes ZoneFor and Forward accept.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kSouthLimit = -1.4049900478554354; // -80.5 degrees
constexpr double kNorthLimit = 1.4748032179352084;  // 84.5 degrees
constexpr double kScale = 0.9996;
constexpr double kFalseEasting = 500000.0;
constexpr double kSouthernFalseNorthing = 10000000.0;
} // namespace

// inner_ is built in the initializer list, before Recompute hands it the datum; the qualified call
// makes this class's version run in the constructor.
TkvProjectionUTM::TkvProjectionUTM() : inner_(std::make_unique<TkvProjectionTransverseMercator>()) {
    TkvProjectionUTM::Recompute();
}

TkvProjectionUTM::~TkvProjectionUTM() = default;

void TkvProjectionUTM::Recompute() {
    TkvProjectionAbstract::Recompute();
    inner_->SetDatum(Datum());
}

void TkvProjectionUTM::SetParameters(int zone, const TkvProjectionParameters&) {
    ClearWarnings();
    if (zone < 0 || zone > 60) throw EkvException(msg::ZoneOutOfScope, zone, "");
    zone_ = zone;
    Recompute();
}

int TkvProjectionUTM::ZoneFor(double longitude, double latitude) {
    // The negated test also rejects a NaN longitude, and a non-finite latitude gives 0 too.
    if (!(longitude >= -kPi && longitude <= kTwoPi) || !std::isfinite(latitude)) return 0;
    // Longitude in degrees divided by six, one unit per zone; the 5e-8 lifts a value that rounding
    // left just below a whole number onto it.
    const long double zoneUnits = static_cast<long double>(longitude) * 180 / (6 * kPi);
    // Example: 10 degrees gives 1.67 + 31 = 32.67, truncated to 32; -177 degrees gives -29.5 + 31
    // = 1.5, zone 1; 183 degrees takes the second branch, 30.5 - 29 = 1.5, zone 1.
    int zone = longitude < kPi ? static_cast<int>(std::trunc(zoneUnits + 31 + 5e-8L))
                               : static_cast<int>(std::trunc(zoneUnits - 29 + 5e-8L));
    // A longitude a rounding error below 180 degrees reaches 61 through the nudge and is wrapped
    // to zone 1, the zone 180 itself gets (30 - 29 = 1).
    if (zone > 60) zone = 1;

    const double lonD = longitude * kDegreesPerRadian;
    const double latD = latitude * kDegreesPerRadian;
    // Tested in order, so where ranges overlap the later one wins: latitude 60, longitude 2.5
    // first gets 31 and ends as 32.
    if (latD > 55 && latD < 64) {
        if (lonD > -1 && lonD < 3) zone = 31;
        if (lonD > 2 && lonD < 12) zone = 32;
    }
    if (latD > 71) {
        if (lonD > -1 && lonD < 9) zone = 31;
        if (lonD > 8 && lonD < 21) zone = 33;
        if (lonD > 20 && lonD < 33) zone = 35;
        if (lonD > 32 && lonD < 42) zone = 37;
    }
    return zone;
}

double TkvProjectionUTM::CentralMeridianOf(int zone) {
    // Zones from 31 up lie east of 0: zone 31 gives 3 degrees. Lower zones are given in 180..360:
    // zone 1 gives 183, zone 30 gives 357.
    const long double degrees = zone >= 31 ? 6.0L * zone - 183 : 6.0L * zone + 177;
    return static_cast<double>(degrees * kPi / 180);
}

void TkvProjectionUTM::resetWorking() {
    // Each conversion starts from the UTM constants; Forward and Inverse then set only the
    // meridian and the false northing.
    originLatitude_ = 0;
    centralMeridian_ = 0;
    falseEasting_ = kFalseEasting;
    falseNorthing_ = 0;
    scaleFactor_ = kScale;
}

TkvTriple TkvProjectionUTM::runInner(bool forward, const TkvTriple& in) {
    inner_->SetDatum(Datum());
    // The inner projection gets its full parameter set on each call, so one object serves both
    // directions.
    inner_->SetParameters(0, TkvProjectionParameters{originLatitude_, centralMeridian_,
                                                     falseEasting_, falseNorthing_, scaleFactor_});
    const TkvTriple out = forward ? inner_->Forward(in) : inner_->Inverse(in);
    Warn(inner_->Warnings());
    return out;
}

TkvTriple TkvProjectionUTM::Forward(const TkvTriple& geodetic) {
    ClearWarnings();
    resetWorking();
    const double lon = geodetic.X, lat = geodetic.Y;
    if (!(lat >= kSouthLimit && lat <= kNorthLimit))
        throw EkvException(msg::LatitudeOutOfScope, 0, RealText(lat));
    if (!(lon >= -kPi && lon <= kTwoPi))
        throw EkvException(msg::LongitudeOutOfScope, 0, RealText(lon));
    // Negative longitudes are moved into 0..2pi, the range CentralMeridianOf uses for zones below
    // 31.
    const double passedLon = lon < 0 ? lon + kTwoPi : lon;
    // Chosen once and kept for later points, even when this call then throws.
    if (zone_ == 0) zone_ = ZoneFor(lon, lat);
    centralMeridian_ = CentralMeridianOf(zone_);
    // Hemisphere by the latitude's sign; a latitude of exactly 0 counts as northern.
    falseNorthing_ = lat < 0 ? kSouthernFalseNorthing : 0;

    const TkvTriple out = runInner(true, TkvTriple{passedLon, lat, geodetic.Z});
    if (out.X < 100000 || out.X > 900000 || out.Y < 0 || out.Y > 10000000)
        throw EkvException(msg::ZoneOutOfScope, zone_, "");
    return out;
}

TkvTriple TkvProjectionUTM::Inverse(const TkvTriple& grid) {
    ClearWarnings();
    resetWorking();
    if (!(grid.X >= 100000 && grid.X <= 900000))
        throw EkvException(msg::EastingOutOfScope, 0, RealText(grid.X));
    if (!(grid.Y >= 0 && grid.Y <= 10000000))
        throw EkvException(msg::NorthingOutOfScope, 0, RealText(grid.Y));
    // The zone's own central meridian: any offset here would shift every result east.
    centralMeridian_ = CentralMeridianOf(zone_);
    // A grid position cannot show its hemisphere, so southern_ decides the false northing.
    falseNorthing_ = southern_ ? kSouthernFalseNorthing : 0;

    const TkvTriple out = runInner(false, grid);
    // Y of the result is the latitude in radians, checked against the band Forward accepts.
    if (out.Y < kSouthLimit || out.Y > kNorthLimit)
        throw EkvException(msg::ZoneOutOfScope, zone_, "");
    return out;
}

} // namespace kalvor::geo
