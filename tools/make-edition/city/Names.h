// SPDX-License-Identifier: MIT
#pragma once
// Name pools of the synthetic city: streets, districts, parks. All results are CP1251.
#include "city/Rng.h"

#include <set>
#include <string>
#include <vector>

namespace kalvor::edition {

// Hands out unique street names, the plainest first ("Гагарина ул.", "Садовая ул."), then
// lanes and passages, then numbered forms ("3-я Садовая ул."). Deterministic per seed.
class StreetNamer {
public:
    explicit StreetNamer(Rng& rng);
    std::string next(); // an ordinary street
    std::string nextEmbankment(); // "Верхняя наб.", "Нижняя наб.", then "<Речная> наб."
    // Reserves a fixed name (the ring road); returns it.
    std::string reserve(const std::string& utf8Name);
    // The part of a street name without its type word, for stop names: "Садовая ул." ->
    // "Садовая".
    static std::string baseOf(const std::string& cp1251Name);

private:
    std::string take(std::vector<std::string>& pool, std::size_t& pos);
    std::vector<std::string> plain_, lanes_, numbered_, embankments_;
    std::size_t plainPos_ = 0, lanesPos_ = 0, numberedPos_ = 0, embankmentPos_ = 0;
    std::set<std::string> used_;
};

std::vector<std::string> districtNames(); // CP1251, in a fixed order
std::vector<std::string> parkNames();     // CP1251, in a fixed order

} // namespace kalvor::edition
