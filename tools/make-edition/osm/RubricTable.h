// SPDX-License-Identifier: MIT
#pragma once
// The rubrics of organisations compiled from OpenStreetMap, chosen by their tags.
//
// An organisation is an object with a name and one of the keys in kOrganisationKeys. Its
// rubrics are those of its "key=value" tags found in the table (each rubric once, in the
// order of the keys); an organisation none of whose tags is in the table goes into the
// catch-all rubric, and those tags ("shop=outpost") become key words of that rubric, so a
// search by key word still finds it. Texts are UTF-8.
#include <array>
#include <string_view>
#include <vector>

namespace kalvor::osm {

inline constexpr std::array<std::string_view, 8> kOrganisationKeys = {
    "amenity", "shop", "office", "tourism", "leisure", "craft", "healthcare", "club"};

struct RubricRule {
    std::string_view tag;      // "shop=supermarket"
    std::string_view rubric;   // unique rubric name: "Супермаркеты"
    std::string_view group;    // rubric group: "Продукты питания"
    std::string_view keywords; // extra key words, comma-separated, lower case
};

const std::vector<RubricRule>& rubricTable();

// The catch-all rubric of organisations whose tags the table does not know.
inline constexpr RubricRule kOtherRubric = {"", "Прочие организации", "Разное", "прочие"};

// The rules (pointers into rubricTable()) that rubricate an object with these "key=value"
// tags, given in the order of kOrganisationKeys; empty when none applies.
std::vector<const RubricRule*> rubricsFor(const std::vector<std::string_view>& tags);

} // namespace kalvor::osm
