// SPDX-License-Identifier: MIT
#pragma once
// Where a hit chosen in the universal search box goes: the window that owns the box does what
// the program already does for each kind. Texts are CP1251.
#include <cstdint>
#include <string>

namespace kalvor::unisearchui {

class UniSearchTarget {
public:
    virtual ~UniSearchTarget() = default;
    // The organisation's card (an organisation or a phone hit).
    virtual void showOrganisation(std::int64_t contactId) = 0;
    // The rubric's organisations (the rubric search).
    virtual void showRubric(const std::string& rubric) = 0;
    // The street, house or stop found and highlighted on the map.
    virtual void showStreet(const std::string& street) = 0;
    virtual void showHouse(const std::string& street, const std::string& house) = 0;
    virtual void showStop(const std::string& stop) = 0;
};

} // namespace kalvor::unisearchui
