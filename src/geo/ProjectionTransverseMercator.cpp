// SPDX-License-Identifier: MIT
#include "geo/ProjectionTransverseMercator.h"

#include "geo/KvException.h"

#include <cmath>

namespace kalvor::geo {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoPi = 2 * kPi;
// Nine degrees in radians (pi/20), the distortion threshold used in both directions.
constexpr double kNineDegrees = 0.15707963267948966;
} // namespace

TkvProjectionTransverseMercator::TkvProjectionTransverseMercator() {
    // This is a qualified call because the base constructor skips Recompute and could not reach
    // this class virtually. The coefficients and grid window are therefore computed here, with
    // default stored_ (zeros, scale 1).
    TkvProjectionTransverseMercator::Recompute();
}

long double TkvProjectionTransverseMercator::radiusPrimeVertical(long double latitude) const {
    const long double s = std::sin(latitude);
    // Prime vertical radius N = a / sqrt(1 - e² sin² φ), equal to a at the equator.
    return a_ / std::sqrt(1.0L - e2_ * s * s);
}

long double TkvProjectionTransverseMercator::radiusMeridian(long double latitude) const {
    const long double s = std::sin(latitude);
    const long double denom = std::sqrt(1.0L - e2_ * s * s);
    // Meridian radius M = a(1 - e²) / (1 - e² sin² φ)^1.5, the rate of change of the arc with
    // latitude; about 6335439 m at the equator on WGS 84.
    return a_ * (1.0L - e2_) / (denom * denom * denom);
}

long double TkvProjectionTransverseMercator::MeridionalArc(long double latitude) const {
    // The arc is odd in latitude and zero at the equator; at pi/2 the sine terms nearly vanish,
    // and WGS 84 gives ap_ · pi/2 ≈ 10001965.7 m.
    return ap_ * latitude - bp_ * std::sin(2 * latitude) + cp_ * std::sin(4 * latitude) -
           dp_ * std::sin(6 * latitude) + ep_ * std::sin(8 * latitude);
}

void TkvProjectionTransverseMercator::Recompute() {
    // The ellipsoid constants are copied first because the coefficients below are built from a_
    // and b_.
    TkvProjectionAbstract::Recompute();
    // Neutral parameters let the grid window below be measured at unit scale about meridian 0 and
    // the equator; the stored values are put back at the end.
    centralMeridian_ = 0;
    originLatitude_ = 0;
    falseEasting_ = 0;
    falseNorthing_ = 0;
    scaleFactor_ = 1.0;

    // The third flattening, about 0.0016792 on WGS 84.
    const long double n = (a_ - b_) / (a_ + b_);
    const long double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    ap_ = a_ * (1 - n + 5 * (n2 - n3) / 4 + 81 * (n4 - n5) / 64);
    bp_ = 3 * a_ * (n - n2 + 7 * (n3 - n4) / 8 + 55 * n5 / 64) / 2;
    cp_ = 15 * a_ * (n2 - n3 + 3 * (n4 - n5) / 4) / 16;
    dp_ = 35 * a_ * (n3 - n4 + 11 * n5 / 16) / 48;
    ep_ = 315 * a_ * (n4 - n5) / 512;

    // The grid window: the image of the pole and of the equator 90 degrees out. Computing it
    // must not leave a warning behind.
    const std::string kept = Warnings();
    // A point 90 degrees out always sets 0236; restoring kept afterwards lets a correction warning
    // from SetParameters survive.
    double lon = kHalfPi, easting = 0, northing = 0;
    // With meridian 0, lon exactly pi/2 lies on the edge and is not corrected; deltaNorthing_
    // becomes the northing of the pole.
    computeForward(lon, kHalfPi, easting, northing);
    deltaNorthing_ = northing;
    // lon is an in-out argument, so it is reset before the second call.
    lon = kHalfPi;
    computeForward(lon, 0.0, easting, northing);
    deltaEasting_ = easting;
    Warn(kept);

    // A stored meridian in (pi, 2pi] is moved down by 2pi: 3pi/2 becomes -pi/2.
    centralMeridian_ =
        stored_.CentralMeridian > kPi ? stored_.CentralMeridian - kTwoPi : stored_.CentralMeridian;
    originLatitude_ = stored_.OriginLatitude;
    falseEasting_ = stored_.FalseEasting;
    falseNorthing_ = stored_.FalseNorthing;
    scaleFactor_ = stored_.ScaleFactor;
}

