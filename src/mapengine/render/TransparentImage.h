// SPDX-License-Identifier: MIT
#pragma once
// Colour-keyed pictures: the see-through colour of a picture or icon becomes alpha 0.
#include "mapengine/render/RenderTypes.h"

namespace kalvor::render {

// The picture as drawn: when `bitmap.Transparent` is set, every pixel of the transparent
// colour is fully transparent; otherwise the image as it is (opaque).
QImage KeyedImage(const TTransparentBitmap& bitmap);

} // namespace kalvor::render
