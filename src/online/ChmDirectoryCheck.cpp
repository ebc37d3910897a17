// SPDX-License-Identifier: MIT
#include "online/ChmDirectoryCheck.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kalvor::online {
namespace {

// The file header "ITSF": the directory's place at 0x48 and length at 0x50 (64-bit).
constexpr std::size_t kFileHeaderLength = 0x58;
// The directory header "ITSP": its length at 0x08, the chunk length at 0x10 (32-bit).
constexpr std::size_t kDirectoryHeaderLength = 0x54;
// A listing chunk "PMGL": the free bytes at its end at 0x04; entries from 0x14.
constexpr std::size_t kListingHeaderLength = 0x14;
// Directories of real files are a few hundred KiB: the chunks the directory's length counts
// are looked at up to this length (those chmlib reaches through the walks always are).
constexpr std::uint64_t kLongestDirectory = 64u << 20;
// Chunks of real files are 4 or 8 KiB; chmlib sets aside a chunk's length each time it reads
// one.
constexpr std::uint64_t kLongestChunk = 1u << 20;

std::uint64_t little(std::string_view bytes, std::size_t at, int width) {
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// Up to `size` bytes at `at` into `out`; true when all of them were there. Nothing is set
// aside for bytes past the end of the file.
bool readAt(std::istream& in, std::uint64_t at, std::string& out, std::size_t size) {
    in.clear();
    in.seekg(0, std::ios::end);
    const auto end = static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    out.assign(at >= end ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(size, end - at)),
               '\0');
    if (out.empty()) return size == 0;
    in.seekg(static_cast<std::streamoff>(at));
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out.size() == size;
}

// A number of 7-bit groups, high first, the last without its top bit, read as chmlib reads
// it: any number of groups (the value wraps), past the entries into the free bytes. False at
// the chunk's end, where chmlib would read on beyond its buffer.
bool number(std::string_view chunk, std::size_t& at, std::uint64_t& value) {
    value = 0;
    while (at < chunk.size()) {
        const auto c = static_cast<unsigned char>(chunk[at++]);
        value = (value << 7) | (c & 0x7Fu);
        if (c < 0x80) return true;
    }
    return false;
}

struct Entry {
    std::string name;
    std::uint64_t section = 0, start = 0, length = 0;
};

bool sameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The entries of a listing chunk, walked as chmlib walks them when it looks a name up.
std::vector<Entry> entries(std::string_view chunk) {
    constexpr std::uint64_t kLongestName = 512; // chmlib stops at a longer one
    std::vector<Entry> list;
    const std::uint64_t freeBytes = little(chunk, 4, 4);
    if (freeBytes > chunk.size() - kListingHeaderLength) return list; // no entries
    const std::size_t end = chunk.size() - static_cast<std::size_t>(freeBytes);
    std::size_t at = kListingHeaderLength;
    while (at < end) {
        std::uint64_t nameLength = 0;
        if (!number(chunk, at, nameLength) || nameLength > kLongestName ||
            nameLength > chunk.size() - at)
            break;
        Entry e;
        e.name = chunk.substr(at, static_cast<std::size_t>(nameLength));
        at += static_cast<std::size_t>(nameLength);
        if (!number(chunk, at, e.section) || !number(chunk, at, e.start) ||
            !number(chunk, at, e.length))
            break;
        list.push_back(std::move(e));
    }
    return list;
}

constexpr std::string_view kResetTable =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
    "InstanceData/ResetTable";
constexpr std::string_view kControlData = "::DataSpace/Storage/MSCompressed/ControlData";

// chmlib divides by the reset table's block length (at 0x20) when it reads compressed data; it
// takes any table of version 2.
bool resetTableUnusable(std::string_view table) {
    return table.size() >= 0x28 && little(table, 0, 4) == 2 && little(table, 0x20, 8) == 0;
}

// chmlib reads the control data (up to 256 bytes) while it opens the file and divides by
// half their window size, whether or not its own checks of them pass; when they cannot be read
// in full or hold less than 0x18 bytes it divides by values it never read. When they pass, it
// later divides by the number of blocks between resets worked out from them (reset interval /
// (window size / 2) * windows per reset, in 32 bits). `data` is what could be read of them.
bool controlDataUnusable(std::string_view data, std::uint64_t length) {
    if (length > 256) return false; // chmlib refuses the file
    if (data.size() != length || length < 0x18) return true;
    const auto version = static_cast<std::uint32_t>(little(data, 8, 4));
    auto resetInterval = static_cast<std::uint32_t>(little(data, 12, 4));
    auto windowSize = static_cast<std::uint32_t>(little(data, 16, 4));
    const auto windowsPerReset = static_cast<std::uint32_t>(little(data, 20, 4));
    if (version == 2) {
        resetInterval *= 0x8000u;
        windowSize *= 0x8000u;
    }
    if (windowSize / 2 == 0) return true;
    const bool taken =
        resetInterval != 0 && resetInterval % (windowSize / 2) == 0 && data.substr(4, 4) == "LZXC";
    if (!taken) return false; // chmlib turns compression off
    // Its decompressor takes windows of 2^15 to 2^21 bytes, named by the lowest bit set, and
    // is used unchecked when it refuses the window.
    const int windowBits = std::countr_zero(windowSize);
    return windowBits < 15 || windowBits > 21 ||
           resetInterval / (windowSize / 2) * windowsPerReset == 0;
}

// The chunks an index chunk "PMGI" points to (entries from 0x08: name, chunk number), as
// chmlib reads them (a chunk number is cut to a signed 32-bit value).
std::vector<std::int32_t> children(std::string_view chunk) {
    constexpr std::size_t kIndexHeaderLength = 0x08;
    std::vector<std::int32_t> list;
    const std::uint64_t freeBytes = little(chunk, 4, 4);
    if (freeBytes > chunk.size() - kIndexHeaderLength) return list;
    const std::size_t end = chunk.size() - static_cast<std::size_t>(freeBytes);
    std::size_t at = kIndexHeaderLength;
    while (at < end) {
        std::uint64_t nameLength = 0, child = 0;
        if (!number(chunk, at, nameLength) || nameLength > 512 || nameLength > chunk.size() - at)
            break;
        at += static_cast<std::size_t>(nameLength);
        if (!number(chunk, at, child)) break;
        list.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(child)));
    }
    return list;
}

