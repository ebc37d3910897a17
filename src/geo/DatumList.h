// SPDX-License-Identifier: MIT
#pragma once
// The registry of geodetic datums, sorted by code. Not synchronised: register from one
// thread (the program does it once, at start-up).
#include "geo/CodeList.h"
#include "geo/Datum.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace kalvor::geo {

class TkvDatumList {
public:
    // The ten numbers of a registration; their meaning depends on the method:
    //  0, 1: ignored (no shift, validity the whole world, scale 1);
    //  2:    DeltaX, SigmaX, DeltaY, SigmaY, DeltaZ, SigmaZ (metres), then the validity area
    //        south, north, west, east in degrees;
    //  3:    DeltaX, DeltaY, DeltaZ (metres), rotations X, Y, Z in arc-seconds, scale; the
    //        rest ignored.
    using Numbers = std::array<double, 10>;

    // Stores a new record under its code, replacing any record of that code (holders of the
    // old record keep it). The alias is accepted, not kept. Throws std::invalid_argument for
    // a method other than 0..3.
    std::shared_ptr<const TkvDatum> Register(int method, const std::string& code,
                                             const std::string& name, const std::string& alias,
                                             const std::string& ellipsoidCode,
                                             const Numbers& p = {});

    std::shared_ptr<const TkvDatum> Find(std::string_view code) const;
    int IndexOf(std::string_view code) const; // -1 when absent
    std::size_t Count() const { return list_.Count(); }
    const std::shared_ptr<const TkvDatum>& At(std::size_t index) const { return list_.At(index); }

private:
    CodeList<const TkvDatum> list_;
};

} // namespace kalvor::geo
