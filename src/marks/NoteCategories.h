// SPDX-License-Identifier: MIT
#pragma once
// The categories a note can be given: the engine's class names in table order, each with its
// class code. Names are CP1251.
#include <cstdint>
#include <string>
#include <vector>

namespace kalvor::marks {

struct TNoteCategory {
    std::int32_t Code = 0;
    std::string Name;
};

const std::vector<TNoteCategory>& NoteCategories();

// The position in NoteCategories() of the category whose code is exactly `cls`, or -1. Codes
// without a name (markers 31, logos 32, codes from 256) have no category: matching on the low
// byte would quietly turn them into another class when the note is saved.
int CategoryOfClass(std::int32_t cls);

} // namespace kalvor::marks
