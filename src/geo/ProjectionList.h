// SPDX-License-Identifier: MIT
#pragma once
// The registry of projections, sorted by code. Adding a projection whose code exists replaces
// the entry; holders of the old object keep it alive. Not synchronised.
#include "geo/CodeList.h"
#include "geo/ProjectionAbstract.h"

#include <memory>
#include <string_view>

namespace kalvor::geo {

class TkvProjectionList {
public:
    void Add(std::shared_ptr<TkvProjectionAbstract> projection);
    std::shared_ptr<TkvProjectionAbstract> Find(std::string_view code) const;
    std::size_t Count() const { return list_.Count(); }
    const std::shared_ptr<TkvProjectionAbstract>& At(std::size_t index) const {
        return list_.At(index);
    }

private:
    CodeList<TkvProjectionAbstract> list_;
};

// The program-wide registry: created on first use, after the ellipsoid and datum registries,
// holding one Transverse Mercator ("TMR") and one UTM ("UTM") object; freed at program end.
TkvProjectionList& kvProjections();

} // namespace kalvor::geo
