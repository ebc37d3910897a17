// SPDX-License-Identifier: MIT
#pragma once
// The shape of a record that is not a list of points: a text, a note, a picture or the
// child list of a group. Held by TORXMapObjectMem::Shape.
#include "mapengine/model/MapObject.h"

#include <variant>

namespace kalvor::map {

struct TObjectShape {
    std::variant<TORXMapText, TORXMapZametka, TORXMapPicture, TOrxMapList> Value;
};

} // namespace kalvor::map
