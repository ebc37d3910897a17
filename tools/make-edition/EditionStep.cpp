// SPDX-License-Identifier: MIT
#include "EditionStep.h"

#include <algorithm>

namespace kalvor::edition {
namespace {
// A function-local static exists before any step file's registering initializer first calls
// registry(), whatever order the translation units initialize in.
std::vector<EditionStep>& registry() {
    static std::vector<EditionStep> list;
    return list;
}
} // namespace

bool registerStep(EditionStep step) {
    registry().push_back(std::move(step));
    return true;
}

// Sorts a copy of the list. stable_sort keeps steps with equal order in the order they were
// registered.
std::vector<EditionStep> steps() {
    auto list = registry();
    std::stable_sort(list.begin(), list.end(),
                     [](const EditionStep& a, const EditionStep& b) { return a.order < b.order; });
    return list;
}

} // namespace kalvor::edition
