// SPDX-License-Identifier: MIT
// The help of the program (kalvor.chm and Data/Help.ktv) and the articles of the data set
// (Info/<name>.chm for every organisation with an article), built with chmcmd.
#include "EditionStep.h"
#include "directory/DemoDirectory.h"
#include "help/DemoHelp.h"

#include <fstream>

namespace kalvor::edition {
namespace {

Status writeHelp(const City& city, const EditionFolders& folders) {
    if (auto built = online::writeChm(folders.program / "kalvor.chm", demoHelpProject()); !built)
        return built;
    const auto contents = folders.programData / "Help.ktv";
    std::ofstream out(contents, std::ios::binary | std::ios::trunc);
    const std::string lines = demoHelpContents();
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    if (!out) return Error{1, "cannot write " + contents.string()};

    for (const auto& o : composeDemoDirectory(city).organisations) {
        if (!o.hasArticle) continue;
        auto file = folders.dataSet / "Info" / (o.articleLink + ".chm");
        auto built = online::writeChm(
            file, demoArticleProject(o.name, o.note, o.www, static_cast<std::uint32_t>(o.id)));
        if (!built) return built;
    }
    return Ok{};
}

const bool registered = registerStep({400, "help", &writeHelp});

} // namespace
} // namespace kalvor::edition
