// SPDX-License-Identifier: MIT
#pragma once
// The program-wide registries of ellipsoids and datums. They are created and filled on first
// use (thread-safe, once): the datum "WGE" (World Geodetic System 1984, ellipsoid "WE") and
// the ellipsoid "WE" (a = 6378137 m, 1/f = 298.257223563). They live until the program ends.
// Further registrations must come from one thread.
#include "geo/DatumList.h"
#include "geo/EllipsoidList.h"

#include <memory>

namespace kalvor::geo {

TkvDatumList& kvDatums();
TkvEllipsoidList& kvEllipsoids();

// The datum registered under "WGE" (the one GPS receivers report in).
std::shared_ptr<const TkvDatum> kvWgs84Datum();

// The ellipsoid registered under the datum's ellipsoid code, or null.
std::shared_ptr<const TkvEllipsoid> kvEllipsoidOf(const TkvDatum& datum);

// Registers the WGS 84 datum and ellipsoid as at start-up (replacing any records of those
// codes). The registries call it once on first use; calling it again is harmless.
void kvRegisterWgs84(TkvDatumList& datums, TkvEllipsoidList& ellipsoids);

} // namespace kalvor::geo