void TkvProjectionTransverseMercator::SetParameters(int, const TkvProjectionParameters& p) {
    // Warn keeps only the latest text, so when several values are corrected only the last one
    // stays readable, with scale factor taking precedence over meridian and meridian over origin
    // latitude.
    ClearWarnings();
    TkvProjectionParameters s = p;
    if (s.OriginLatitude < -kHalfPi || s.OriginLatitude > kHalfPi) {
        s.OriginLatitude = s.OriginLatitude < -kHalfPi ? -kHalfPi : kHalfPi;
        Warn(msg::OriginLatitudeCorrected);
    }
    if (s.CentralMeridian < -kPi || s.CentralMeridian > kTwoPi) {
        s.CentralMeridian = s.CentralMeridian < -kPi ? -kPi : kTwoPi;
        Warn(msg::MeridianCorrected);
    }
    if (s.ScaleFactor < 0.3 || s.ScaleFactor > 3.0) {
        s.ScaleFactor = s.ScaleFactor < 0.3 ? 0.3 : 3.0;
        Warn(msg::ScaleFactorCorrected);
    }
    // Parameters take effect only through stored_, because Recompute resets the working fields to
    // neutral values and then copies them back from it.
    stored_ = s;
    Recompute();
}

TkvTriple TkvProjectionTransverseMercator::Forward(const TkvTriple& geodetic) {
    ClearWarnings();
    // These checks run before clamping because a NaN fails both range comparisons and would pass
    // through unclamped.
    if (!std::isfinite(geodetic.Y))
        throw EkvException(msg::LatitudeOutOfScope, 0, RealText(geodetic.Y));
    if (!std::isfinite(geodetic.X))
        throw EkvException(msg::LongitudeOutOfScope, 0, RealText(geodetic.X));
    double lon = geodetic.X;
    double lat = geodetic.Y;
    if (lat < -kHalfPi || lat > kHalfPi) {
        lat = lat < -kHalfPi ? -kHalfPi : kHalfPi;
        Warn(msg::LatitudeCorrected);
    }
    TkvTriple out{0, 0, geodetic.Z};
    computeForward(lon, lat, out.X, out.Y);
    return out;
}

