// SPDX-License-Identifier: MIT
#pragma once
// The links inside cards: "scheme:value". Values that come from the database (rubric names,
// streets, houses) are percent-encoded byte by byte, so a name with "/", "|", quotes or
// markup characters survives the round trip and cannot break the card's markup.
#include <string>
#include <string_view>

namespace kalvor::firmlist {

// Every byte outside A-Z a-z 0-9 "-._~" becomes "%XX".
std::string percentEncode(std::string_view bytes);
// "%XX" back to bytes; a malformed escape is kept as written.
std::string percentDecode(std::string_view text);

std::string rubricLink(std::string_view rubricName);
std::string addressLink(std::string_view street, std::string_view house);
std::string stationLink(std::string_view street, std::string_view house);

struct CardLink {
    std::string scheme; // text before the first ":" (empty when there is none)
    std::string value;  // text after it (the whole link when there is no scheme)
};
CardLink splitLink(std::string_view href);

// The rubric a "rubric:" link searches for (decoded; the discount rubric gets its leading
// space back).
std::string rubricOfLink(std::string_view value);
// The street and house of an "address:" or "station:" link.
struct StreetHouse {
    std::string street, house;
};
StreetHouse streetHouseOfLink(std::string_view value);

} // namespace kalvor::firmlist
