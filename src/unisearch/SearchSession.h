// SPDX-License-Identifier: MIT
#pragma once
// Searches as the user types: every keystroke takes a new ticket, and a search whose ticket
// has been overtaken by a newer one is dropped, before it runs and again before its hits
// would be shown. begin() and current() may be called from any thread.
#include "unisearch/UniSearchIndex.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace kalvor::unisearch {

class TSearchSession {
public:
    using Ticket = std::uint64_t;

    // A new keystroke: every earlier ticket is overtaken.
    Ticket begin() { return ++latest_; }
    bool current(Ticket t) const { return t == latest_.load(); }

    // The hits of `query` for ticket `t`; nothing when a newer keystroke came first.
    std::optional<SearchResult> search(const TUniSearchIndex& index, Ticket t,
                                       std::string_view query, int limit) const {
        if (!current(t)) return std::nullopt;
        SearchResult r = index.search(query, limit);
        if (!current(t)) return std::nullopt;
        return r;
    }

private:
    std::atomic<Ticket> latest_{0};
};

} // namespace kalvor::unisearch
