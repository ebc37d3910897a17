// SPDX-License-Identifier: MIT
#pragma once
// The built-in icon library "Default": 62 icons named "0" to "61", each a 32 × 32 bitmap of
// 256 colours on clAqua, which is see-through. Drawn in code (a shape in a colour, with its
// number), so that every map has icons even without icon files. The build stores it as the
// program's resource ":/ICONLIB" (make-iconlib writes it); TOrxIcon reads it from there.
#include "mapengine/render/IconLibraryFile.h"

namespace kalvor::render {

inline constexpr int kDefaultIconCount = 62;

TIconLibraryFile DefaultIconLibrary();

} // namespace kalvor::render
