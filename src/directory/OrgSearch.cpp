// SPDX-License-Identifier: MIT
#include "directory/OrgSearch.h"

#include "directory/DirectoryError.h"
#include "platform/Cp1251.h"

#include <cstdint>
#include <tuple>
#include <unordered_set>

namespace kalvor::directory {
namespace {

// Runs the organisation searches and keeps the shown list in step with them. Each search builds
// its statement with the sql helpers, and execute runs it either at once through
// TDataBase::runQuery or through a StatementRunner that delivers results later. showList moves the
// rows into db_.RQuery, rebuilds list_ and records statement and title in the search history,
// while showRefinement reorders list_ by the matches collected in db_.CQuery. Every new request
// first raises ticket_, so a late result of a superseded search is dropped.
std::string cp(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

// Only spaces are trimmed, not tabs: "  Mira 5 " gives "Mira 5", and a string of only spaces gives
// an empty one.
std::string trimmed(std::string_view s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// Splits at the first "$": (before, after), each trimmed of spaces.
std::pair<std::string, std::string> splitAlternatives(const std::string& s) {
    // Only the first "$" splits, so "A$B$C" gives ("A", "B$C"); without a "$" the second part is
    // empty.
    auto at = s.find('$');
    if (at == std::string::npos) return {trimmed(s), {}};
    return {trimmed(std::string_view(s).substr(0, at)),
            trimmed(std::string_view(s).substr(at + 1))};
}

} // namespace

TOrgSearch::TOrgSearch(TDataBase& db, SearchView* view, RubricMarkerMap* map)
    : db_(db), view_(view), map_(map) {
    db_.SQLUndoRedo.clear(true);
    db_.SQLUndoRedo.setUndoLevels(kSearchHistoryDepth);
    // Stepping through the history reruns an entry with record false, so it adds no new entry; the
    // empty statement recorded for a search that found nothing shows nothing.
    db_.SQLUndoRedo.OnUndoRedo = [this](TSQLUndoRedo& history, const std::string& statement) {
        if (statement.empty()) return;
        // The list shown is the entry's list, so it carries the entry's title again.
        (void)runList({statement, false, history.title(history.position()), false, {}});
    };
}

TOrgSearch::~TOrgSearch() {
    // The history callback captures this, so it is cleared before the object goes, and
    // abandonPending makes any result still on its way be ignored.
    db_.SQLUndoRedo.OnUndoRedo = nullptr;
    abandonPending();
}

void TOrgSearch::setRunner(StatementRunner* runner) {
    abandonPending();
    runner_ = runner;
}

void TOrgSearch::abandonPending() {
    // Each callback compares the ticket it captured with ticket_, so raising it turns every
    // outstanding callback into a no-op, even one cancel cannot stop.
    ++ticket_;
    if (runner_) runner_->cancel();
}

void TOrgSearch::setTitle(std::string title) {
    title_ = std::move(title);
    if (view_) view_->titleChanged(title_);
}

void TOrgSearch::hideNothingFound() {
    nothingFound_ = false;
    nothingFoundQuery_.clear();
    if (view_) view_->nothingFoundHidden();
}

void TOrgSearch::fillList() {
    list_.clear();
    const auto& rows = db_.RQuery.rows();
    list_.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        list_.push_back({static_cast<int>(i), rows[i].empty() ? 0 : rows[i][0].asInt(), false});
    countCaption_ = cp("Найдено: ") + std::to_string(found());
    if (view_) {
        view_->listFilled(db_.RQuery, runningStartList_);
        if (found() == 1) view_->openCard(0);
        view_->countCaptionChanged(countCaption_);
    }
}

Status TOrgSearch::execute(const std::string& sql, std::function<Status(Result<TDataQuery>)> done) {
    if (!runner_) {
        // Without a runner the statement runs synchronously, and done's status goes back to the
        // caller.
        TDataQuery rows;
        if (auto s = db_.runQuery(rows, sql); !s) return done(s.error());
        return done(std::move(rows));
    }
    // With a runner, execute returns Ok at once; ticket and sql are captured by value because done
    // runs after this call has returned.
    runner_->run(sql, [this, ticket = ticket_, sql, done](Result<TDataQuery> rows) {
        if (ticket != ticket_) return;
        if (!rows) rows = db_.statementError(sql, rows.error());
        // No caller is left to receive a failure, so it is passed to the view.
        if (auto s = done(std::move(rows)); !s && view_) view_->searchFailed(s.error().message);
    });
    return Ok{};
}

Status TOrgSearch::runListStatement(const std::string& statement, bool record) {
    return runList({statement, record, std::nullopt, false, {}});
}

Status TOrgSearch::runList(ListRun run) {
    abandonPending();
    // Asking again for the statement already shown does not rerun it: only the title and
    // start-list flag are updated, and then still runs.
    if (run.statement == currentStatement_ && rerunGuard_) {
        startList_ = false;
        if (run.title) setTitle(*run.title);
        if (run.startList) startList_ = true;
        return run.then ? run.then() : Ok{};
    }
    // The map's lights, the rubricator's selection and the comment editor go before the
    // statement runs, so that what the caller adds after asking for the search stays.
    if (map_) map_->removeOrganisationHighlights();
    if (view_) view_->beforeListRun();
    // The statement is copied before run is moved into the callback, because the order in which
    // the two arguments are evaluated is unspecified.
    std::string statement = run.statement;
    return execute(statement, [this, run = std::move(run)](Result<TDataQuery> rows) {
        return showList(run, std::move(rows));
    });
}

Status TOrgSearch::showList(const ListRun& run, Result<TDataQuery> rows) {
    startList_ = false;
    rerunGuard_ = true;
    // A failure leaves the current list as it was.
    if (!rows) return rows.error();
    if (run.title) setTitle(*run.title);
    // takeRows keeps the name "RQuery" while it takes the rows and the statement text.
    db_.RQuery.takeRows(std::move(*rows));
    db_.RQuery.first();
    ++listRuns_;
    // The panel belongs to the list it described; the combined search shows it again when
    // this list is empty too.
    hideNothingFound();
    runningStartList_ = run.startList;
    fillList();
    runningStartList_ = false;
    currentStatement_ = run.statement;
    // A search that found nothing is recorded as an empty entry, which the history callback skips.
    if (run.record) {
        if (found() > 0)
            db_.SQLUndoRedo.add(run.statement, title_);
        else
            db_.SQLUndoRedo.add({}, {});
    }
    if (run.startList) startList_ = true;
    return run.then ? run.then() : Ok{};
}

Status TOrgSearch::search(std::string title, std::string statement, Then then) {
    return runList({std::move(statement), true, std::move(title), false, std::move(then)});
}

Status TOrgSearch::searchByRubric(const std::string& rubric, MatchMode m, Then then) {
    return search(cp("Рубрика: ") + rubric, sql::rubricSearch(m, rubric),
                  [this, rubric, m, then = std::move(then)]() -> Status {
                      // Markers are placed only for an exact rubric, after the list is shown and
                      // before the caller's own then.
                      if (m == MatchMode::Exact)
                          if (auto s = placeRubricMarkers(rubric); !s) return s;
                      return then ? then() : Ok{};
                  });
}

Status TOrgSearch::placeRubricMarkers(const std::string& rubric) {
    auto id = db_.rubricId(rubric);
    // An unknown rubric leaves the current rubric, the markers and the map unchanged.
    if (id == -1) return Ok{};
    rubricName_ = rubric;
    rubricId_ = id;
    if (view_) view_->currentRubricChanged(rubricName_, rubricId_);
    if (auto s = db_.runQuery(db_.AQuery, sql::rubricMarkerAddresses(rubric)); !s) return s;
    marked_.clear();
    if (map_) map_->clearMarkers();
    const auto& rows = db_.AQuery.rows();
    for (std::size_t n = 0; n < rows.size(); ++n) {
        RubricMarker marker;
        // Columns are read by position: 1 holds the contact id, 2 the street and 3 the house.
        marker.street = rows[n][2].asText();
        marker.house = rows[n][3].asText();
        if (marker.street.empty() || marker.house.empty()) continue;
        // Names follow the row index, so skipped rows leave gaps: keeping rows 0, 1 and 3 gives
        // Marker0, Marker1 and Marker3.
        marker.name = "Marker" + std::to_string(n);
        marker.contactId = rows[n][1].asInt();
        marked_.push_back(marker.contactId);
        if (map_) map_->addMarker(marker);
    }
    if (map_) {
        map_->finishMarkers();
        if (!map_->highlightPressed()) map_->setHighlight(true);
        map_->setBannersShown(false);
    }
    return Ok{};
}

Status TOrgSearch::searchByName(const std::string& text, MatchMode m, Then then) {
    return search(cp("Название: ") + text, sql::nameSearch(m, text), std::move(then));
}

Status TOrgSearch::searchByEMail(const std::string& text, MatchMode m, Then then) {
    return search(cp("E-Mail: ") + text, sql::emailSearch(m, text), std::move(then));
}

Status TOrgSearch::searchByPhone(const std::string& text, MatchMode m, Then then) {
    return search(cp("Телефон: ") + text, sql::phoneSearch(m, text), std::move(then));
}

Status TOrgSearch::searchByIcq(const std::string& text, MatchMode m, Then then) {
    return search(cp("ICQ: ") + text, sql::icqSearch(m, text), std::move(then));
}

Status TOrgSearch::searchBySite(const std::string& text, MatchMode m, Then then) {
    return search(cp("Сайт: ") + text, sql::siteSearch(m, text), std::move(then));
}

Status TOrgSearch::searchByComment(const std::string& text, MatchMode m, Then then) {
    return search(cp("Комментарий: ") + text, sql::commentSearch(m, text), std::move(then));
}

Status TOrgSearch::searchByAddress(const std::string& streetText, const std::string& houseText,
                                   MatchMode m, Then then) {
    std::string street = streetText, house = houseText, street2, house2;
    // A "$" in the street text splits both fields: "Lenina $ Mira" with "5 $ 7" searches both
    // addresses, while a house text without "$" leaves house2 empty, so only one address is
    // searched.
    if (streetText.find('$') != std::string::npos) {
        std::tie(street, street2) = splitAlternatives(streetText);
        std::tie(house, house2) = splitAlternatives(houseText);
    }
    bool two = !street2.empty() && !house2.empty();
    if (!street.empty() && !house.empty())
        return search(cp("Адрес: ") + street + ", " + house,
                      two ? sql::addressSearchTwo(m, street, house, street2, house2)
                          : sql::addressSearch(m, street, house),
                      std::move(then));
    if (!street.empty())
        return search(cp("Улица: ") + street, sql::streetSearch(m, street), std::move(then));
    if (!house.empty())
        return search(cp("Дом: ") + house, sql::houseSearch(m, house), std::move(then));
    // With both fields empty, the statement runs with empty texts and no title, so the previous
    // title stays.
    return runList({sql::addressSearch(m, "", ""), true, std::nullopt, false, std::move(then)});
}

Status TOrgSearch::showOrganisation(std::int64_t contactId) {
    hideNothingFound();
    return search(cp("Маркер/баннер фирмы"), sql::showOrganisation(contactId), {});
}

Status TOrgSearch::showFavourites() {
    hideNothingFound();
    return search(cp("Избранное"), sql::favourites(), {});
}

Status TOrgSearch::showStartList() {
    return runList({sql::startList(), true, cp("Стартовый список"), true, {}});
}

Status TOrgSearch::runSingle(Criterion c, const SearchCriteria& k, const CombinedPlan& plan,
                             MatchMode m, Then then) {
    switch (c) {
    case Criterion::Name:
        return searchByName(k.name, m, std::move(then));
    case Criterion::Rubric:
        // A rubric is always matched exactly, so its markers get placed.
        return searchByRubric(k.rubric, MatchMode::Exact, std::move(then));
    case Criterion::Street:
    case Criterion::House:
    case Criterion::Address:
        // The street, house and address criteria all use the address search, always with Contains.
        return searchByAddress(k.street, k.house, MatchMode::Contains, std::move(then));
    case Criterion::Phone:
        return searchByPhone(plan.phone, m, std::move(then));
    case Criterion::EMail:
        return searchByEMail(k.email, m, std::move(then));
    case Criterion::Site:
        return searchBySite(k.site, m, std::move(then));
    case Criterion::Icq:
        return searchByIcq(k.icq, m, std::move(then));
    case Criterion::Comment:
        return searchByComment(k.comment, m, std::move(then));
    case Criterion::WithinList:
        // This case runs no statement: the current RQuery is shown again from its first row, and
        // rebuilding list_ clears the refinement marks.
        abandonPending();
        rerunGuard_ = true;
        db_.RQuery.first();
        fillList();
        return then ? then() : Ok{};
    }
    return Ok{};
}

void TOrgSearch::showNothingFoundIfEmpty(const std::string& description) {
    if (found() != 0) return;
    nothingFound_ = true;
    nothingFoundQuery_ = finishDescription(description);
    if (view_)
        view_->nothingFoundShown(
            cp("По вашему запросу ничего не найдено, уточните критерии поиска."),
            nothingFoundQuery_);
}

Status TOrgSearch::combinedSearch(const SearchCriteria& k) {
    hideNothingFound();
    CombinedPlan plan = planCombinedSearch(k);
    if (plan.given.empty()) {
        // Emptied criteria bring back the start list when the start list is what is shown.
        if (startList_) return showStartList();
        // Emptied criteria take back a search still on its way.
        abandonPending();
        return Ok{};
    }
    auto nothingFound = [this, description = plan.description]() -> Status {
        showNothingFoundIfEmpty(description);
        return Ok{};
    };
    if (plan.given.size() == 1) {
        Criterion c = plan.given.front();
        // Nothing that starts with the text: what contains it.
        return runSingle(c, k, plan, plan.mode, [this, c, k, plan, nothingFound]() -> Status {
            // A single-criterion search that finds nothing with StartsWith runs once more with
            // Contains, and only then shows the nothing-found panel.
            if (found() == 0 && plan.mode == MatchMode::StartsWith)
                return runSingle(c, k, plan, MatchMode::Contains, nothingFound);
            return nothingFound();
        });
    }
    // The nested statement is built on currentStatement_, the statement of the list currently
    // shown.
    auto nested = nestedStatement(plan, k, currentStatement_);
    if (!nested) return nested.error();
    auto statement = sql::combinedSearch(*nested);
    // A refinement keeps the list and its order of rows in RQuery and writes no history entry.
    if (k.withinList) return refine(statement);
    return runList({statement, true, std::nullopt, false, nothingFound});
}

Status TOrgSearch::refine(const std::string& statement) {
    abandonPending();
    return execute(statement,
                   [this](Result<TDataQuery> rows) { return showRefinement(std::move(rows)); });
}

Status TOrgSearch::showRefinement(Result<TDataQuery> matches) {
    if (!matches) return matches.error();
    db_.CQuery.takeRows(std::move(*matches));
    db_.CQuery.first();
    std::unordered_set<std::int64_t> inResult;
    for (const auto& row : db_.CQuery.rows())
        if (!row.empty()) inResult.insert(row[0].asInt());

    // INT64_MIN stands for "no id seen yet" in both trackers.
    constexpr std::int64_t none = INT64_MIN;
    std::int64_t lastFound = none, lastNotFound = none;
    int matching = 0, notMatching = 0;
    std::size_t top = 0;
    int onlyRow = -1;
    std::vector<int> moved;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        std::int64_t id = list_[i].contactId;
        // Only this refinement's matches carry the mark: earlier marks are cleared.
        list_[i].filtered = false;
        // An id equal to the last matching or last non-matching contact, such as a second address
        // row, is not counted again and stays in place.
        if (id == lastFound || id == lastNotFound) continue;
        if (inResult.count(id)) {
            lastFound = id;
            ListEntry e = list_[i];
            e.filtered = true;
            // Move the entry up to the next free place at the top.
            list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
            list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(top), e);
            ++top;
            ++matching;
            moved.push_back(e.row);
            // onlyRow keeps the RQuery row of the last counted contact and is used when exactly
            // one contact is counted.
            onlyRow = e.row;
        } else {
            lastNotFound = id;
            ++notMatching;
            onlyRow = list_[i].row;
        }
    }
    // Counts contacts, not rows: 2 matching out of 5 gives "Найдено: 5 (2)".
    countCaption_ = cp("Найдено: ") + std::to_string(matching + notMatching) + " (" +
                    std::to_string(matching) + ")";
    if (view_) {
        view_->listRefined(moved);
        if (matching + notMatching == 1) view_->openCard(onlyRow);
        view_->countCaptionChanged(countCaption_);
    }
    return Ok{};
}

} // namespace kalvor::directory
