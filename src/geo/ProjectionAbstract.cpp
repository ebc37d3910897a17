// SPDX-License-Identifier: MIT
#include "geo/ProjectionAbstract.h"

#include "geo/Geodesy.h"
#include "geo/KvException.h"

namespace kalvor::geo {

TkvProjectionAbstract::TkvProjectionAbstract() {
    SetDatum(kvWgs84Datum());
    copyEllipsoid();
}

TkvProjectionAbstract::~TkvProjectionAbstract() = default;

void TkvProjectionAbstract::copyEllipsoid() {
    // A replaced registration of the ellipsoid takes effect here; the held record stays valid
    // in any case.
    if (auto current = kvEllipsoidOf(*datum_)) ellipsoid_ = std::move(current);
    a_ = ellipsoid_->A;
    b_ = ellipsoid_->B;
    a2_ = ellipsoid_->A2;
    b2_ = ellipsoid_->B2;
    e2_ = ellipsoid_->E2;
    e_ = ellipsoid_->E;
    ep2_ = ellipsoid_->EP2;
}

void TkvProjectionAbstract::Recompute() {
    copyEllipsoid();
}

void TkvProjectionAbstract::SetParameters(int, const TkvProjectionParameters&) {}

void TkvProjectionAbstract::SetDatum(std::shared_ptr<const TkvDatum> datum) {
    if (!datum) throw EkvException(msg::NoEllipsoid, 0, "");
    if (datum == datum_) return;
    auto ellipsoid = kvEllipsoidOf(*datum);
    if (!ellipsoid) throw EkvException(msg::NoEllipsoid, 0, datum->EllipsoidCode);
    const bool first = !datum_;
    datum_ = std::move(datum);
    ellipsoid_ = std::move(ellipsoid);
    // The constructor copies the constants itself: no derived Recompute may run before the
    // derived object exists.
    if (!first) Recompute();
}

} // namespace kalvor::geo
