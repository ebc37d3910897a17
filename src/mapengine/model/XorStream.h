// SPDX-License-Identifier: MIT
#pragma once
// TtrXorStream: a file stream whose bytes are stored XOR a one-byte key, the same at every
// position. Reading unscrambles in place (only the bytes actually read); writing scrambles a
// temporary copy, leaving the caller's buffer unchanged. Seeking needs no special handling.
// This hides the map from casual viewing; it is no integrity check.
#include "mapengine/model/Stream.h"

namespace kalvor::map {

class TtrXorStream final : public TFileStream {
public:
    static Result<TtrXorStream> Open(const std::filesystem::path& path, TOpenMode mode,
                                     std::uint8_t key);

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::uint8_t Key() const { return key_; }
    void SetKey(std::uint8_t key) { key_ = key; }

private:
    TtrXorStream(TFileStream&& file, std::uint8_t key) : TFileStream(std::move(file)), key_(key) {}
    std::uint8_t key_ = 0;
};

// XORs `count` bytes in place with `key`.
void XorBytes(std::uint8_t* bytes, std::int64_t count, std::uint8_t key);

} // namespace kalvor::map
