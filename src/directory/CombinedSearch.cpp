// SPDX-License-Identifier: MIT
#include "directory/CombinedSearch.h"

#include "directory/DirectoryError.h"
#include "directory/SqlQuote.h"
#include "platform/Cp1251.h"

namespace kalvor::directory {
namespace {

// Converts a UTF-8 literal of this file to CP1251, so that descriptions and criterion texts share
// one encoding.
std::string cp(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

// The fragment is converted to CP1251 first, then formatSql fills its "%s" with the criterion
// value, and the result is appended to the description.
void describe(std::string& out, std::string_view fragmentUtf8, const std::string& value) {
    out += formatSql(cp(fragmentUtf8), {value});
}

// The criterion's value(s) in a combined statement: wildcards only where the criterion
// takes them, the operator always from the mode.
std::string conditionOf(Criterion c, const SearchCriteria& k, const CombinedPlan& plan) {
    // Every criterion takes its operator from the plan's mode; only criteria for which
    // criterionUsesWildcards holds get matchValue's form of the text, the rest get the text as a
    // plain quoted literal.
    auto op = matchOperator(plan.mode);
    auto value = [&](const std::string& text) {
        return criterionUsesWildcards(c) ? matchValue(plan.mode, text) : quoteSql(text);
    };
    switch (c) {
    case Criterion::Name:
        return criterionWhere(c, op, value(k.name));
    case Criterion::Rubric:
        return criterionWhere(c, op, value(k.rubric));
    case Criterion::Street:
        return criterionWhere(c, op, value(k.street));
    case Criterion::House:
        return criterionWhere(c, op, value(k.house));
    case Criterion::Address:
        // Address is the merged street-and-house criterion, so its condition takes both values.
        return criterionWhere(c, op, value(k.street), value(k.house));
    case Criterion::Phone:
        // The phone condition uses the plan's phone with the dashes removed, not the text as
        // typed.
        return criterionWhere(c, op, value(plan.phone));
    case Criterion::EMail:
        return criterionWhere(c, op, value(k.email));
    case Criterion::Site:
        return criterionWhere(c, op, value(k.site));
    case Criterion::Icq:
        return criterionWhere(c, op, value(k.icq));
    case Criterion::Comment:
        return criterionWhere(c, op, value(k.comment));
    // WithinList yields no condition here: nestedStatement splices in the current statement for it
    // instead.
    case Criterion::WithinList:
        break;
    }
    return {};
}

} // namespace

CombinedPlan planCombinedSearch(const SearchCriteria& k) {
    CombinedPlan p;
    p.description = cp("Вы искали организации, ");
    auto give = [&](Criterion c) { p.given.push_back(c); };
    if (!k.name.empty()) {
        give(Criterion::Name);
        // Name, phone, e-mail, icq and comment weigh their byte length; rubric and street weigh a
        // fixed 3, house 1. For example a four-letter name alone gives weight 4.
        p.weight += static_cast<int>(k.name.size());
        describe(p.description, "где в названии встречается \"%s\", ", k.name);
    }
    if (!k.rubric.empty()) {
        give(Criterion::Rubric);
        p.weight += 3;
        describe(p.description, "чей род деятельности \"%s\", ", k.rubric);
    }
    // Street and house are weighed and described one by one, but below they become a single given
    // criterion.
    if (!k.street.empty()) {
        p.weight += 3;
        describe(p.description, "которые расположены на улице \"%s\", ", k.street);
    }
    if (!k.house.empty()) {
        p.weight += 1;
        describe(p.description, "у которых в номере дома встречается \"%s\", ", k.house);
    }
    // Placed here, the street/house criterion keeps its place between Rubric and Phone in the
    // given list.
    if (!k.street.empty() && !k.house.empty())
        give(Criterion::Address);
    else if (!k.street.empty())
        give(Criterion::Street);
    else if (!k.house.empty())
        give(Criterion::House);
    if (!k.phone.empty()) {
        give(Criterion::Phone);
        // The weight counts the phone as typed, dashes included: "12-34" weighs 5 while the plan's
        // phone is "1234".
        p.weight += static_cast<int>(k.phone.size());
        for (char c : k.phone)
            if (c != '-') p.phone += c;
        describe(p.description, "у которых в номере телефона встречается \"%s\", ", p.phone);
    }
    if (!k.email.empty()) {
        give(Criterion::EMail);
        p.weight += static_cast<int>(k.email.size());
        describe(p.description, "электронная почта которых содержит символы \"%s\", ", k.email);
    }
    if (!k.site.empty()) {
        give(Criterion::Site);
        std::string copy = k.site;
        auto at = cp1251::toLower(copy).find("www");
        if (at != std::string::npos) {
            copy.erase(at, 3);
            p.weight += 1;
        }
        p.weight += static_cast<int>(copy.size());
        describe(p.description, "веб-сайт которых содержит символы \"%s\", ", k.site);
    }
    // Icq and comment add weight and a criterion but no text to the description.
    if (!k.icq.empty()) {
        give(Criterion::Icq);
        p.weight += static_cast<int>(k.icq.size());
    }
    if (!k.comment.empty()) {
        give(Criterion::Comment);
        p.weight += static_cast<int>(k.comment.size());
    }
    if (k.withinList) {
        give(Criterion::WithinList);
        // Within-list replaces the whole accumulated weight with 10, so the mode can never fall
        // back to StartsWith then.
        p.weight = 10;
    }
    // Weight 0 or 1 (no criterion, a lone house, a one-byte name) forces StartsWith; otherwise the
    // panel's mode applies.
    p.mode = p.weight < 2 ? MatchMode::StartsWith : matchModeFromInt(k.mode);
    return p;
}

Result<std::string> nestedStatement(const CombinedPlan& plan, const SearchCriteria& k,
                                    const std::string& currentStatement) {
    // Built from the innermost (last given) criterion outwards.
    std::string inner;
    // Reversed order: for given [Name, Phone] the Phone select is built first, then Name's becomes
    // "... WHERE (name AND (Contacts.ContactID IN (phone select)))". An empty given list returns
    // an empty string.
    for (auto it = plan.given.rbegin(); it != plan.given.rend(); ++it) {
        Criterion c = *it;
        if (c == Criterion::WithinList) {
            if (currentStatement.empty())
                return Error{kEmptyLastSql, "[Database.QueryIterator] Empty LastSQL"};
            inner = currentStatement;
            auto star = inner.find('*');
            // Only the first "*" is replaced, turning "SELECT * FROM Contacts ..." into a select
            // of the ContactID column alone.
            if (star != std::string::npos) inner.replace(star, 1, "ContactID");
            continue;
        }
        std::string s = "SELECT DISTINCT Contacts.ContactID FROM ";
        s += criterionFrom(c);
        s += " WHERE (";
        s += conditionOf(c, k, plan);
        // The innermost entry closes its WHERE alone. WithinList, when given, is always last, so
        // it is innermost and the next criterion wraps it with IN. WithinList alone returns the
        // rewritten current statement.
        if (it == plan.given.rbegin()) {
            s += ")";
        } else {
            s += " AND (Contacts.ContactID IN (" + inner + ")))";
        }
        inner = std::move(s);
    }
    return inner;
}

// Only a trailing ", " is replaced; a description with no criteria, "Вы искали организации, ",
// ends as "Вы искали организации.".
std::string finishDescription(std::string d) {
    if (d.size() >= 2 && d.compare(d.size() - 2, 2, ", ") == 0) {
        d.resize(d.size() - 2);
        d += '.';
    }
    return d;
}

} // namespace kalvor::directory
