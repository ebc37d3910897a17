// SPDX-License-Identifier: MIT
#include "gps/SatelliteManager.h"

#include "gps/NMEAFields.h"

#include <algorithm>

namespace kalvor::gps {
namespace {
// An empty field is unknown; anything else must be a whole number.
bool optionalInteger(const std::string& field, std::optional<std::int32_t>& out) {
    // An empty field succeeds as unknown, so a satellite without a signal or a position never
    // rejects the sentence.
    if (field.empty()) {
        out.reset();
        return true;
    }
    out = nmeaInteger(field);
    return out.has_value();
}
} // namespace

bool TkSatelliteManager::Process(std::string_view talker, const std::vector<std::string>& fields) {
    // The name and the three counts need at least 4 fields.
    if (fields.size() < 4) return false;
    const auto total = nmeaInteger(fields[1]);
    const auto number = nmeaInteger(fields[2]);
    const auto inView = nmeaInteger(fields[3]);
    // The message number must lie in 1..total; a count of 0 satellites in view is accepted.
    if (!total || !number || !inView || *total < 1 || *number < 1 || *number > *total ||
        *inView < 0)
        return false;

    // Four blocks take 16 fields, or 17 with the signal id. A remainder of 2 or 3 means a cut-off
    // block. The loop condition i + 4 <= size stops before the lone signal-id field.
    const std::size_t blockFields = fields.size() - 4;
    // NMEA 4.10 appends one signal-id field after the last block.
    if (blockFields % 4 != 0 && blockFields % 4 != 1) return false;
    // Blocks are parsed into a local list first, so every early return leaves the manager's state
    // untouched.
    std::vector<TkSatellite> listed;
    for (std::size_t i = 4; i + 4 <= fields.size(); i += 4) {
        TkSatellite s;
        s.Talker = std::string(talker);
        s.Number = fields[i];
        if (!optionalInteger(fields[i + 1], s.Elevation) ||
            !optionalInteger(fields[i + 2], s.Azimuth) || !optionalInteger(fields[i + 3], s.SNR))
            return false;
        // Receivers pad the last message of a cycle with empty blocks.
        if (s.Number.empty()) {
            // A padding block must be empty in all four fields; a stray value with no number
            // rejects the sentence.
            if (s.Elevation || s.Azimuth || s.SNR) return false;
            continue;
        }
        if (!nmeaInteger(s.Number)) return false;
        listed.push_back(std::move(s));
    }

    // Nothing in the manager changes before this point, which keeps the all-or-nothing rule of
    // Process.
    TotalMessages = *total;
    MessageNumber = *number;
    // Message 1 opens a new cycle for this talker only; entries from other talkers stay in the
    // table.
    if (MessageNumber == 1) {
        std::erase_if(satellites_, [&](const TkSatellite& s) { return s.Talker == talker; });
    }
    // Counts are kept per talker and re-summed on each sentence; e.g. GP 12 and GL 8 give 20, and
    // a later GP sentence reporting 11 makes the total 19.
    auto seen = std::find_if(inView_.begin(), inView_.end(),
                             [&](const InView& v) { return v.talker == talker; });
    if (seen == inView_.end()) {
        inView_.push_back({std::string(talker), *inView});
    } else {
        seen->count = *inView;
    }
    SatellitesInView = 0;
    for (const auto& v : inView_)
        SatellitesInView += v.count;

    // Known entries are overwritten in place, which keeps the first-listed order. If a number
    // appears twice in one sentence, the later block wins.
    for (auto& s : listed) {
        auto it = std::find_if(satellites_.begin(), satellites_.end(), [&](const TkSatellite& e) {
            return e.Talker == s.Talker && e.Number == s.Number;
        });
        if (it == satellites_.end()) {
            satellites_.push_back(std::move(s));
        } else {
            *it = std::move(s);
        }
    }
    return true;
}

const TkSatellite* TkSatelliteManager::Find(std::string_view talker,
                                            std::string_view number) const {
    // Linear search over all talkers; returns null when no entry matches both the talker and the
    // number.
    for (const auto& s : satellites_)
        if (s.Talker == talker && s.Number == number) return &s;
    return nullptr;
}

void TkSatelliteManager::Clear() {
    satellites_.clear();
    inView_.clear();
    SatellitesInView = TotalMessages = MessageNumber = 0;
}

} // namespace kalvor::gps
