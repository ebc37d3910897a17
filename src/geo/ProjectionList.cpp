// SPDX-License-Identifier: MIT
#include "geo/ProjectionList.h"

#include "geo/Geodesy.h"
#include "geo/ProjectionTransverseMercator.h"
#include "geo/ProjectionUTM.h"

namespace kalvor::geo {

void TkvProjectionList::Add(std::shared_ptr<TkvProjectionAbstract> projection) {
    // The code is read into a local before the pointer is moved into Put, while projection is
    // still intact.
    auto code = projection->GetCode();
    list_.Put(std::move(code), std::move(projection));
}

std::shared_ptr<TkvProjectionAbstract> TkvProjectionList::Find(std::string_view code) const {
    return list_.Find(code);
}

TkvProjectionList& kvProjections() {
    static TkvProjectionList list = [] {
        // Constructing the registries before this list also means they are destroyed after it,
        // because statics are destroyed in reverse order of construction.
        kvDatums(); // the datum and ellipsoid registries come first
        TkvProjectionList l;
        l.Add(std::make_shared<TkvProjectionTransverseMercator>());
        l.Add(std::make_shared<TkvProjectionUTM>());
        return l;
    }();
    return list;
}

} // namespace kalvor::geo
