// SPDX-License-Identifier: MIT
#pragma once
// The registry of reference ellipsoids, sorted by code. Not synchronised: register from one
// thread (the program does it once, at start-up).
#include "geo/CodeList.h"
#include "geo/Ellipsoid.h"

#include <memory>
#include <string>
#include <string_view>

namespace kalvor::geo {

class TkvEllipsoidList {
public:
    // Makes a record (see TkvEllipsoid::Make, which may throw std::invalid_argument) and stores
    // it under its code, replacing any record of that code. The alias is accepted, not kept.
    std::shared_ptr<const TkvEllipsoid> Register(const std::string& code, const std::string& name,
                                                 const std::string& alias,
                                                 long double semiMajorAxis,
                                                 long double inverseFlattening);

    std::shared_ptr<const TkvEllipsoid> Find(std::string_view code) const;
    int IndexOf(std::string_view code) const; // -1 when absent
    std::size_t Count() const { return list_.Count(); }
    const std::shared_ptr<const TkvEllipsoid>& At(std::size_t index) const {
        return list_.At(index);
    }

private:
    CodeList<const TkvEllipsoid> list_;
};

} // namespace kalvor::geo
