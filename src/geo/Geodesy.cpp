// SPDX-License-Identifier: MIT
#include "geo/Geodesy.h"

namespace kalvor::geo {
namespace {
struct Registries {
    TkvDatumList datums;
    TkvEllipsoidList ellipsoids;
    // Because the constructor fills both lists, the first caller of either accessor already finds
    // "WGE" and "WE".
    Registries() { kvRegisterWgs84(datums, ellipsoids); }
};

Registries& registries() {
    // A function-local static is initialised exactly once even under concurrent first calls, and
    // does not depend on the order of static initialisation across files.
    static Registries r; // created once, on first use, freed at program end
    return r;
}
} // namespace

void kvRegisterWgs84(TkvDatumList& datums, TkvEllipsoidList& ellipsoids) {
    datums.Register(0, "WGE", "World Geodetic System 1984", "WGS_1984", "WE");
    ellipsoids.Register("WE", "World Geodetic System 1984 (WGS 84)", "WGS_1984", 6378137.0L,
                        298.257223563L);
}

TkvDatumList& kvDatums() {
    return registries().datums;
}
TkvEllipsoidList& kvEllipsoids() {
    return registries().ellipsoids;
}

std::shared_ptr<const TkvDatum> kvWgs84Datum() {
    return kvDatums().Find("WGE");
}

std::shared_ptr<const TkvEllipsoid> kvEllipsoidOf(const TkvDatum& datum) {
    // The ellipsoid is looked up afresh on each call, so the next caller sees a re-registered
    // code.
    return kvEllipsoids().Find(datum.EllipsoidCode);
}

} // namespace kalvor::geo
