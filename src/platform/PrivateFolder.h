// SPDX-License-Identifier: MIT
#pragma once
// A new folder of the temporary folder ($TMPDIR, else /tmp) that only its owner may enter
// (mode 0700), named "<prefix>-XXXXXX" with a unique tail: files put there for another
// program (a mail attachment) cannot be swapped or read by other users. The folder stays when
// the program ends (the other program may still read it).
#include "Result.h"

#include <filesystem>
#include <string_view>

namespace kalvor {

// Error code 1: the folder could not be made (the reason in the message).
Result<std::filesystem::path> makePrivateTempFolder(std::string_view prefix);

} // namespace kalvor
