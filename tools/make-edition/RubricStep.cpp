// SPDX-License-Identifier: MIT
// The rubricator's saved trees RTree.ktv and RList.ktv and the rubric list Rubrics.klst, from
// the same rubrics (names, key words, groups) as the directory database: the city's own
// directory when it has one, else the demo directory.
#include "EditionStep.h"
#include "directory/DemoDirectory.h"
#include "directory/rubrics/RubricList.h"
#include "directory/rubrics/RubricTreeFile.h"
#include "platform/Cp1251.h"

#include <algorithm>

namespace kalvor::edition {
namespace {

// The rubrics of the city administration are drawn in the emphasis colour.
constexpr std::string_view kEmphasisedGroup = "Органы власти";

Status writeRubricsStep(const City& city, const EditionFolders& folders) {
    std::vector<rubrics::RubricSource> sources;
    const std::string emphasised = cp1251::fromUtf8(kEmphasisedGroup);
    const auto rubrics = city.directory ? city.directory->rubrics : demoDirectoryRubrics();
    for (const auto& r : rubrics)
        sources.push_back({r.name, r.keywords, r.group, r.group == emphasised});
    if (auto s = rubrics::writeRubricTree(folders.database / "RTree.ktv",
                                          rubrics::buildTreeForm(sources));
        !s)
        return s;
    auto list = rubrics::buildListForm(sources);
    if (auto s = rubrics::writeRubricTree(folders.database / "RList.ktv", list); !s) return s;
    std::vector<std::string> names;
    for (const auto& node : list.roots)
        names.push_back(node.name);
    return rubrics::writeRubricList(folders.database / "Rubrics.klst", names);
}

const bool registered = registerStep({310, "rubrics", &writeRubricsStep});

} // namespace
} // namespace kalvor::edition
