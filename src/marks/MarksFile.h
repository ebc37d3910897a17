// SPDX-License-Identifier: MIT
#pragma once
// marks.dat, the user's marks (layout in docs/marks-file.md): a signed 32-bit count and the
// records from the top of the strip to the bottom.
//
// Reading never trusts a count or a length: each is checked against the bytes left, and the
// first one that is negative or reaches past the end stops the read there, keeping the
// records before it. Saving replaces the file only once the new one is wholly on disk.
#include "marks/MarkRecord.h"
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::marks {

struct TMarksRead {
    std::int32_t Count = 0;            // as stored; 0 when the file is too short to hold it
    std::vector<TMarkRecord> Marks;    // the whole records, in file order (top of the strip first)
    std::optional<std::string> Damage; // where and why reading stopped (UTF-8); none when whole
};

// Reads the bytes of a marks file. Bytes after the last announced record are ignored.
TMarksRead ParseMarks(std::string_view bytes);
// The bytes of a marks file holding `marks` (top of the strip first).
std::string SerializeMarks(std::span<const TMarkRecord> marks);

struct TMarksFile {
    bool Exists = false;
    std::string Bytes; // the file as read
    TMarksRead Content;
};
// Reads `file`. A missing file is no marks and no damage; a file that exists but cannot be
// read fails with the reason.
Result<TMarksFile> ReadMarksFile(const std::filesystem::path& file);

// Writes `marks` to `file` through a temporary file beside it, flushed to disk and then renamed
// over `file`: a crash or a full disk leaves either the old file or the new one, never a part.
// On failure the old file is untouched and the message says why.
Status WriteMarksFile(const std::filesystem::path& file, std::span<const TMarkRecord> marks);

// Keeps `bytes` (a damaged file's content) beside `file` under a name that no file has yet:
// "marks.dat.damaged", then "marks.dat.damaged-2", "-3", … Never writes over an existing
// file. Returns the name used.
Result<std::filesystem::path> KeepCopy(const std::filesystem::path& file, std::string_view bytes);
// Moves `file` (one that could not be read) aside to such a name.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file);

} // namespace kalvor::marks
