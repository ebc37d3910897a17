// SPDX-License-Identifier: MIT
#pragma once
// What the organisation search asks of the windows around it: the firm list, the count
// caption, the nothing-found panel, the status bar. Every hook does nothing by default, so a
// headless caller (kalvor-cli, tests) implements only what it wants to see. Texts are CP1251.
#include <cstdint>
#include <string>
#include <vector>

namespace kalvor::directory {

class TDataQuery;

class SearchView {
public:
    virtual ~SearchView() = default;

    // When a list statement is asked for (before it runs): remove the map's organisation highlights, clear the
    // rubricator's selection, put the inline comment editor back.
    virtual void beforeListRun() {}
    // The current list (RQuery) has new rows; `startList` while the start list runs.
    virtual void listFilled(const TDataQuery& /*rows*/, bool /*startList*/) {}
    // Open the card of this list row (0-based) at once.
    virtual void openCard(int /*row*/) {}
    virtual void countCaptionChanged(const std::string& /*caption*/) {}
    virtual void titleChanged(const std::string& /*title*/) {}
    // The nothing-found panel: shown with its text and the description of the query.
    virtual void nothingFoundShown(const std::string& /*text*/, const std::string& /*query*/) {}
    virtual void nothingFoundHidden() {}
    // A refinement marked these list rows (indices into RQuery) as filtered and moved them,
    // in this order, to the top of the list.
    virtual void listRefined(const std::vector<int>& /*matchingRows*/) {}
    // The exact rubric search chose a current rubric (the status bar's rubric label).
    virtual void currentRubricChanged(const std::string& /*name*/, std::int64_t /*id*/) {}
    // A search that ran on a worker failed after its operation had returned.
    virtual void searchFailed(const std::string& /*message*/) {}
};

} // namespace kalvor::directory
