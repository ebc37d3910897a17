// SPDX-License-Identifier: MIT
#pragma once
// The logic of the criteria panel without its widgets: the boxes' texts go in, searches come
// out. The window forwards every text change, choice, tick and click here and shows the texts
// back; its search timer (half the double-click time) is restarted when setText says so and
// calls runCriteriaSearch when it fires. Texts are CP1251.
#include "directory/OrgSearch.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::directory {

class TCriteriaPanel {
public:
    enum class Box { Name, Rubric, Street, House, Phone, Site, EMail };
    static constexpr int kBoxCount = 7;

    explicit TCriteriaPanel(TOrgSearch& search) : search_(search) {}

    // A box's text changed. The name box drops "%", "[" and "]". Returns true when the search
    // timer should restart (false while the criteria lock is set).
    bool setText(Box box, std::string text);
    const std::string& text(Box box) const { return texts_[index(box)]; }
    // The hint of a box (UTF-8, shown by the window); empty when the box has none.
    static std::string_view hint(Box box);
    static std::string_view nameBoxPlaceholder() { return "Введите название"; }

    // The items of the rubric, street and house lists; a box's text counts only when it
    // equals one of them (letter case ignored), and then in the item's own spelling.
    void setRubricItems(std::vector<std::string> items) { rubrics_ = std::move(items); }
    void setStreetItems(std::vector<std::string> items) { streets_ = std::move(items); }
    void setHouseItems(std::vector<std::string> items) { houses_ = std::move(items); }
    // The last building with two streets located on the map; its streets and houses are then
    // searched as "first$second" alternatives. clearLocatedBuilding forgets it.
    void setLocatedBuilding(std::string street1, std::string house1, std::string street2,
                            std::string house2);
    void clearLocatedBuilding() { building_ = {}; }

    // What the criteria search passes to the combined search.
    SearchCriteria readCriteria() const;
    // The search timer fired, or Enter was pressed in a box.
    Status runCriteriaSearch();
    // A rubric, street or house chosen from its list: the box takes it and the search runs.
    // (For a street the window fills the house list first.)
    Status chooseItem(Box box, std::string item);

    // Ticking saves and empties all boxes; unticking restores them. Either way the re-run
    // guard is cleared and the search runs.
    Status setWithinList(bool on);
    bool withinList() const { return withinList_; }

    // "Очистить критерии поиска": empties all boxes and hides the nothing-found panel.
    void clearCriteria();
    // A rubric chosen in the rubricator replaces the criteria: empties all boxes, unticks
    // "Искать в найденном" (forgetting the saved texts) and hides the nothing-found panel,
    // without a search of its own.
    void resetCriteria();
    // "Очистить": empties all boxes, unticks "Искать в найденном", shows the start list.
    Status clearAll();

    // The criteria lock: set it while the program fills the boxes, so that the changes start
    // no search.
    void setLocked(bool locked) { lock_ = locked; }
    bool locked() const { return lock_; }

private:
    static std::size_t index(Box b) { return static_cast<std::size_t>(b); }
    void emptyBoxes();
    std::string matchItem(const std::string& text, const std::vector<std::string>& items) const;
    // "first$second" when the text names either side of the located building, else the item.
    std::string bothOrItem(const std::string& text, const std::string& first,
                           const std::string& second, const std::vector<std::string>& items) const;

    struct Building {
        bool known = false;
        std::string street1, house1, street2, house2;
    };

    TOrgSearch& search_;
    std::array<std::string, kBoxCount> texts_;
    std::array<std::string, kBoxCount> saved_;
    std::vector<std::string> rubrics_, streets_, houses_;
    Building building_;
    bool withinList_ = false;
    bool lock_ = false;
};

} // namespace kalvor::directory
