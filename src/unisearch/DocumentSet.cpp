// SPDX-License-Identifier: MIT
#include "unisearch/DocumentSet.h"

namespace kalvor::unisearch {

StringPool::StringPool() : ends_{0} {
    // ends_ starts as {0} and "" maps to 0, so add("") returns 0 without storing any bytes.
    known_.emplace(std::string(), 0);
}

std::uint32_t StringPool::add(std::string_view text) {
    // A new text takes the next number, size(). On a fresh pool, add("ab") gets 1, bytes_ becomes
    // "ab" and ends_ becomes {0, 2}. A second add("ab") returns 1 again.
    auto [it, added] = known_.try_emplace(std::string(text), size());
    if (added) {
        bytes_.append(text);
        ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    }
    return it->second;
}

std::string_view StringPool::at(std::uint32_t number) const {
    // Number 0 and numbers past the pool both give an empty view.
    if (number == 0 || number >= ends_.size()) return {};
    const std::uint32_t begin = ends_[number - 1];
    return std::string_view(bytes_).substr(begin, ends_[number] - begin);
}

bool StringPool::fromRaw(std::string bytes, std::vector<std::uint32_t> ends, StringPool& into) {
    // On any failed check, `into` is left unchanged.
    if (ends.empty() || ends[0] != 0) return false;
    for (std::size_t i = 1; i < ends.size(); ++i)
        if (ends[i] < ends[i - 1]) return false;
    if (ends.back() != bytes.size()) return false;
    into.bytes_ = std::move(bytes);
    into.ends_ = std::move(ends);
    into.known_.clear(); // a loaded pool is only read
    return true;
}

} // namespace kalvor::unisearch
