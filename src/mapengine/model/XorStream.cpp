// SPDX-License-Identifier: MIT
#include "mapengine/model/XorStream.h"

#include <cstring>
#include <vector>

namespace kalvor::map {

// Returns at once for a non-positive count, which covers a read that got nothing. Multiplying by
// the repeated-ones constant puts the key into every byte of the 64-bit word, so byte order does
// not matter; memcpy avoids unaligned access. For 11 bytes: one 8-byte pass, then 3 bytes in the
// tail loop.
void XorBytes(std::uint8_t* bytes, std::int64_t count, std::uint8_t key) {
    if (key == 0 || count <= 0) return;
    // Eight bytes at a time, then the tail.
    const std::uint64_t wide = 0x0101010101010101ull * key;
    std::int64_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        w ^= wide;
        std::memcpy(bytes + i, &w, 8);
    }
    for (; i < count; ++i)
        bytes[i] ^= key;
}

Result<TtrXorStream> TtrXorStream::Open(const std::filesystem::path& path, TOpenMode mode,
                                        std::uint8_t key) {
    // An open failure is passed on unchanged; on success the opened file stream is moved into the
    // new object.
    auto file = TFileStream::Open(path, mode);
    if (!file) return file.error();
    return TtrXorStream(std::move(file.value()), key);
}

std::int64_t TtrXorStream::Read(void* buffer, std::int64_t count) {
    // Only the `n` bytes actually read are unscrambled; a read that fails returns 0 and leaves the
    // buffer as it was.
    std::int64_t n = TFileStream::Read(buffer, count);
    XorBytes(static_cast<std::uint8_t*>(buffer), n, key_);
    return n;
}

std::int64_t TtrXorStream::Write(const void* buffer, std::int64_t count) {
    // A non-positive count writes nothing and does not touch the file.
    if (count <= 0) return 0;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> scrambled(in, in + count);
    XorBytes(scrambled.data(), count, key_);
    return TFileStream::Write(scrambled.data(), count);
}

} // namespace kalvor::map
