// SPDX-License-Identifier: MIT
#pragma once
// The keyed container shared by Houses.kdb, Segments.kdb, Routes.kdb and StationsSt.kdb
// (layout in docs/gazetteer-files.md): a signed 32-bit record count, then records of a
// 1-byte key length, a 255-byte key field, a signed 32-bit payload size and the payload.
//
// The reader is strict: it never reads past the bytes present. A negative count or size, or
// a file that ends before its counts and sizes say, stops the read at that point; the records
// read before the damage are kept and the damage is reported. Duplicate keys are NOT removed
// here (the storages decide).
#include "platform/Result.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::gazetteer {

inline constexpr std::size_t kKeyFieldSize = 255;   // key text field, padded
inline constexpr std::size_t kRecordHeadSize = 260; // length byte + key field + payload size

struct KeyedRecord {
    std::string key;     // CP1251, at most 255 bytes
    std::string payload; // raw payload bytes
};

struct KeyedFileContent {
    std::vector<KeyedRecord> records; // complete records in file order
    int announced = 0;                // the record count the file states (0 when unreadable)
    std::optional<Error> damage;      // why reading stopped early; records above are kept
};

// Parses the bytes of a keyed file. `name` only labels the damage message.
KeyedFileContent parseKeyedFile(std::string_view bytes, std::string_view name);

// Reads and parses a file; an error only when it cannot be opened or read.
Result<KeyedFileContent> readKeyedFile(const std::filesystem::path& path);

// The bytes of a keyed file; fails on a key over 255 bytes or a payload over 2^31-1 bytes.
Result<std::string> buildKeyedFile(const std::vector<KeyedRecord>& records);
Status writeKeyedFile(const std::filesystem::path& path, const std::vector<KeyedRecord>& records);

// Whole-file helpers shared by the side-file readers and writers.
Result<std::string> readWholeFile(const std::filesystem::path& path);
Status writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace kalvor::gazetteer