// The series itself, with the longitude corrections and warnings that belong to it (the
// caller clears and keeps the warnings).
void TkvProjectionTransverseMercator::computeForward(double& lon, double lat, double& easting,
                                                     double& northing) {
    // The shift is applied once: 3pi/2 becomes -pi/2.
    if (lon > kPi) lon -= kTwoPi;
    const double lon0 = centralMeridian_;
    // With meridian 170 degrees and lon -175, the test fires but d = -345 + 360 = 15 degrees, so
    // nothing is corrected. With meridian 0 and lon 100, d = 100 and lon becomes 90.
    if (lon < lon0 - kHalfPi || lon > lon0 + kHalfPi) {
        // More than 90 degrees out, unless the difference wraps across 180 degrees. The side
        // of the correction is that of the shorter way round, so a point far west goes to the
        // west edge whatever the central meridian.
        double d = lon - lon0;
        if (d > kPi) d -= kTwoPi;
        if (d <= -kPi) d += kTwoPi;
        if (d < -kHalfPi) {
            lon = lon0 - kHalfPi;
            Warn(msg::LongitudeCorrected);
        } else if (d > kHalfPi) {
            lon = lon0 + kHalfPi;
            Warn(msg::LongitudeCorrected);
        }
    }
    long double dl = static_cast<long double>(lon) - lon0;
    // In the 170 / -175 case dl wraps to 15 degrees, so that point is flagged distorted.
    if (dl > kPi) dl -= kTwoPi;
    if (dl < -kPi) dl += kTwoPi;
    // A difference below 2e-10 rad counts as zero, so a point on the central meridian gets exactly
    // the false easting.
    if (std::fabs(dl) < 2e-10L) dl = 0;
    // Judged after the wrap, so that a point just across 180 degrees from a central meridian
    // near it is not called distorted.
    if (std::fabs(dl) > kNineDegrees) Warn(msg::Distorted);

    const long double phi = lat;
    const long double s = std::sin(phi), c = std::cos(phi), t = std::tan(phi);
    const long double c3 = c * c * c, c5 = c3 * c * c, c7 = c5 * c * c;
    const long double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    // eta = e'² cos² φ, the ellipsoid term in the series coefficients.
    const long double eta = ep2_ * c * c, eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
    const long double sn = radiusPrimeVertical(phi);
    const long double tmd = MeridionalArc(phi);
    const long double tmdo = MeridionalArc(originLatitude_);
    const long double k0 = scaleFactor_;

    // On the central meridian only this term remains: northing = false northing + k0 · (M(φ) -
    // M(φ0)).
    const long double T1 = (tmd - tmdo) * k0;
    const long double T2 = sn * s * c * k0 / 2;
    const long double T3 = sn * s * c3 * k0 * (5 - t2 + 9 * eta + 4 * eta2) / 24;
    const long double T4 =
        sn * s * c5 * k0 *
        (61 - 58 * t2 + t4 + 270 * eta - 330 * t2 * eta + 445 * eta2 + 324 * eta3 -
         680 * t2 * eta2 + 88 * eta4 - 600 * t2 * eta3 - 192 * t2 * eta4) /
        720;
    const long double T5 = sn * s * c7 * k0 * (1385 - 3111 * t2 + 543 * t4 - t6) / 40320;
    const long double dl2 = dl * dl, dl4 = dl2 * dl2, dl6 = dl4 * dl2, dl8 = dl4 * dl4;
    // Even powers of dl give the northing and odd powers give the easting below, so mirroring a
    // point about the central meridian flips only the easting offset.
    northing = static_cast<double>(falseNorthing_ + T1 + dl2 * T2 + dl4 * T3 + dl6 * T4 + dl8 * T5);

    const long double T6 = sn * c * k0;
    const long double T7 = sn * c3 * k0 * (1 - t2 + eta) / 6;
    const long double T8 = sn * c5 * k0 *
                           (5 - 18 * t2 + t4 + 14 * eta - 58 * t2 * eta + 13 * eta2 + 4 * eta3 -
                            64 * t2 * eta2 - 24 * t2 * eta3) /
                           120;
    const long double T9 = sn * c7 * k0 * (61 - 479 * t2 + 179 * t4 - t6) / 5040;
    const long double dl3 = dl2 * dl, dl5 = dl4 * dl, dl7 = dl6 * dl;
    easting = static_cast<double>(falseEasting_ + dl * T6 + dl3 * T7 + dl5 * T8 + dl7 * T9);
}

