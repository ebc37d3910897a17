// SPDX-License-Identifier: MIT
#pragma once
// The sixteen files an installed edition must hold, in the order they are checked.
#include <array>
#include <string_view>

namespace kalvor {

enum class RequiredFolder { Program, DataSet };

struct RequiredFile {
    RequiredFolder folder;
    std::string_view relative; // "/" between parts; matched without regard to case
};

inline constexpr std::array<RequiredFile, 16> kRequiredFiles = {{
    {RequiredFolder::Program, "License.txt"},
    {RequiredFolder::Program, "Data/Markers.kimg"},
    {RequiredFolder::Program, "Data/Help.ktv"},
    {RequiredFolder::DataSet, "Banners.kimg"},
    {RequiredFolder::DataSet, "Banners.kban"},
    {RequiredFolder::DataSet, "City.kmap"},
    {RequiredFolder::DataSet, "Database/Areas.kdb"},
    {RequiredFolder::DataSet, "Database/Data.kdb"},
    {RequiredFolder::DataSet, "Database/Houses.kdb"},
    {RequiredFolder::DataSet, "Database/Routes.kdb"},
    {RequiredFolder::DataSet, "Database/Segments.kdb"},
    {RequiredFolder::DataSet, "Database/Stations.kdb"},
    {RequiredFolder::DataSet, "Database/StationsSt.kdb"},
    {RequiredFolder::DataSet, "Database/Rubrics.klst"},
    {RequiredFolder::DataSet, "Database/RList.ktv"},
    {RequiredFolder::DataSet, "Database/RTree.ktv"},
}};

} // namespace kalvor
