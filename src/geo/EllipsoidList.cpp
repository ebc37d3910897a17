// SPDX-License-Identifier: MIT
#include "geo/EllipsoidList.h"

namespace kalvor::geo {

std::shared_ptr<const TkvEllipsoid> TkvEllipsoidList::Register(const std::string& code,
                                                               const std::string& name,
                                                               const std::string& /*alias*/,
                                                               long double semiMajorAxis,
                                                               long double inverseFlattening) {
    // Make runs before the list is touched, so a throw leaves the registry unchanged.
    auto record = std::make_shared<const TkvEllipsoid>(
        TkvEllipsoid::Make(code, name, semiMajorAxis, inverseFlattening));
    // Replacing a code drops only the list's reference; projections that already hold the old
    // record keep it alive through their shared pointer.
    list_.Put(code, record);
    return record;
}

std::shared_ptr<const TkvEllipsoid> TkvEllipsoidList::Find(std::string_view code) const {
    return list_.Find(code);
}

int TkvEllipsoidList::IndexOf(std::string_view code) const {
    return list_.IndexOf(code);
}

} // namespace kalvor::geo
