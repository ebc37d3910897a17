// SPDX-License-Identifier: MIT
#pragma once
// The searchable documents of one edition, as the builder reads them from the data set and
// the cache file keeps them: one document per searchable field of a thing (an organisation's
// name, its e-mail, its site; a rubric's name, its key words; a street; a house; a stop; a
// phone). Documents are ordered by kind and then by rank (organisations and phones by
// ContactPriority, highest first, then name); the documents of one thing are adjacent.
// Texts are CP1251; `words` is normalised (Normalise.h).
#include "unisearch/Hit.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kalvor::unisearch {

// Distinct texts stored once; text 0 is the empty text.
class StringPool {
public:
    StringPool();
    std::uint32_t add(std::string_view text); // the existing number when the text is known
    std::string_view at(std::uint32_t number) const;
    std::uint32_t size() const { return static_cast<std::uint32_t>(ends_.size()); }
    std::size_t bytes() const { return bytes_.size(); }
    // Forgets the look-up table that add() uses to store each text once (it doubles the
    // pool's memory); later adds store their texts anew.
    void seal() { known_ = {}; }

    // The raw form the cache file stores; fromRaw checks that the ends rise within `bytes`.
    const std::string& rawBytes() const { return bytes_; }
    const std::vector<std::uint32_t>& rawEnds() const { return ends_; }
    static bool fromRaw(std::string bytes, std::vector<std::uint32_t> ends, StringPool& into);

private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_; // text i is [ends_[i-1], ends_[i]); text 0 ends at 0
    std::unordered_map<std::string, std::uint32_t> known_;
};

struct Document {
    std::int64_t id = 0; // as Hit::id
    Kind kind = Kind::Organisation;
    Field field = Field::Name;
    // Texts of the pool, by kind:
    //   organisation: a name, b the matched e-mail or site;  rubric: a name, b key words;
    //   street, stop: a name;  house: a street, b house;  phone: a phone as stored,
    //   b organisation name, c owner ("" for none)
    std::uint32_t a = 0, b = 0, c = 0;
    std::uint32_t words = 0;  // normalised text that word queries match
    std::uint32_t digits = 0; // phones: the phone's digits; else 0
};

struct DocumentSet {
    StringPool strings;
    std::vector<Document> documents;
};

} // namespace kalvor::unisearch