// chmlib walks the listing chunks from the first one through their "next" numbers (at 0x10)
// to list the directory, and the index chunks from the root down to look a name up, with no
// limit: a chunk reached again makes it go round for ever.
class ChunkWalk {
public:
    ChunkWalk(std::istream& in, std::uint64_t first, std::uint64_t length)
        : in_(in), first_(first), length_(length) {}

    bool listingRunsInACircle(std::int32_t head) {
        std::unordered_set<std::int32_t> seen;
        for (std::int32_t page = head; page >= 0;) {
            if (!seen.insert(page).second) return true;
            const std::string* chunk = at(page);
            if (!chunk || chunk->compare(0, 4, "PMGL") != 0) return false;
            listings_.insert(page);
            page = static_cast<std::int32_t>(static_cast<std::uint32_t>(little(*chunk, 0x10, 4)));
        }
        return false;
    }

    bool indexRunsInACircle(std::int32_t root) {
        enum { kOpen = 1, kDone = 2 };
        std::unordered_map<std::int32_t, int> state;
        std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> path;
        auto enter = [&](std::int32_t page) {
            state[page] = kOpen;
            const std::string* chunk = at(page);
            if (chunk && chunk->compare(0, 4, "PMGL") == 0) listings_.insert(page);
            path.emplace_back(page, chunk && chunk->compare(0, 4, "PMGI") == 0
                                        ? children(*chunk)
                                        : std::vector<std::int32_t>{});
        };
        if (root < 0) return false;
        enter(root);
        while (!path.empty()) {
            auto& [page, next] = path.back();
            if (next.empty()) {
                state[page] = kDone;
                path.pop_back();
                continue;
            }
            const std::int32_t child = next.back();
            next.pop_back();
            if (child < 0) continue;
            const int s = state[child];
            if (s == kOpen) return true;
            if (s == 0) enter(child);
        }
        return false;
    }

