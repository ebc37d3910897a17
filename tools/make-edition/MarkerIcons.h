// SPDX-License-Identifier: MIT
#pragma once
// The edition's marker icons (Data/Markers.kimg, library "Default"): the rubric marker and
// its chosen form, the GPS position, the house light and the icons of the demo map's notes.
// 32 × 32 pictures drawn in code on clAqua, which is see-through, stored as 24-bit BMPs.
#include "mapengine/render/IconLibraryFile.h"

namespace kalvor::edition {

render::TIconLibraryFile markerIcons();

} // namespace kalvor::edition
