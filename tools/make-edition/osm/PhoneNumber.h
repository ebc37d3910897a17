// SPDX-License-Identifier: MIT
#pragma once
// Telephone numbers of an OSM object (phone, contact:phone) as the directory stores them.
// A value is split at ";" into numbers, each trimmed; blank ones are skipped. A number of
// the city itself, in any writing ("+7 (8442) 52-65-63", "+7 844 2599882", "8-8442-55-11-66",
// "52-65-63"), is cut to its local digits ("526563"), which the cards group with dashes; any
// other number ("+7 800 2013612", a mobile number, one with an extension) is kept as written.
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::osm {

// `areaCode`: the city's telephone code without the country code ("8442"); empty keeps
// every number as written. Results are CP1251.
std::vector<std::string> directoryPhones(std::string_view osmUtf8, std::string_view areaCode);

} // namespace kalvor::osm
