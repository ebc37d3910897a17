// SPDX-License-Identifier: MIT
#pragma once
// Word pools of the demo directory. Texts are UTF-8 here; the composer converts to CP1251.
#include <string_view>
#include <vector>

namespace kalvor::edition {

struct DemoRubric {
    std::string_view name;     // rubric name, unique
    std::string_view singular; // what one organisation of it is called ("Аптека")
};

struct DemoRubricGroup {
    std::string_view name;
    std::vector<DemoRubric> rubrics;
};

struct DemoBrand {
    std::string_view name;  // "Вега"
    std::string_view latin; // "vega", for e-mail and sites
};

const std::vector<DemoRubricGroup>& demoRubricGroups(); // about 250 rubrics in all
const std::vector<DemoBrand>& demoBrands();
const std::vector<DemoBrand>& demoBrandSuffixes(); // "-Плюс"/"-plus", ...
const std::vector<std::string_view>& demoSurnames();
const std::vector<std::string_view>& demoNotes();
const std::vector<std::string_view>& demoOwners(); // the first is "Пусто"

} // namespace kalvor::edition
