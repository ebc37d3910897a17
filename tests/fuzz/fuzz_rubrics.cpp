// SPDX-License-Identifier: MIT
// The rubric files. The first byte picks the kind of the rest:
//   even  a saved rubricator tree (RTree.ktv, RList.ktv): a length byte and that many bytes of
//         text to filter by, then the file; the tree is filtered, written and read again;
//   odd   the rubric list Rubrics.klst.
#include "FuzzSupport.h"
#include "directory/rubrics/RubricFilter.h"
#include "directory/rubrics/RubricList.h"
#include "directory/rubrics/RubricTreeFile.h"

using namespace kalvor::rubrics;

namespace {

int rubricCount(const std::vector<TRubricNode>& nodes) {
    int n = 0;
    for (const auto& node : nodes)
        n += (node.isRubric ? 1 : 0) + rubricCount(node.children);
    return n;
}

void tree(kalvor::fuzz::TFuzzInput& in) {
    const std::string_view text = in.take(in.byte());
    auto parsed = parseRubricTree(in.rest());
    if (!parsed) return;
    TRubricTree& t = *parsed;
    filterRubricTree(t, text);
    FUZZ_CHECK(visibleRubricCount(t) <= rubricCount(t.roots));

    const std::string written = serialiseRubricTree(t);
    auto reread = parseRubricTree(written);
    FUZZ_CHECK(reread.ok());
    FUZZ_CHECK(reread->form == t.form && reread->nodeCount() == t.nodeCount());
    FUZZ_CHECK(serialiseRubricTree(*reread) == written);
}

void list(std::string_view bytes) {
    for (const auto& name : parseRubricList(bytes))
        FUZZ_CHECK(!name.empty() && name.find('\n') == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    kalvor::fuzz::TFuzzInput in(data, size);
    if (in.byte() % 2 == 0)
        tree(in);
    else
        list(in.rest());
    return 0;
}
