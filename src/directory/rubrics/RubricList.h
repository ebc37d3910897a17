// SPDX-License-Identifier: MIT
#pragma once
// Rubrics.klst: the rubric names of the criteria panel's rubric box, one CP1251 line each
// (written with CR LF; LF alone and a missing final line break are read too; empty lines are
// skipped).
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::rubrics {

std::vector<std::string> parseRubricList(std::string_view bytes);
Result<std::vector<std::string>> readRubricList(const std::filesystem::path& file);
Status writeRubricList(const std::filesystem::path& file, const std::vector<std::string>& names);

} // namespace kalvor::rubrics
