// SPDX-License-Identifier: MIT
#pragma once
// The demo edition's help: the pages of kalvor.chm (windows-1251, in chapters and
// sub-folders, with PNG pictures and a contents file) with the lines of Data/Help.ktv that
// name them, and the article of an organisation (Info/<name>.chm: index.htm, a second page
// and a picture).
#include "online/ChmWriter.h"

#include <string>

namespace kalvor::edition {

online::ChmProject demoHelpProject();
// Help.ktv: CP1251 lines with CR LF ends, one per page of demoHelpProject().
std::string demoHelpContents();

// `name` and `note` are CP1251 as in the directory.
online::ChmProject demoArticleProject(const std::string& name, const std::string& note,
                                      const std::string& www, std::uint32_t seed);

} // namespace kalvor::edition
