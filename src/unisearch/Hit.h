// SPDX-License-Identifier: MIT
#pragma once
// What a universal search returns: hits grouped by kind, each naming the field that matched
// and how. Texts are CP1251.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::unisearch {

// Groups in the order they are shown.
enum class Kind : std::uint8_t { Organisation, Rubric, Street, House, Stop, Phone };
inline constexpr int kKindCount = 6;

enum class Field : std::uint8_t { Name, Rubric, KeyWord, Address, Phone, Owner, EMail, Site };

// Better matches first: a hit's match is the worst of its words'.
enum class Match : std::uint8_t { Exact, Prefix, Layout, Typo };

// Names used in the command-line output: "organisations", "name", "exact", ...
std::string_view kindName(Kind kind);
std::string_view fieldName(Field field);
std::string_view matchName(Match match);

struct Hit {
    Kind kind = Kind::Organisation;
    Field field = Field::Name;
    Match match = Match::Exact;
    // Organisations and phones: the ContactID; rubrics: the RubricID; streets, houses and
    // stops: their position in the index's own list (stops: the stop's number).
    std::int64_t id = 0;
    std::string text;   // what the list shows: a name, "street, house", a phone as stored
    std::string detail; // the matched value when it is not the text (e-mail, site, key words),
                        // or the organisation (and owner) of a phone
    std::string street; // houses: the street; house: the house text as written
    std::string house;
};

struct HitGroup {
    Kind kind = Kind::Organisation;
    int total = 0; // hits found in this group; `hits` holds at most the limit
    std::vector<Hit> hits;
};

struct SearchResult {
    std::vector<HitGroup> groups; // only groups with hits, in Kind order
    // The query as read in the other keyboard layout (normalised), when a shown hit was found
    // that way; empty otherwise.
    std::string layoutReading;
    bool empty() const { return groups.empty(); }
};

} // namespace kalvor::unisearch