TkvTriple TkvProjectionTransverseMercator::Inverse(const TkvTriple& grid) {
    ClearWarnings();
    const double e = grid.X, n = grid.Y;
    // The test is written as a negation so that NaN, which fails every comparison, reaches the
    // throw.
    if (!(e >= falseEasting_ - deltaEasting_ && e <= falseEasting_ + deltaEasting_))
        throw EkvException(msg::EastingOutOfScope, 0, RealText(e));
    if (!(n >= falseNorthing_ - deltaNorthing_ && n <= falseNorthing_ + deltaNorthing_))
        throw EkvException(msg::NorthingOutOfScope, 0, RealText(n));

    const long double k0 = scaleFactor_;
    const long double tmdo = MeridionalArc(originLatitude_);
    // This is the arc to the footpoint: false northing and scale are undone and the origin's arc
    // is added back.
    const long double tmd = tmdo + (static_cast<long double>(n) - falseNorthing_) / k0;

    // Footpoint latitude: five Newton steps on the meridional arc.
    long double phiF = tmd / radiusMeridian(0);
    for (int i = 0; i < 5; ++i)
        phiF += (tmd - MeridionalArc(phiF)) / radiusMeridian(phiF);

    const long double sr = radiusMeridian(phiF), sn = radiusPrimeVertical(phiF);
    const long double c = std::cos(phiF), t = std::tan(phiF);
    const long double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const long double eta = ep2_ * c * c, eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
    const long double sn2 = sn * sn, sn3 = sn2 * sn, sn5 = sn3 * sn2, sn7 = sn5 * sn2;
    const long double k02 = k0 * k0, k03 = k02 * k0, k04 = k02 * k02, k05 = k04 * k0,
                      k06 = k04 * k02, k07 = k06 * k0, k08 = k04 * k04;

    long double de = static_cast<long double>(e) - falseEasting_;
    // An offset under 0.1 mm from the false easting counts as the central meridian, so dl comes
    // out exactly 0.
    if (std::fabs(de) < 0.0001L) de = 0;
    const long double de2 = de * de, de3 = de2 * de, de4 = de2 * de2, de5 = de4 * de,
                      de6 = de4 * de2, de7 = de6 * de, de8 = de4 * de4;

    const long double T10 = t / (2 * sr * sn * k02);
    const long double T11 =
        t * (5 + 3 * t2 + eta - 4 * eta2 - 9 * t2 * eta) / (24 * sr * sn3 * k04);
    const long double T12 = t *
                            (61 + 90 * t2 + 46 * eta + 45 * t4 - 252 * t2 * eta - 3 * eta2 +
                             100 * eta3 - 66 * t2 * eta2 - 90 * t4 * eta + 88 * eta4 +
                             225 * t4 * eta2 + 84 * t2 * eta3 - 192 * t2 * eta4) /
                            (720 * sr * sn5 * k06);
    const long double T13 =
        t * (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) / (40320 * sr * sn7 * k08);
    // Even powers of the easting offset correct the footpoint latitude; odd powers give the
    // longitude difference below.
    long double phi = phiF - de2 * T10 + de4 * T11 - de6 * T12 + de8 * T13;

    const long double T14 = 1 / (sn * c * k0);
    const long double T15 = (1 + 2 * t2 + eta) / (6 * sn3 * c * k03);
    const long double T16 = (5 + 6 * eta + 28 * t2 - 3 * eta2 + 8 * t2 * eta + 24 * t4 - 4 * eta3 +
                             4 * t2 * eta2 + 24 * t2 * eta3) /
                            (120 * sn5 * c * k05);
    const long double T17 = (61 + 662 * t2 + 1320 * t4 + 720 * t6) / (5040 * sn7 * c * k07);
    const long double dl = de * T14 - de3 * T15 + de5 * T16 - de7 * T17;
    long double lon = centralMeridian_ + dl;

    // A latitude beyond a pole is reflected and the longitude turned half a revolution: 100
    // degrees north becomes 80, with the longitude plus 180.
    while (phi > kHalfPi) {
        phi = kPi - phi;
        lon += kPi;
        if (lon > kPi) lon -= kTwoPi;
    }
    while (phi < -kHalfPi) {
        phi = -(phi + kPi);
        lon += kPi;
        if (lon > kPi) lon -= kTwoPi;
    }
    // Only values beyond 2pi or below -pi are folded, so a result in (pi, 2pi] is left as it is.
    if (lon > kTwoPi) lon -= kTwoPi;
    if (lon < -kPi) lon += kTwoPi;
    // Distortion is judged on the series difference dl, which the pole fold and wrap above do not
    // change.
    if (std::fabs(dl) > kNineDegrees) Warn(msg::Distorted);
    return TkvTriple{static_cast<double>(lon), static_cast<double>(phi), grid.Z};
}

} // namespace kalvor::geo
