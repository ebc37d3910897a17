// SPDX-License-Identifier: MIT
#pragma once
// Transverse Mercator with free parameters, computed with the classical series in powers of
// the longitude difference (to the eighth power), the meridional arc expanded in the third
// flattening n to the fifth power. All series arithmetic is in long double.
//
// Accuracy against the exact projection on WGS 84 (measured against GeographicLib): within
// 2.5e-5 m up to 4 degrees from the central meridian (the worst at the equator; 3e-6 m up to
// 3 degrees), 5e-4 m up to 6 degrees, 1.5e-2 m up to 9 degrees. Farther out the result is
// flagged as distorted (warning 0236) but still produced.
#include "geo/ProjectionAbstract.h"

namespace kalvor::geo {

class TkvProjectionTransverseMercator : public TkvProjectionAbstract {
public:
    TkvProjectionTransverseMercator();

    std::string GetCode() const override { return "TMR"; }
    std::string GetName() const override { return "Transverse Mercator"; }
    int GetDescriptor() const override { return 143; }
    void Recompute() override;

    // Uses OriginLatitude, CentralMeridian, FalseEasting, FalseNorthing and ScaleFactor (the
    // zone is ignored). Out-of-range values are corrected with a warning: origin latitude to
    // [-pi/2, pi/2] (0244), central meridian to [-pi, 2pi] (0245), scale factor to [0.3, 3]
    // (0248).
    void SetParameters(int zone, const TkvProjectionParameters& parameters) override;

    // (longitude, latitude) radians -> (easting, northing) metres. Corrects a latitude beyond
    // the poles (0240) and a longitude more than 90 degrees from the central meridian (0241);
    // warns 0236 when the point lies more than 9 degrees from the central meridian. A
    // non-finite coordinate raises 0210 or 0211.
    TkvTriple Forward(const TkvTriple& geodetic) override;

    // (easting, northing) metres -> (longitude, latitude) radians. Raises 0215 or 0216 when a
    // value lies outside the grid window (false origin +- DeltaEasting / DeltaNorthing) or is
    // not finite; warns 0236 when the result lies more than 9 degrees from the central
    // meridian. The longitude may come out in (pi, 2pi] for central meridians near 180 degrees.
    TkvTriple Inverse(const TkvTriple& grid) override;

    // The parameters as stored by the last SetParameters (after correction).
    const TkvProjectionParameters& Parameters() const { return stored_; }

    // The meridional arc from the equator to the latitude (radians), metres, scale 1.
    long double MeridionalArc(long double latitude) const;

private:
    long double radiusPrimeVertical(long double latitude) const; // SPHSN
    long double radiusMeridian(long double latitude) const;      // SPHSR
    void computeForward(double& longitude, double latitude, double& easting, double& northing);

    TkvProjectionParameters stored_;
    long double ap_ = 0, bp_ = 0, cp_ = 0, dp_ = 0, ep_ = 0; // meridional-arc coefficients
};

} // namespace kalvor::geo
