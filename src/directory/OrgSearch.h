// SPDX-License-Identifier: MIT
#pragma once
// The organisation search: turns a request into one statement over the directory, runs it
// into the current list (TDataBase::RQuery), reports the count and records the list in the
// search history (TDataBase::SQLUndoRedo, whose stepping re-runs statements through here
// without recording them). Windows see the results through SearchView; rubric markers go to
// the map through RubricMarkerMap. Both are optional and not owned.
//
// Without a runner every operation runs its statements at once and returns an error when one
// fails (SQLite's message, or kNoUserDatabase for favourites and comments without User.kmap,
// or kEmptyLastSql); the list state then stays as it was. With a runner (setRunner) the list
// statements run there: an operation returns at once, the list, its caption and the history
// change only when the rows arrive, a newer operation abandons the one on its way, and a
// failure that comes later goes to SearchView::searchFailed. Texts are CP1251. Main thread
// only.
#include "directory/CombinedSearch.h"
#include "directory/DataBase.h"
#include "directory/RubricMarkerMap.h"
#include "directory/SearchView.h"
#include "directory/StatementRunner.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kalvor::directory {

// The history keeps the current list and this many steps back.
inline constexpr int kSearchHistoryDepth = 200;

// One row of the list as shown: its row in RQuery, its organisation, whether the last
// refinement marked it (a refinement marks exactly its own matches).
struct ListEntry {
    int row = 0;
    std::int64_t contactId = 0;
    bool filtered = false;
};

class TOrgSearch {
public:
    // Clears the history and sets its depth to kSearchHistoryDepth. The search must not
    // outlive `db`; it takes over db.SQLUndoRedo.OnUndoRedo until it is destroyed.
    TOrgSearch(TDataBase& db, SearchView* view = nullptr, RubricMarkerMap* map = nullptr);
    TOrgSearch(const TOrgSearch&) = delete;
    TOrgSearch& operator=(const TOrgSearch&) = delete;
    ~TOrgSearch();

    // Runs the list statements on `runner` from now on (nullptr: at once, here). Not owned;
    // it must outlive the search or be replaced first.
    void setRunner(StatementRunner* runner);
    // True while a list statement is on its way to the runner and back.
    bool searching() const { return runner_ && runner_->busy(); }

    // What runs once a search's list is shown (at once without a runner).
    using Then = std::function<Status()>;

    // Single-criterion searches; an exact rubric search also places the rubric markers.
    Status searchByRubric(const std::string& rubric, MatchMode mode, Then then = {});
    Status searchByName(const std::string& text, MatchMode mode, Then then = {});
    // Either text may hold two alternatives separated by "$".
    Status searchByAddress(const std::string& street, const std::string& house, MatchMode mode,
                           Then then = {});
    Status searchByEMail(const std::string& text, MatchMode mode, Then then = {});
    Status searchByPhone(const std::string& text, MatchMode mode, Then then = {});
    Status searchByIcq(const std::string& text, MatchMode mode, Then then = {});
    Status searchBySite(const std::string& text, MatchMode mode, Then then = {});
    Status searchByComment(const std::string& text, MatchMode mode, Then then = {});
    Status showOrganisation(std::int64_t contactId);
    Status showFavourites();
    Status showStartList();

    // The criteria panel's entry point (see CombinedSearch.h for weights and nesting).
    Status combinedSearch(const SearchCriteria& criteria);

    // Runs a list statement; with `record` the list goes into the history (an empty entry
    // when nothing was found). Does nothing when the statement is the current one and the
    // re-run guard is set.
    Status runListStatement(const std::string& statement, bool record);

    // List state.
    const std::string& currentStatement() const { return currentStatement_; }
    bool rerunGuard() const { return rerunGuard_; }
    void clearRerunGuard() { rerunGuard_ = false; }
    const std::string& listTitle() const { return title_; }
    bool startListShown() const { return startList_; }
    const std::vector<ListEntry>& list() const { return list_; }
    const std::string& countCaption() const { return countCaption_; }
    bool nothingFoundVisible() const { return nothingFound_; }
    const std::string& nothingFoundQuery() const { return nothingFoundQuery_; }
    const std::string& currentRubricName() const { return rubricName_; }
    std::int64_t currentRubricId() const { return rubricId_; }
    // Organisations that carry a rubric marker, in marker order.
    const std::vector<std::int64_t>& markedContacts() const { return marked_; }
    // How many statements have actually been run into the current list.
    int listRuns() const { return listRuns_; }

    // Hides the nothing-found panel (its "clear the criteria" button). Every list statement
    // that runs hides it as well.
    void hideNothingFound();

    TDataBase& database() { return db_; }

private:
    // One list statement and what happens when its rows arrive.
    struct ListRun {
        std::string statement;
        bool record = true;
        std::optional<std::string> title; // the list's title, set with its rows
        bool startList = false;
        Then then;
    };
    Status runList(ListRun run);
    Status showList(const ListRun& run, Result<TDataQuery> rows);
    // Runs `sql` at once or on the runner; `done` gets its rows. A failure of `done` that
    // comes later is reported to the view.
    Status execute(const std::string& sql, std::function<Status(Result<TDataQuery>)> done);
    // Drops what a search still on its way would show.
    void abandonPending();
    Status search(std::string title, std::string statement, Then then);
    Status placeRubricMarkers(const std::string& rubric);
    Status runSingle(Criterion c, const SearchCriteria& k, const CombinedPlan& plan, MatchMode m,
                     Then then);
    void showNothingFoundIfEmpty(const std::string& description);
    Status refine(const std::string& statement);
    Status showRefinement(Result<TDataQuery> matches);
    void setTitle(std::string title);
    void fillList();
    int found() const { return db_.RQuery.recordCount(); }

    TDataBase& db_;
    SearchView* view_;
    RubricMarkerMap* map_;
    std::string currentStatement_;
    bool rerunGuard_ = false;
    std::string title_;
    bool startList_ = false;
    bool runningStartList_ = false;
    StatementRunner* runner_ = nullptr;
    std::uint64_t ticket_ = 0; // the newest operation; a result of an older one is dropped
    std::vector<ListEntry> list_;
    std::string countCaption_;
    bool nothingFound_ = false;
    std::string nothingFoundQuery_;
    std::string rubricName_;
    std::int64_t rubricId_ = -1;
    std::vector<std::int64_t> marked_;
    int listRuns_ = 0;
};

} // namespace kalvor::directory
