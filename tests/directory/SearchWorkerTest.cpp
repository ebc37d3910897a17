// SPDX-License-Identifier: MIT
// Searches on the worker thread: only the newest one shows, the older is really interrupted,
// and the list, its caption and the history change only when a search completes.
#include "directory/SearchWorker.h"
#include "directory/OrgSearch.h"
#include "platform/Cp1251.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

using namespace kalvor::directory;
using kalvor::cp1251::toUtf8;
using kalvor::test::cp;

namespace {

// Stands in for the window's event loop: results posted by the worker wait here until the
// test delivers them.
class Mailbox {
public:
    TSearchWorker::Post post() {
        return [this](std::function<void()> f) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(f));
            arrived_.notify_all();
        };
    }
    // Delivers posted results until `done` holds (at most 20 s).
    template <class Pred> bool deliverUntil(Pred done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            std::function<void()> f;
            {
                std::unique_lock lock(mutex_);
                if (!arrived_.wait_until(lock, until, [this] { return !queue_.empty(); }))
                    return false;
                f = std::move(queue_.front());
                queue_.pop_front();
            }
            f();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> queue_;
};

// Runs until interrupted: the recursive row source never ends.
const std::string kEndless =
    "SELECT Contacts.* FROM Contacts WHERE Contacts.ContactID IN (WITH RECURSIVE n(x) AS "
    "(SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n WHERE x < 0)";

class ListView : public SearchView {
public:
    void listFilled(const TDataQuery& rows, bool) override { filled.push_back(rows.sql()); }
    void countCaptionChanged(const std::string& caption) override {
        captions.push_back(toUtf8(caption));
    }
    void nothingFoundShown(const std::string&, const std::string& query) override {
        panelQuery = toUtf8(query);
    }
    void searchFailed(const std::string& message) override { failures.push_back(message); }
    std::vector<std::string> filled, captions, failures;
    std::string panelQuery;
};

class SearchWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto city = kalvor::test::writeCityKmap(dir.path(), kalvor::test::fiveOrganisations());
        std::filesystem::create_directories(dir / "settings");
        ASSERT_TRUE(db.open(city, dir / "settings"));
        auto reader = db.openReader();
        ASSERT_TRUE(reader) << reader.error().message;
        worker = std::make_unique<TSearchWorker>(std::move(*reader), mail.post());
        search = std::make_unique<TOrgSearch>(db, &view);
        search->setRunner(worker.get());
    }
    // Runs the endless statement and waits until the thread is inside it.
    void startEndless() {
        ASSERT_TRUE(search->runListStatement(kEndless, true));
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!worker->statementRunning() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        ASSERT_TRUE(worker->statementRunning());
    }
    bool settle() {
        return mail.deliverUntil([this] { return !search->searching(); });
    }
    std::vector<std::int64_t> ids() const {
        std::vector<std::int64_t> out;
        for (const auto& e : search->list())
            out.push_back(e.contactId);
        return out;
    }

    kalvor::test::TempDir dir;
    TDataBase db;
    Mailbox mail;
    ListView view;
    std::unique_ptr<TSearchWorker> worker;
    std::unique_ptr<TOrgSearch> search;
};

TEST_F(SearchWorkerTest, ANewerSearchInterruptsTheOlderWhoseRowsNeverShow) {
    ASSERT_TRUE(search->searchByName(cp("Аптека"), MatchMode::StartsWith));
    ASSERT_TRUE(settle());
    ASSERT_EQ(db.SQLUndoRedo.count(), 1);
    view = {};

    startEndless();
    // Nothing changes while the statement runs.
    EXPECT_TRUE(search->searching());
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{3, 1}));
    EXPECT_EQ(toUtf8(search->listTitle()), "Название: Аптека");

    ASSERT_TRUE(search->searchByName(cp("Кафе"), MatchMode::StartsWith));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(mail.deliverUntil([this] { return worker->lastAbandonedCode() != -1; }));
    EXPECT_EQ(worker->lastAbandonedCode(), SQLITE_INTERRUPT);

    EXPECT_EQ(ids(), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(view.filled, (std::vector<std::string>{search->currentStatement()}));
    EXPECT_EQ(view.captions, (std::vector<std::string>{"Найдено: 1"}));
    EXPECT_TRUE(view.failures.empty());
    // The history holds the two searches that completed, as if the endless one never ran.
    ASSERT_EQ(db.SQLUndoRedo.count(), 2);
    EXPECT_EQ(toUtf8(db.SQLUndoRedo.title(1)), "Название: Кафе");
    EXPECT_EQ(db.SQLUndoRedo.statement(1), search->currentStatement());
}

TEST_F(SearchWorkerTest, EmptiedCriteriaTakeBackTheSearchOnItsWay) {
    startEndless();
    ASSERT_TRUE(search->combinedSearch({}));
    EXPECT_FALSE(search->searching());
    ASSERT_TRUE(mail.deliverUntil([this] { return worker->lastAbandonedCode() != -1; }));
    EXPECT_EQ(worker->lastAbandonedCode(), SQLITE_INTERRUPT);
    EXPECT_TRUE(view.filled.empty());
    EXPECT_EQ(db.SQLUndoRedo.count(), 0);
}

// The combined search's steps follow one another as their rows arrive: one letter that no
// name starts with runs again with "contains", then shows the nothing-found panel when that
// finds nothing either.
TEST_F(SearchWorkerTest, CombinedSearchStepsRunInTheirOrder) {
    SearchCriteria k;
    k.mode = 1;
    k.name = cp("а"); // no name starts with it; four contain it
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_TRUE(view.captions.empty());
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.captions, (std::vector<std::string>{"Найдено: 0", "Найдено: 4"}));
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{3, 1, 2, 4}));
    EXPECT_TRUE(view.panelQuery.empty());

    k.name = cp("жж");
    ASSERT_TRUE(search->combinedSearch(k));
    ASSERT_TRUE(settle());
    EXPECT_EQ(view.panelQuery, "Вы искали организации, где в названии встречается \"жж\".");
    EXPECT_EQ(db.SQLUndoRedo.statement(db.SQLUndoRedo.position()), "");
}

TEST_F(SearchWorkerTest, AFailureThatComesLaterIsReportedAndKeepsTheList) {
    ASSERT_TRUE(search->searchByName(cp("Кафе"), MatchMode::StartsWith));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(search->runListStatement("SELECT * FROM NoSuchTable", true));
    ASSERT_TRUE(settle());
    ASSERT_EQ(view.failures.size(), 1u);
    EXPECT_NE(view.failures[0].find("NoSuchTable"), std::string::npos);
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(db.SQLUndoRedo.count(), 1);
}

} // namespace
