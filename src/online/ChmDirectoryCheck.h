// SPDX-License-Identifier: MIT
#pragma once
// A check of a compiled help file's directory made before chmlib opens the file, for damage
// that chmlib does not survive:
//   - an object listed in a section other than 0 (stored) or 1 (compressed): chmlib reads it
//     as compressed, and reading the compressed section's reset table so while it opens the
//     file divides by zero (its block cache does not exist yet);
//   - a reset table whose blocks have no length, control data cut short or giving no window
//     or no blocks between resets: chmlib divides by these; a window its decompressor does
//     not take (2^15 to 2^21 bytes): chmlib uses the decompressor it failed to make;
//   - directory chunks longer than 1 MiB (real ones are 4 or 8 KiB): chmlib sets that much
//     aside for each chunk it reads;
//   - listing chunks whose "next" numbers lead back to a chunk already listed, index chunks
//     that lead back to one above them: chmlib walks both without limit, for ever.
// A sound file has none of these.
#include <istream>
#include <optional>
#include <string>

namespace kalvor::online {

// What is wrong with the directory of the file `in` reads (UTF-8, for people), or nothing when
// the check finds nothing: also when the headers are not those of a compiled help file, which
// chmlib refuses by itself. Reads the headers and the listing chunks of the directory only.
std::optional<std::string> chmDirectoryFault(std::istream& in);

} // namespace kalvor::online
