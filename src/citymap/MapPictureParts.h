// SPDX-License-Identifier: MIT
#pragma once
// The edition's parts of every map picture (saved, copied, mailed or printed): the product
// logo, the information picture (city, site, telephone) and the caption: the usage note, and
// under it the attribution of the map data when the edition was compiled from outside data
// (Source.ini in the data-set folder). An unreadable Source.ini leaves the attribution out
// and is returned as the problem. Needs a QGuiApplication (fonts).
#include "mapengine/render/MapPicture.h"

#include <filesystem>
#include <string>

namespace kalvor::citymap {

struct TEditionPictureParts {
    render::TMapPictureParts Parts;
    std::string Problem; // empty when Source.ini was read or is absent
};

TEditionPictureParts EditionPictureParts(const std::filesystem::path& dataSetFolder);

} // namespace kalvor::citymap
