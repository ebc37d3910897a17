// SPDX-License-Identifier: MIT
#pragma once
// Where an organisation's article lies: data-set folder + "Info/" + name + ".chm", its start
// page "index.htm". Names come from the directory database, so they are checked first: only
// a bare file name can name an article.
#include "platform/Result.h"

#include <filesystem>
#include <string_view>

namespace kalvor::online {

inline constexpr std::string_view kArticleStartPage = "index.htm";

// True for a non-empty name with no "/" or "\", no control characters, and not "." or "..".
bool isBareArticleName(std::string_view name);

// The article file of `name` (CP1251) inside `dataSet`/Info, its name matched without regard
// to letter case. Error 1: the name is refused; 2: there is no such file.
Result<std::filesystem::path> articleFile(const std::filesystem::path& dataSet,
                                          std::string_view name);

} // namespace kalvor::online
