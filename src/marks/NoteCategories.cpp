// SPDX-License-Identifier: MIT
#include "marks/NoteCategories.h"

#include "mapengine/model/ClassCodes.h"

namespace kalvor::marks {

const std::vector<TNoteCategory>& NoteCategories() {
    // Built once, on the first call, in the order NamedClassCodes gives; every later call returns
    // the same vector.
    static const std::vector<TNoteCategory> categories = [] {
        std::vector<TNoteCategory> v;
        for (std::int32_t code : map::NamedClassCodes())
            v.push_back({code, map::ClassName(code)});
        return v;
    }();
    return categories;
}

int CategoryOfClass(std::int32_t cls) {
    const auto& all = NoteCategories();
    // A linear search on the exact code. The index found is what TNoteFields::Category holds.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].Code == cls) return static_cast<int>(i);
    return -1;
}

} // namespace kalvor::marks
