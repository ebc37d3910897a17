// SPDX-License-Identifier: MIT
#pragma once
// The common part of the map projections: geodetic coordinates (longitude, latitude in
// radians on the ellipsoid of the projection's datum) to grid coordinates (easting, northing
// in metres) and back.
//
// Outcomes of a conversion: a result; a result with a warning (an input was corrected, or the
// result is distorted), readable from Warnings() until the next operation; or EkvException
// with a numbered message and no result. Warnings() always describes the most recent
// SetParameters or conversion only: each of them clears it when it starts.
//
// A projection is not synchronised; use one object from one thread.
#include "geo/Datum.h"
#include "geo/Ellipsoid.h"

#include <memory>
#include <string>

namespace kalvor::geo {

// A coordinate triple. Geodetic: X = longitude, Y = latitude (radians). Grid: X = easting,
// Y = northing (metres). Z is copied from input to output unchanged by every conversion.
struct TkvTriple {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// The parameters of SetParameters; each projection uses the ones it needs.
struct TkvProjectionParameters {
    double OriginLatitude = 0;  // radians
    double CentralMeridian = 0; // radians
    double FalseEasting = 0;    // metres
    double FalseNorthing = 0;   // metres
    double ScaleFactor = 1.0;
};

class TkvProjectionAbstract {
public:
    // Binds the WGS 84 datum of the program-wide registry (creating the registries if needed).
    // Throws EkvException when that datum's ellipsoid is not registered.
    TkvProjectionAbstract();
    virtual ~TkvProjectionAbstract();
    TkvProjectionAbstract(const TkvProjectionAbstract&) = delete;
    TkvProjectionAbstract& operator=(const TkvProjectionAbstract&) = delete;

    virtual std::string GetCode() const = 0;
    virtual std::string GetName() const = 0;
    // A numeric descriptor of the class (0 here); informative only.
    virtual int GetDescriptor() const { return 0; }
    // Refreshes every derived constant; here: copies the constants of the datum's ellipsoid,
    // looked up again in the program-wide registry.
    virtual void Recompute();
    // Sets the projection's parameters; the base does nothing.
    virtual void SetParameters(int zone, const TkvProjectionParameters& parameters);
    virtual TkvTriple Forward(const TkvTriple& geodetic) = 0;
    virtual TkvTriple Inverse(const TkvTriple& grid) = 0;

    // Binds another datum and recomputes when it differs from the current one. Throws
    // EkvException (message NoEllipsoid) when the datum is null or its ellipsoid is not
    // registered; the projection then keeps its datum.
    void SetDatum(std::shared_ptr<const TkvDatum> datum);
    const std::shared_ptr<const TkvDatum>& Datum() const { return datum_; }
    const std::shared_ptr<const TkvEllipsoid>& Ellipsoid() const { return ellipsoid_; }

    // The last warning text of the most recent operation, empty when it gave none.
    const std::string& Warnings() const { return warnings_; }

    // Half-widths of the grid window that the inverse conversion accepts, metres.
    double DeltaEasting() const { return deltaEasting_; }
    double DeltaNorthing() const { return deltaNorthing_; }

protected:
    void ClearWarnings() { warnings_.clear(); }
    void Warn(const std::string& text) { warnings_ = text; }

    // Working parameters of the conversions.
    double scaleFactor_ = 1.0;   // k0
    double falseEasting_ = 0;    // metres
    double falseNorthing_ = 0;   // metres
    double centralMeridian_ = 0; // radians
    double originLatitude_ = 0;  // radians
    double deltaEasting_ = 0;    // metres
    double deltaNorthing_ = 0;   // metres
    // Constants of the ellipsoid, copied by Recompute.
    long double a_ = 0, b_ = 0, a2_ = 0, b2_ = 0, e2_ = 0, e_ = 0, ep2_ = 0;

private:
    void copyEllipsoid();
    std::shared_ptr<const TkvDatum> datum_;
    std::shared_ptr<const TkvEllipsoid> ellipsoid_;
    std::string warnings_;
};

} // namespace kalvor::geo
