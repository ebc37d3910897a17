// SPDX-License-Identifier: MIT
#pragma once
// Where the painter gets the pictures of map notes (cZametka): a library name and an icon
// name, both compared without regard to case after trimming. The icon library supplies the
// real implementation; without one, or when an icon is missing, the painter draws the error
// bitmap.
#include "mapengine/render/RenderTypes.h"

#include <string_view>

namespace kalvor::render {

class IIconProvider {
public:
    virtual ~IIconProvider() = default;
    // The icon, or null when the library or the icon is unknown. The pointer stays valid
    // until the next call.
    virtual const TTransparentBitmap* Icon(std::string_view library, std::string_view icon) = 0;
};

// The 32 × 32 stand-in for an icon that cannot be found: red, a white outer frame, a black
// frame inset by one pixel and "Error!" in yellow.
const TTransparentBitmap& ErrorBitmap();

} // namespace kalvor::render
