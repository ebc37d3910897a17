// SPDX-License-Identifier: MIT
#pragma once
// A small compiled help file built with chmcmd, and contents files for it:
//   index.htm              windows-1251 page: a picture, a style sheet, links into chapter1/
//   chapter1/intro.htm     links: up and far above the root, a place on a page, web, mail,
//                          script, another archive, an "ms-its:" link to this one
//   chapter1/part 2.htm    a name with a blank
//   outside.htm            pictures from a local file and from the network
//   images/logo.png        a 16 × 8 picture
//   style.css
#include "online/ChmWriter.h"

#include <filesystem>
#include <string>

namespace kalvor::test {

inline constexpr const char* kFixtureTitle = "Справка Заречинска";

online::ChmProject helpFixtureProject();
// Builds the project into `file` (a test failure when chmcmd fails).
void buildHelpFixture(const std::filesystem::path& file);
// A contents file (UTF-8 text written as CP1251 with CR LF line ends).
void writeContents(const std::filesystem::path& file, const std::string& utf8Lines);

} // namespace kalvor::test
