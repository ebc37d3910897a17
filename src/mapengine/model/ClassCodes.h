// SPDX-License-Identifier: MIT
#pragma once
// Class codes: the built-in table of class names and the class bit sets (filter and
// pickable) of a map.
#include <cstdint>
#include <string>
#include <vector>

namespace kalvor::map {

// The built-in name of a class code (0 … 21, 100 … 116) in CP1251; empty for other codes.
std::string ClassName(std::int32_t code);
// The codes that have a built-in name, in table order.
const std::vector<std::int32_t>& NamedClassCodes();

// One bit per class code 0 … 512,031 (32,002 words of 16 bits). Codes outside that range
// are never members.
class TClassSet {
public:
    static constexpr std::int32_t kWords = 32002;
    static constexpr std::int32_t kCodes = kWords * 16;

    TClassSet(); // every bit set
    bool Contains(std::int32_t code) const;
    void Include(std::int32_t code);
    void Exclude(std::int32_t code);
    void IncludeAll();
    void ExcludeAll();

private:
    std::vector<std::uint16_t> words_;
};

// The pickable set of a new map: every class except 0.
TClassSet PickableDefault();

} // namespace kalvor::map
