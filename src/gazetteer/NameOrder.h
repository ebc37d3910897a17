// SPDX-License-Identifier: MIT
#pragma once
// The order of the sorted name lists (streets, stops, areas): alphabetical without regard to
// letter case, with Ё between Е and Ж as in a Russian dictionary. Names equal without regard
// to case are ordered by their bytes, so sorting is deterministic.
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::gazetteer {

int compareNames(std::string_view a, std::string_view b);
void sortNames(std::vector<std::string>& names);

} // namespace kalvor::gazetteer
