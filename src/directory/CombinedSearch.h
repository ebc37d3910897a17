// SPDX-License-Identifier: MIT
#pragma once
// The combined search of the criteria panel, as pure functions: which criteria are given,
// their input weight (which may turn the mode into "starts with"), the description shown when
// nothing is found, and the nested statement. All texts are CP1251.
#include "directory/SearchStatements.h"
#include "platform/Result.h"

#include <string>
#include <vector>

namespace kalvor::directory {

// An empty text means the criterion is not given.
struct SearchCriteria {
    std::string name;
    std::string rubric;
    bool withinList = false;
    int mode = 1;
    std::string comment;
    std::string icq;
    std::string site;
    std::string email;
    std::string phone;
    std::string house;
    std::string street;
};

struct CombinedPlan {
    std::vector<Criterion> given; // in criterion order; street and house merged into Address
    int weight = 0;
    MatchMode mode = MatchMode::Contains; // StartsWith when the weight is below 2
    std::string phone;                    // the phone with every "-" removed
    std::string description; // "Вы искали организации, ..." ending with ", "
};

CombinedPlan planCombinedSearch(const SearchCriteria& criteria);

// The nested statement of two or more criteria (innermost = last given). The within-list
// criterion is `currentStatement` with its first "*" replaced by "ContactID"; without a
// current statement the result is the error "[Database.QueryIterator] Empty LastSQL".
Result<std::string> nestedStatement(const CombinedPlan& plan, const SearchCriteria& criteria,
                                    const std::string& currentStatement);

// The description as the nothing-found panel shows it: the final ", " becomes ".".
std::string finishDescription(std::string description);

} // namespace kalvor::directory
