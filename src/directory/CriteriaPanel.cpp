// SPDX-License-Identifier: MIT
#include "directory/CriteriaPanel.h"

#include "platform/Cp1251.h"

namespace kalvor::directory {

// The text is stored even while locked; only the return value, which restarts the timer, is
// withheld.
bool TCriteriaPanel::setText(Box box, std::string text) {
    if (box == Box::Name) {
        std::string kept;
        for (char c : text)
            if (c != '%' && c != '[' && c != ']') kept += c;
        text = std::move(kept);
    }
    texts_[index(box)] = std::move(text);
    return !lock_;
}

// The hints are UTF-8 literals, unlike the CP1251 box texts.
std::string_view TCriteriaPanel::hint(Box box) {
    switch (box) {
    case Box::Name:
        return "Введите не менее трех символов названия";
    case Box::Phone:
        return "Введите не менее трех цифр телефона";
    case Box::Site:
        return "Введите не менее трех символов названия сайта";
    case Box::EMail:
        return "Введите не менее трех символов адреса электронной почты";
    default:
        return {};
    }
}

void TCriteriaPanel::setLocatedBuilding(std::string s1, std::string h1, std::string s2,
                                        std::string h2) {
    // Marks the building as known; readCriteria uses it only when the second street is not empty.
    building_ = {true, std::move(s1), std::move(h1), std::move(s2), std::move(h2)};
}

// An empty text or one naming no item yields an empty string, so that criterion counts as not
// given. A match returns the item's own spelling.
std::string TCriteriaPanel::matchItem(const std::string& text,
                                      const std::vector<std::string>& items) const {
    if (text.empty()) return {};
    for (const auto& item : items)
        if (cp1251::equalsNoCase(item, text)) return item;
    return {};
}

std::string TCriteriaPanel::bothOrItem(const std::string& text, const std::string& first,
                                       const std::string& second,
                                       const std::vector<std::string>& items) const {
    // Text equal to either street or house of the building, case ignored, gives both joined by
    // "$", e.g. first "A", second "B" gives "A$B".
    if (!text.empty() && (cp1251::equalsNoCase(text, first) || cp1251::equalsNoCase(text, second)))
        return first + "$" + second;
    return matchItem(text, items);
}

SearchCriteria TCriteriaPanel::readCriteria() const {
    SearchCriteria k;
    // The mode is always 1, and icq and comment are never filled, so the combined search gets only
    // these boxes from the panel.
    k.mode = 1;
    k.withinList = withinList_;
    k.name = text(Box::Name);
    k.rubric = matchItem(text(Box::Rubric), rubrics_);
    bool twoStreets = building_.known && !building_.street2.empty();
    k.street = twoStreets
                   ? bothOrItem(text(Box::Street), building_.street1, building_.street2, streets_)
                   : matchItem(text(Box::Street), streets_);
    k.house = twoStreets ? bothOrItem(text(Box::House), building_.house1, building_.house2, houses_)
                         : matchItem(text(Box::House), houses_);
    k.phone = text(Box::Phone);
    k.site = text(Box::Site);
    k.email = text(Box::EMail);
    return k;
}

Status TCriteriaPanel::runCriteriaSearch() {
    return search_.combinedSearch(readCriteria());
}

Status TCriteriaPanel::chooseItem(Box box, std::string item) {
    // The lock makes setText's restart request false; the search runs at once instead of by the
    // timer.
    lock_ = true;
    setText(box, std::move(item));
    lock_ = false;
    return runCriteriaSearch();
}

void TCriteriaPanel::emptyBoxes() {
    lock_ = true;
    for (auto& t : texts_)
        t.clear();
    lock_ = false;
}

Status TCriteriaPanel::setWithinList(bool on) {
    if (on == withinList_) return Ok{};
    withinList_ = on;
    if (on) {
        // The texts are saved before emptying, so unticking can bring them back; the restore runs
        // under the lock.
        saved_ = texts_;
        emptyBoxes();
    } else {
        lock_ = true;
        texts_ = saved_;
        lock_ = false;
    }
    // The re-run guard is cleared first, so the search runs on either change of the tick.
    search_.clearRerunGuard();
    return runCriteriaSearch();
}

void TCriteriaPanel::clearCriteria() {
    emptyBoxes();
    search_.hideNothingFound();
}

// Unlike clearCriteria, also forgets the within-list state and the saved texts.
void TCriteriaPanel::resetCriteria() {
    clearCriteria();
    withinList_ = false;
    saved_ = {};
}

// Empties the boxes and resets the within-list state like resetCriteria, but does not hide the
// nothing-found panel itself; it returns the start list's status.
Status TCriteriaPanel::clearAll() {
    emptyBoxes();
    withinList_ = false;
    saved_ = {};
    return search_.showStartList();
}

} // namespace kalvor::directory
