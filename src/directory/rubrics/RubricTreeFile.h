// SPDX-License-Identifier: MIT
#pragma once
// The saved rubricator trees RTree.ktv (tree form) and RList.ktv (list form); the layout is
// described in docs/rubric-tree.md. Names and key words are stored as UTF-16 and held as
// CP1251 in memory (a character the code page lacks reads as "?").
//
// Reading never trusts the file: a wrong signature, an unknown version, a count that cannot
// fit the bytes left, a nesting deeper than kMaxRubricDepth, a node whose fields do not fill
// its declared length, or bytes after the last node give an Error (code kBadRubricFile) and
// no tree.
#include "directory/rubrics/RubricTree.h"
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kalvor::rubrics {

inline constexpr int kBadRubricFile = 1201;
inline constexpr int kRubricFileIo = 1202;
inline constexpr int kMaxRubricDepth = 16;

std::string serialiseRubricTree(const TRubricTree& tree);
Result<TRubricTree> parseRubricTree(std::string_view bytes);

// The file is replaced as a whole (written beside it, then renamed).
Status writeRubricTree(const std::filesystem::path& file, const TRubricTree& tree);
Result<TRubricTree> readRubricTree(const std::filesystem::path& file);

} // namespace kalvor::rubrics
