// SPDX-License-Identifier: MIT
#include "mapengine/render/IconLibraryFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kalvor::render {
namespace {

// Reads and writes the icon library's byte layout and reads the size stored in a BMP. get and put
// copy a T at a byte offset with memcpy, in the machine's byte order and with no alignment needed;
// their callers check the bounds first. ReadIconLibrary walks a 181-byte header and then entries
// of a 40-byte header each followed by its image bytes, keeping only entries read whole.
// WriteIconLibrary puts the same fields at the same offsets, with names cut to 30 bytes and the
// signature to 70.
template <class T> T get(std::span<const std::uint8_t> b, std::size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof(T));
    return v;
}

template <class T> void put(std::vector<std::uint8_t>& out, std::size_t at, T v) {
    std::memcpy(out.data() + at, &v, sizeof(T));
}

// A length byte and its characters, the length cut to `keep` and to the field's `room`.
std::string shortString(std::span<const std::uint8_t> b, std::size_t at, std::size_t room,
                        std::size_t keep) {
    // The length byte can claim up to 255 characters; the minimum with `room` keeps the copy
    // inside its field, so a length of 200 in the 30-byte icon name field reads 30 characters.
    const std::size_t n = std::min<std::size_t>({b[at], room, keep});
    return std::string(reinterpret_cast<const char*>(b.data() + at + 1), n);
}

void putShortString(std::vector<std::uint8_t>& out, std::size_t at, const std::string& s,
                    std::size_t max) {
    const std::size_t n = std::min(s.size(), max);
    // The length byte records the cut length, so the count and the stored characters agree; bytes
    // after them stay as the caller zeroed them.
    out[at] = static_cast<std::uint8_t>(n);
    std::memcpy(out.data() + at + 1, s.data(), n);
}

} // namespace

Result<TIconFileRead> ReadIconLibrary(std::span<const std::uint8_t> b) {
    if (b.size() < kIconFileHeaderSize)
        return Error{1, "the icon library is shorter than its header (" + std::to_string(b.size()) +
                            " of 181 bytes)"};
    TIconFileRead read;
    TIconLibraryFile& lib = read.Library;
    // Header layout: signature length at 0 with 70 characters after it, flag at 71…74, name length
    // at 75 with its field running to 176, icon count at 177…180.
    lib.Signature = shortString(b, 0, 70, 70);
    lib.Flag = get<std::int32_t>(b, 71);
    lib.Name = shortString(b, 75, 101, kIconNameMax);
    // Any flag but 1 returns the signature and name with no entries and no damage.
    if (lib.Flag != 1) return read;
    const std::int32_t count = get<std::int32_t>(b, 177);
    std::size_t at = kIconFileHeaderSize;
    // Every entry takes its 40-byte header at least: a count beyond that is damage, and no
    // memory is reserved for more than the bytes can hold.
    if (count < 0 || static_cast<std::size_t>(count) > (b.size() - at) / kIconEntryHeaderSize)
        read.Damage = "the icon count " + std::to_string(count) + " does not fit the file";
    // At most as many entries are reserved as 40-byte headers fit in the rest, so a huge claimed
    // count allocates nothing extra; a negative one reserves none.
    lib.Entries.reserve(
        std::min<std::size_t>(std::max(count, 0), (b.size() - at) / kIconEntryHeaderSize));
    // A negative count skips the loop and keeps the count message; a count too large runs until an
    // entry the bytes cannot hold, whose message then replaces it.
    for (std::int32_t n = 0; n < count; ++n) {
        if (b.size() - at < kIconEntryHeaderSize) {
            read.Damage = "icon " + std::to_string(n) + ": the file ends inside its header";
            break;
        }
        TIconFileEntry e;
        // Entry header: name length at 0 with 30 characters after it, colour at 31…34, the
        // transparent byte at 35 (only 1 counts as true), image size at 36…39.
        e.Name = shortString(b, at, 30, kIconNameMax);
        e.TransparentColor = get<std::uint32_t>(b, at + 31);
        e.Transparent = b[at + 35] == 1;
        const std::int32_t size = get<std::int32_t>(b, at + 36);
        at += kIconEntryHeaderSize;
        // An entry whose image runs past the end is dropped whole, not kept in part.
        if (size < 0 || static_cast<std::size_t>(size) > b.size() - at) {
            read.Damage = "icon " + std::to_string(n) + ": its image size " + std::to_string(size) +
                          " does not fit the file";
            break;
        }
        e.Image.assign(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += static_cast<std::size_t>(size);
        lib.Entries.push_back(std::move(e));
    }
    return read;
}

std::vector<std::uint8_t> WriteIconLibrary(const TIconLibraryFile& lib) {
    std::size_t total = kIconFileHeaderSize;
    for (const TIconFileEntry& e : lib.Entries)
        total += kIconEntryHeaderSize + e.Image.size();
    std::vector<std::uint8_t> out(kIconFileHeaderSize, 0);
    out.reserve(total);
    putShortString(out, 0, lib.Signature, 70);
    put<std::int32_t>(out, 71, lib.Flag);
    putShortString(out, 75, lib.Name, kIconNameMax);
    put<std::int32_t>(out, 177, static_cast<std::int32_t>(lib.Entries.size()));
    for (const TIconFileEntry& e : lib.Entries) {
        const std::size_t at = out.size();
        // Each entry header is appended zeroed, its fields put at offsets from `at`, and its image
        // bytes follow directly.
        out.resize(at + kIconEntryHeaderSize, 0);
        putShortString(out, at, e.Name, kIconNameMax);
        put<std::uint32_t>(out, at + 31, e.TransparentColor);
        out[at + 35] = e.Transparent ? 1 : 0;
        put<std::int32_t>(out, at + 36, static_cast<std::int32_t>(e.Image.size()));
        out.insert(out.end(), e.Image.begin(), e.Image.end());
    }
    return out;
}

std::optional<TBmpSize> BmpSize(std::span<const std::uint8_t> b) {
    // The BMP file header is 14 bytes, so the information header's size field is at 14, its width
    // at 18 and height at 22; 54 bytes hold both headers at the 40-byte minimum.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || get<std::uint32_t>(b, 14) < 40)
        return std::nullopt;
    const std::int32_t w = get<std::int32_t>(b, 18), h = get<std::int32_t>(b, 22);
    // A negative height marks a top-down bitmap and is returned as its magnitude; INT32_MIN is
    // refused because its magnitude does not fit an int32.
    if (w <= 0 || h == 0 || h == INT32_MIN) return std::nullopt;
    return TBmpSize{w, std::abs(h)};
}

} // namespace kalvor::render