    // The listing chunks the walks reached (chmlib reaches these whatever the directory's
    // length says).
    const std::unordered_set<std::int32_t>& listings() const { return listings_; }

    // The chunk of that number, or nothing past the file's end (chmlib's read fails there).
    const std::string* at(std::int32_t page) {
        auto it = chunks_.find(page);
        if (it == chunks_.end()) {
            std::string chunk;
            const bool read = readAt(in_, first_ + static_cast<std::uint64_t>(page) * length_,
                                     chunk, static_cast<std::size_t>(length_));
            it = chunks_.emplace(page, read ? std::move(chunk) : std::string()).first;
        }
        return it->second.empty() ? nullptr : &it->second;
    }

private:
    std::istream& in_;
    std::uint64_t first_, length_;
    std::unordered_map<std::int32_t, std::string> chunks_;
    std::unordered_set<std::int32_t> listings_;
};

} // namespace

std::optional<std::string> chmDirectoryFault(std::istream& in) {
    std::string header;
    if (!readAt(in, 0, header, kFileHeaderLength) || header.compare(0, 4, "ITSF") != 0)
        return std::nullopt;
    const std::uint64_t directory = little(header, 0x48, 8);
    const std::uint64_t directoryLength = little(header, 0x50, 8);
    std::string itsp;
    if (!readAt(in, directory, itsp, kDirectoryHeaderLength) || itsp.compare(0, 4, "ITSP") != 0)
        return std::nullopt;
    const std::uint64_t headerLength = little(itsp, 0x08, 4);
    const std::uint64_t chunkLength = little(itsp, 0x10, 4);
    if (chunkLength < kListingHeaderLength) return std::nullopt;
    if (chunkLength > kLongestChunk)
        return "the directory's chunks say they are " + std::to_string(chunkLength) + " bytes long";

    // Version 3 files say where the objects of section 0 begin; in older ones they follow
    // the directory.
    std::uint64_t data = directory + directoryLength;
    if (readAt(in, 0, header, 0x60) && little(header, 4, 4) >= 3) data = little(header, 0x58, 8);

    ChunkWalk walk(in, directory + headerLength, chunkLength);
    const auto root = static_cast<std::int32_t>(static_cast<std::uint32_t>(little(itsp, 0x1C, 4)));
    const auto head = static_cast<std::int32_t>(static_cast<std::uint32_t>(little(itsp, 0x20, 4)));
    if (walk.listingRunsInACircle(head))
        return std::string("the directory's listing chunks lead back to one another");
    if (walk.indexRunsInACircle(root < 0 ? head : root))
        return std::string("the directory's index chunks lead back to one another");

    std::string object;
    auto fault = [&](const std::string& chunk) -> std::optional<std::string> {
        if (chunk.compare(0, 4, "PMGL") != 0) return std::nullopt;
        for (const Entry& e : entries(chunk)) {
            if (e.section > 1)
                return "the directory lists \"" + e.name + "\" in a section the file does not have";
            if (e.section != 0) continue;
            if (sameName(e.name, kResetTable) && readAt(in, data + e.start, object, 0x28) &&
                resetTableUnusable(object))
                return std::string("the compressed section's reset table gives blocks no length");
            if (!sameName(e.name, kControlData) || e.length > 256) continue;
            readAt(in, data + e.start, object, static_cast<std::size_t>(e.length));
            if (controlDataUnusable(object, e.length))
                return std::string(
                    "the compressed section's control data are cut short or unusable");
        }
        return std::nullopt;
    };
    const std::uint64_t chunks =
        headerLength < directoryLength
            ? std::min(directoryLength - headerLength, kLongestDirectory) / chunkLength
            : 0;
    for (std::uint64_t i = 0; i < chunks; ++i) {
        const std::string* chunk = walk.at(static_cast<std::int32_t>(i));
        if (!chunk) break;
        if (auto found = fault(*chunk)) return found;
    }
    for (std::int32_t page : walk.listings())
        if (static_cast<std::uint64_t>(page) >= chunks)
            if (auto found = fault(*walk.at(page))) return found;
    return std::nullopt;
}

} // namespace kalvor::online
