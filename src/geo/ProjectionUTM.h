// SPDX-License-Identifier: MIT
#pragma once
// Universal Transverse Mercator: chooses a zone and drives an inner Transverse Mercator
// object with the UTM constants (scale 0.9996, false easting 500000 m, false northing 0, or
// 10000000 m for a point south of the equator).
//
// The zone: an object starts with none (0). Its first Forward chooses one from that point
// (ZoneFor) and keeps it, so every later conversion uses the same zone, as a position track
// needs, until SetZone/SetParameters sets another one (0 lets the next Forward choose again).
// A point whose grid position falls outside the kept zone's range raises 0225.
#include "geo/ProjectionAbstract.h"
#include "geo/ProjectionTransverseMercator.h"

#include <memory>

namespace kalvor::geo {

class TkvProjectionUTM : public TkvProjectionAbstract {
public:
    TkvProjectionUTM();
    ~TkvProjectionUTM() override;

    std::string GetCode() const override { return "UTM"; }
    std::string GetName() const override { return "Universal Transverse Mercator (UTM)"; }
    int GetDescriptor() const override { return 64; }
    void Recompute() override;

    // Sets the zone, 0..60 (0 = choose from the next Forward point); raises 0225 outside that
    // range and keeps the old zone. The other parameters are ignored.
    void SetParameters(int zone, const TkvProjectionParameters& parameters) override;
    void SetZone(int zone) { SetParameters(zone, {}); }
    int Zone() const { return zone_; }

    // Grid values given to Inverse are southern-hemisphere ones (false northing 10000000 m).
    // Off by default: Inverse then converts northern-hemisphere values only.
    void SetSouthernHemisphere(bool southern) { southern_ = southern; }
    bool SouthernHemisphere() const { return southern_; }

    // (longitude, latitude) radians -> (easting, northing) metres in Zone() (chosen first when
    // 0). Raises 0210 for a latitude outside -80.5..84.5 degrees, 0211 for a longitude outside
    // -pi..2pi, 0225 when the result lies outside the zone's range (easting 100000..900000 m,
    // northing 0..10000000 m). Warnings of the inner projection are passed on.
    TkvTriple Forward(const TkvTriple& geodetic) override;

    // (easting, northing) metres in Zone() -> (longitude, latitude) radians. Raises 0215 for an
    // easting outside 100000..900000 m, 0216 for a northing outside 0..10000000 m, 0225 when
    // the latitude found lies outside -80.5..84.5 degrees. The longitude may come out in
    // (pi, 2pi] for zones next to 180 degrees.
    TkvTriple Inverse(const TkvTriple& grid) override;

    // The zone of a point, longitude in [-pi, 2pi] and latitude radians: six-degree zones
    // from 180 degrees west, with these exceptions, each overriding the ones before:
    //   55 < lat < 64 and -1 < lon < 3  -> 31;   55 < lat < 64 and 2 < lon < 12 -> 32;
    //   lat > 71 and -1 < lon < 9 -> 31;  8 < lon < 21 -> 33;  20 < lon < 33 -> 35;
    //   32 < lon < 42 -> 37   (degrees). Returns 0 for a longitude outside [-pi, 2pi].
    static int ZoneFor(double longitude, double latitude);

    // The central meridian of a zone, radians (zone 0 gives 177 degrees).
    static double CentralMeridianOf(int zone);

private:
    void resetWorking();
    TkvTriple runInner(bool forward, const TkvTriple& in);

    int zone_ = 0;
    bool southern_ = false;
    std::unique_ptr<TkvProjectionTransverseMercator> inner_;
};

} // namespace kalvor::geo
