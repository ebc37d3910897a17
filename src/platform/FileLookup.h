// SPDX-License-Identifier: MIT
#pragma once
// Data-set file names are matched without regard to letter case (an installed edition may
// spell "RTree.ktv" where the program asks for "rtree.ktv"). Every data-set open goes through
// this lookup.
#include <filesystem>
#include <optional>
#include <string_view>

namespace kalvor {

// Resolves `relative` ("Database/Areas.kdb"; "/" or "\" between parts) inside `folder`,
// matching each part case-insensitively (ASCII letters). An exact match wins over others.
// Returns nothing when no such file or folder exists.
std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& folder,
                                                std::string_view relative);

// The resolved path when it exists, else folder/relative as given (for messages and creation).
std::filesystem::path resolveNoCase(const std::filesystem::path& folder, std::string_view relative);

} // namespace kalvor
