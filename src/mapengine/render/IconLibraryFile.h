// SPDX-License-Identifier: MIT
#pragma once
// The icon library file (".kimg"): a named library of named pictures, each a complete Windows
// bitmap file, with a see-through colour. Marker icons, banner logos and the built-in library
// use it. Layout: docs/icon-library.md. Plain C++; names are CP1251.
#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kalvor::render {

inline constexpr std::size_t kIconFileHeaderSize = 181;
inline constexpr std::size_t kIconEntryHeaderSize = 40;
inline constexpr std::size_t kIconNameMax = 30; // library and icon names keep at most this many

struct TIconFileEntry {
    std::string Name;                   // as stored (reading: at most 30 bytes)
    std::uint32_t TransparentColor = 0; // TColor, 0x00BBGGRR
    bool Transparent = false;           // the colour is see-through
    std::vector<std::uint8_t> Image;    // a complete BMP file
};

struct TIconLibraryFile {
    std::string Signature; // free text, at most 70 bytes, not checked on reading
    std::int32_t Flag = 1; // the icons are read only when it is 1
    std::string Name;      // at most 30 bytes kept
    std::vector<TIconFileEntry> Entries;
};

// What reading found: the library with every entry wholly present, and the damage that
// stopped it (UTF-8; empty for a sound file).
struct TIconFileRead {
    TIconLibraryFile Library;
    std::string Damage;
};

// Reads a library. A file shorter than its header is refused (error code 1). A flag other
// than 1 gives the library with its name and no icons. An icon count or an image size that
// the remaining bytes cannot hold, or a negative one, keeps the entries before it and
// reports the damage. Names longer than 30 bytes are cut to 30.
Result<TIconFileRead> ReadIconLibrary(std::span<const std::uint8_t> bytes);

// Writes a library (flag as given; names cut to 30 bytes, the signature to 70).
std::vector<std::uint8_t> WriteIconLibrary(const TIconLibraryFile& library);

// The width and height stored in a BMP file's information header; nothing when the bytes
// are not a BMP with an information header of at least 40 bytes (the height is given as a
// positive number also for top-down bitmaps).
struct TBmpSize {
    int Width = 0, Height = 0;
};
std::optional<TBmpSize> BmpSize(std::span<const std::uint8_t> bmp);

} // namespace kalvor::render
