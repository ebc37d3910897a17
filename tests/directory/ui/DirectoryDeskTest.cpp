// SPDX-License-Identifier: MIT
#include "directory/ui/DirectoryDesk.h"
#include "TempDir.h"
#include "TypeText.h"
#include "directory/SearchStatements.h"
#include "directory/cards/CardLinks.h"
#include "directory/rubrics/RubricList.h"
#include "directory/rubrics/RubricTreeFile.h"
#include "directory/ui/CriteriaBar.h"
#include "directory/ui/FirmList.h"
#include "directory/ui/Rubricator.h"
#include "platform/Cp1251Qt.h"
#include "support/directory/DirectoryFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <sqlite3.h>

using namespace kalvor;
using namespace kalvor::directoryui;
using Box = directory::TCriteriaPanel::Box;
using test::cp;
using test::typeText;

namespace {

// The five-organisation directory with its rubric files, opened with a user database.
class Desk : public ::testing::Test {
protected:
    // Builds the five-organisation directory with one more rubric, links that rubric to
    // organisation 5, gives the fifth organisation an article, then writes the map, the rubric
    // tree, the rubric list and the list of rubric names into the temporary folder. It opens the
    // desk on that folder last, so that every file it reads is already there.
    void SetUp() override {
        data = test::fiveOrganisations();
        // The quotes and the slash in this name are what
        // RubricLinksSearchNamesWithSlashesAndQuotes relies on: a rubric link must carry them
        // through to the exact rubric search.
        data.rubrics.push_back({3, cp("\"Ёлка\" / Новый год"), cp("праздник"), cp("Отдых")});
        data.rubricLinks.push_back({3, 5, 51});
        // Organisation 5 holds the article books.htm. CardLinksGoWhereTheirSchemeSays expects that
        // article to open in the background as soon as its card is the only one shown.
        data.organisations[4].hasArticle = true;
        data.organisations[4].articleLink = "books.htm";
        test::writeCityKmap(dir.path(), data);
        // The same rubric sources feed both the tree form and the list form, so the two forms hold
        // the same rubrics and switching between them can find the same node again.
        std::vector<rubrics::RubricSource> sources;
        for (const auto& r : data.rubrics)
            sources.push_back({r.name, r.keywords, r.group, false});
        ASSERT_TRUE(rubrics::writeRubricTree(dir / "RTree.ktv", rubrics::buildTreeForm(sources)));
        auto list = rubrics::buildListForm(sources);
        ASSERT_TRUE(rubrics::writeRubricTree(dir / "RList.ktv", list));
        // Rubrics.klst holds only the root names of the list form, in that order.
        std::vector<std::string> names;
        for (const auto& n : list.roots)
            names.push_back(n.name);
        ASSERT_TRUE(rubrics::writeRubricList(dir / "Rubrics.klst", names));
        // The temporary folder also serves as the settings folder. This is where favourites are
        // kept, so a second open on the same folder finds them again.
        open(dir.path());
    }
    // Can be called again within a test to simulate a restart. Passing an empty settings path
    // opens the desk without a user database, which makes the favourites write fail.
    void open(const std::filesystem::path& settings) {
        // The desk was built on the old database, so it is destroyed before that database is
        // replaced. Resetting in the other order would leave the desk pointing at a deleted
        // database for a moment.
        desk.reset();
        db = std::make_unique<directory::TDataBase>();
        ASSERT_TRUE(db->open(dir / "City.kmap", settings));
        DeskOptions options;
        // These tests look at each search's list as soon as its call returns; searches on the
        // worker have tests of their own.
        options.searchOnWorker = onWorker;
        // An error: link opens this address exactly as given, percent escapes included.
        // CardLinksGoWhereTheirSchemeSays compares its encoded form.
        options.errorMailLink = "mailto:info@luna.ru?subject=%D0%9E%D1%88%D0%B8%D0%B1%D0%BA%D0%B0";
        desk = std::make_unique<TDirectoryDesk>(*db, options, &owner);
        // Messages go into a list that the tests can read, instead of showing up as boxes that
        // would block the test.
        desk->firmList()->showMessage = [this](const QString& m) { messages << m; };
        // load returns an error text. An empty text means the tree form was loaded.
        EXPECT_TRUE(desk->load(rubrics::RubricForm::Tree, dir.path()).isEmpty());
        // The start list holds two cards and is titled "Стартовый список". Several tests compare
        // against that title to show that nothing was searched.
        desk->showStartList();
    }
    TFirmListModel& cards() { return desk->cards(); }
    // Searches every level of the rubricator's current model for a node whose shown text equals
    // the name, and returns the first match. It returns an invalid index when there is none, so
    // callers assert validity before they use it.
    QModelIndex rubricNode(std::string_view utf8) {
        auto* m = desk->rubricator()->model();
        auto hits = m->match(m->index(0, 0), Qt::DisplayRole, QString::fromUtf8(utf8.data()), 1,
                             Qt::MatchExactly | Qt::MatchRecursive);
        return hits.isEmpty() ? QModelIndex() : hits.front();
    }

    // Members are destroyed in reverse order: the messages, then the desk, then the database it
    // was built on, then its owner widget, and the temporary folder last, after everything that
    // opened files in it.
    test::TempDir dir;
    directory::DirectoryData data;
    // False gives synchronous searches. DeskOnWorker sets this to true before the base SetUp,
    // because open reads it when it builds the options.
    bool onWorker = false;
    QWidget owner;
    std::unique_ptr<directory::TDataBase> db;
    std::unique_ptr<TDirectoryDesk> desk;
    QStringList messages;
};

} // namespace

// With the timer pending, the list stays the start list until the delayed search runs. The count
// caption then arrives together with the new list.
TEST_F(Desk, TypingANameSearchesAfterTheTimerAndShowsTheCount) {
    ASSERT_EQ(cards().count(), 2); // the start list
    QSignalSpy caption(desk.get(), &TDirectoryDesk::countCaptionChanged);
    typeText(desk->criteriaBar()->edit(Box::Name), QStringLiteral("ка"));
    EXPECT_TRUE(desk->criteriaBar()->searchPending());
    EXPECT_EQ(cards().count(), 2); // nothing ran yet
    // The typing delay is half the platform's double-click interval, but never less than 1 ms. For
    // example, a 400 ms interval gives a 200 ms delay, and an interval of 1 ms gives 1 ms rather
    // than 0.
    EXPECT_EQ(desk->criteriaBar()->searchDelayMs(),
              std::max(1, QGuiApplication::styleHints()->mouseDoubleClickInterval() / 2));
    // Waits up to two seconds for the caption, which is emitted only after the timer's search has
    // filled the list.
    ASSERT_TRUE(caption.wait(2000));
    EXPECT_EQ(caption.last().at(0).toString(), QStringLiteral("Найдено: 3"));
    EXPECT_EQ(cards().count(), 3);
    // A list of three stays closed. Only a list with a single organisation opens its card, as the
    // next test shows.
    EXPECT_FALSE(cards().isOpen(0));
    EXPECT_EQ(desk->search().listTitle(), cp("Название: ка"));
}

TEST_F(Desk, EnterSearchesAtOnceAndAOneOrganisationListOpensItsCard) {
    auto* name = desk->criteriaBar()->edit(Box::Name);
    typeText(name, QStringLiteral("Луна"));
    QTest::keyClick(name, Qt::Key_Return);
    // Enter runs the search at once and drops the timer that typing had started, so the same
    // search does not run a second time later.
    EXPECT_FALSE(desk->criteriaBar()->searchPending());
    ASSERT_EQ(cards().count(), 1);
    EXPECT_TRUE(cards().isOpen(0));
    EXPECT_TRUE(cards().built(0));
    // The markup of an open, built card carries the organisation's address text.
    EXPECT_NE(cards()
                  .data(cards().index(0), TFirmListModel::MarkupRole)
                  .toString()
                  .indexOf(QStringLiteral("Ленина, 10")),
              -1);
}

TEST_F(Desk, AStreetWithAHouseAndAPhoneFillTheList) {
    auto* bar = desk->criteriaBar();
    typeText(bar->edit(Box::Street), QStringLiteral("ленина"));
    // Typing a street fills the house box with that street's houses. Here there is one house,
    // "10".
    EXPECT_EQ(bar->combo(Box::House)->count(), 1); // the street's houses: "10"
    typeText(bar->edit(Box::House), QStringLiteral("10"));
    QTest::keyClick(bar->edit(Box::House), Qt::Key_Return);
    EXPECT_EQ(desk->search().listTitle(), cp("Адрес: Ленина, 10"));
    EXPECT_EQ(cards().count(), 2);

    // Both boxes and the panel's criteria are cleared, so the phone search that follows is not
    // combined with the address criteria still left in the boxes.
    bar->edit(Box::Street)->clear();
    bar->edit(Box::House)->clear();
    desk->panel().clearCriteria();
    typeText(bar->edit(Box::Phone), QStringLiteral("65-43-21"));
    QTest::keyClick(bar->edit(Box::Phone), Qt::Key_Return);
    ASSERT_EQ(cards().count(), 1);
    // The phone is typed with dashes but matches the stored digits. The card body shows the typed
    // form in bold.
    EXPECT_EQ(cards().contactId(0), 2); // stored as 654321
    EXPECT_TRUE(cards().isOpen(0));
    EXPECT_NE(cards().body(0).find("<b>65-43-21</b>"), std::string::npos);
}

TEST_F(Desk, NameBoxDropsWildcardCharactersAndNothingFoundShowsTheDescription) {
    auto* name = desk->criteriaBar()->edit(Box::Name);
    // The name box drops %, [ and ] as they are typed, so the search gets only the letters. These
    // characters would otherwise act as wildcards in the statement.
    typeText(name, QStringLiteral("Зебра%[]"));
    EXPECT_EQ(name->text(), QStringLiteral("Зебра"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(cards().count(), 0);
    ASSERT_TRUE(desk->search().nothingFoundVisible());
    EXPECT_TRUE(desk->nothingFoundPanel()->isVisibleTo(desk->firmSheet()));
    auto* query = desk->nothingFoundPanel()->findChild<QLabel*>(QStringLiteral("lbQuery"));
    EXPECT_EQ(query->text(),
              QStringLiteral("Вы искали организации, где в названии встречается \"Зебра\"."));
    // The typed text is shown as plain text, so characters in it can never turn into markup on the
    // panel.
    EXPECT_EQ(query->textFormat(), Qt::PlainText); // what was typed is never markup
}

TEST_F(Desk, TheNothingFoundPanelGivesWayToEveryListShownAfterIt) {
    auto* name = desk->criteriaBar()->edit(Box::Name);
    auto panelShown = [&] { return desk->nothingFoundPanel()->isVisibleTo(desk->firmSheet()); };
    // Runs a name search that finds nothing and checks that the panel appeared. The boxes are
    // cleared first so the search has one criterion only.
    auto nothingFound = [&] {
        name->clear();
        typeText(name, QStringLiteral("Зебра"));
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(panelShown());
    };
    // A first list that finds something, so that back has an entry to return to.
    ASSERT_TRUE(desk->search().searchByName(cp("Кафе"), directory::MatchMode::Contains));
    nothingFound();
    desk->back();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(desk->search().nothingFoundVisible());
    EXPECT_EQ(cards().count(), 1); // Кафе Лира again
    // Going forward to the empty list of that search does not bring the panel back. The panel
    // follows only a fresh search that found nothing.
    desk->forward();               // the empty entry of the search that found nothing
    EXPECT_FALSE(panelShown());

    nothingFound();
    // Emitting the label's linkActivated acts like clicking the clear link. It must hide the panel
    // and return to the start list.
    Q_EMIT desk->criteriaBar()->findChild<QLabel*>(QStringLiteral("lbClear"))->linkActivated({});
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(desk->search().listTitle(), cp("Стартовый список"));
}

TEST_F(Desk, ClickingARubricRunsTheExactRubricSearch) {
    auto* view = desk->rubricator()->view();
    owner.resize(400, 600);
    desk->rubricator()->resize(300, 500);
    desk->rubricator()->show();
    QModelIndex rubric = rubricNode("Аптеки");
    ASSERT_TRUE(rubric.isValid());
    // A click on a group's name opens it, a click on its expand sign too (once).
    QRect group = view->visualRect(rubric.parent());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, group.center());
    EXPECT_TRUE(view->isExpanded(rubric.parent()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, group.center());
    EXPECT_FALSE(view->isExpanded(rubric.parent()));
    // Half an indentation to the left of the item's rectangle falls on the branch sign. For
    // example, with an indentation of 20 the click lands 10 px left of the group's text.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(group.left() - view->indentation() / 2, group.center().y()));
    EXPECT_TRUE(view->isExpanded(rubric.parent()));
    EXPECT_EQ(desk->search().listTitle(), cp("Стартовый список")); // groups search nothing
    QRect r = view->visualRect(rubric);
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    // A click on a leaf runs the exact rubric search, not the containing one, so only
    // organisations in exactly that rubric are listed.
    EXPECT_EQ(desk->search().currentStatement(),
              directory::sql::rubricSearch(directory::MatchMode::Exact, cp("Аптеки")));
    EXPECT_EQ(desk->search().listTitle(), cp("Рубрика: Аптеки"));
    EXPECT_EQ(cards().count(), 2);
    // The click also puts the rubric into the criteria box; the same search does not rerun.
    EXPECT_EQ(desk->criteriaBar()->edit(Box::Rubric)->text(), QStringLiteral("Аптеки"));
    EXPECT_EQ(desk->search().currentRubricName(), cp("Аптеки"));
}

// A double-click expands its item and collapses the other items of the same level. The open group
// shows the next image after the closed group image.
TEST_F(Desk, DoubleClickClosesTheOtherBranchesOfItsLevel) {
    auto* view = desk->rubricator()->view();
    auto* m = desk->rubricator()->model();
    QModelIndex first = m->index(0, 0), second = m->index(1, 0);
    desk->rubricator()->expandAll();
    Q_EMIT view->doubleClicked(first);
    EXPECT_TRUE(view->isExpanded(first));
    EXPECT_FALSE(view->isExpanded(second));
    EXPECT_EQ(first.data(TRubricTreeModel::ImageRole).toInt(), rubrics::kGroupImage + 1);
    EXPECT_EQ(second.data(TRubricTreeModel::ImageRole).toInt(), rubrics::kGroupImage);
    desk->rubricator()->closeAllAction()->trigger();
    EXPECT_FALSE(view->isExpanded(first));
}

TEST_F(Desk, SwitchingToTheListAndBackKeepsTheOpenGroupsAndTheChosenRubric) {
    TRubricator* rubricator = desk->rubricator();
    auto* view = rubricator->view();
    auto* listButton = rubricator->findChild<QToolButton*>(QStringLiteral("btnRubricList"));
    QModelIndex chemist = rubricNode("Аптеки");
    ASSERT_TRUE(chemist.isValid());
    view->expand(chemist.parent());
    // Making the rubric current runs its search by itself, as the title check confirms.
    view->setCurrentIndex(chemist);
    ASSERT_EQ(desk->search().listTitle(), cp("Рубрика: Аптеки"));
    // The run count is kept so the end of the test can prove that no switch ran a search.
    const int runs = desk->search().listRuns();
    const int groups = rubricator->model()->rowCount();
    // Two rounds check that state restored once can be restored again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        listButton->click();
        ASSERT_EQ(rubricator->form(), rubrics::RubricForm::List);
        EXPECT_EQ(view->currentIndex().data().toString(), QStringLiteral("Аптеки"));
        listButton->click();
        ASSERT_EQ(rubricator->form(), rubrics::RubricForm::Tree);
        // The model is rebuilt on each switch, so the node is looked up again instead of reusing
        // the old index.
        chemist = rubricNode("Аптеки");
        EXPECT_TRUE(view->isExpanded(chemist.parent()));
        for (int g = 0; g < groups; ++g) {
            const QModelIndex group = rubricator->model()->index(g, 0);
            if (group != chemist.parent()) EXPECT_FALSE(view->isExpanded(group));
        }
        EXPECT_EQ(view->currentIndex(), chemist);
    }
    EXPECT_EQ(desk->search().listRuns(), runs); // the rubric comes back without a search
}

TEST_F(Desk, TheRubricBoxDropsDownTheRubricatorAndEnterChoosesARubric) {
    auto* box = desk->criteriaBar()->combo(Box::Rubric);
    box->showPopup();
    auto* drop = desk->rubricDropDown();
    ASSERT_TRUE(drop->window()->isVisible());
    QTreeView* view = drop->view();
    // The current item starts at the first row, so the Up and Down keys have somewhere to begin.
    EXPECT_EQ(view->currentIndex(), drop->model()->index(0, 0)); // Up/Down start at the first
    QModelIndex group = drop->model()->index(0, 0);              // "Медицина"
    view->expand(group);
    // Moving through the drop-down does not search. Only Return chooses the rubric, closes the
    // drop-down, fills the box and runs the search.
    view->setCurrentIndex(drop->model()->index(0, 0, group)); // "Аптеки": no search yet
    EXPECT_EQ(desk->search().listTitle(), cp("Стартовый список"));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(drop->window()->isVisible());
    EXPECT_EQ(box->currentText(), QStringLiteral("Аптеки"));
    EXPECT_EQ(desk->search().listTitle(), cp("Рубрика: Аптеки"));
    EXPECT_EQ(cards().count(), 2);
}

TEST_F(Desk, RefinementMarksAndMovesTheMatchingCardsToTheTop) {
    auto* bar = desk->criteriaBar();
    typeText(bar->edit(Box::Name), QStringLiteral("ка"));
    QTest::keyClick(bar->edit(Box::Name), Qt::Key_Return);
    ASSERT_EQ(cards().count(), 3);
    ASSERT_EQ(cards().contactId(2), 4); // Ресторан Сказка is last
    QSignalSpy caption(desk.get(), &TDirectoryDesk::countCaptionChanged);
    // Ticking "within the list" empties the name box, so the refinement starts from nothing typed.
    bar->withinList()->setChecked(true);
    EXPECT_TRUE(bar->edit(Box::Name)->text().isEmpty());
    typeText(bar->edit(Box::Name), QStringLiteral("Сказ"));
    QTest::keyClick(bar->edit(Box::Name), Qt::Key_Return);
    // A refinement keeps every card but moves the matches to the top. The matching cards are
    // marked by FilteredRole and icon 9 in the head, and the caption adds the number of matches in
    // parentheses.
    ASSERT_EQ(cards().count(), 3);
    EXPECT_EQ(cards().contactId(0), 4);
    EXPECT_TRUE(cards().data(cards().index(0), TFirmListModel::FilteredRole).toBool());
    EXPECT_FALSE(cards().data(cards().index(1), TFirmListModel::FilteredRole).toBool());
    EXPECT_NE(cards().head(0).find("icon:9"), std::string::npos);
    EXPECT_EQ(caption.last().at(0).toString(), QStringLiteral("Найдено: 3 (1)"));

    // A second refinement marks only its own matches.
    bar->edit(Box::Name)->clear();
    // The second refinement replaces the marks rather than adding to them. "Аптека" matches the
    // two pharmacies, and Сказка loses its mark.
    typeText(bar->edit(Box::Name), QStringLiteral("Аптека"));
    QTest::keyClick(bar->edit(Box::Name), Qt::Key_Return);
    EXPECT_EQ(caption.last().at(0).toString(), QStringLiteral("Найдено: 3 (2)"));
    for (int i = 0; i < cards().count(); ++i) {
        const bool marked = cards().contactId(i) != 4; // the two pharmacies, not Сказка
        EXPECT_EQ(cards().data(cards().index(i), TFirmListModel::FilteredRole).toBool(), marked);
        EXPECT_EQ(cards().head(i).find("icon:9") != std::string::npos, marked) << i;
    }
}

TEST_F(Desk, ChoosingARubricEmptiesTheCriteriaAndUnticksSearchWithinTheList) {
    auto* bar = desk->criteriaBar();
    typeText(bar->edit(Box::Name), QStringLiteral("ка"));
    QTest::keyClick(bar->edit(Box::Name), Qt::Key_Return);
    bar->withinList()->setChecked(true);
    typeText(bar->edit(Box::Phone), QStringLiteral("22"));
    // Choosing a rubric through the rubricator signal clears every criteria box and unticks
    // "within the list" in both the bar and the panel.
    Q_EMIT desk->rubricator()->rubricSelected(QByteArray::fromStdString(cp("Аптеки")));
    EXPECT_FALSE(bar->withinList()->isChecked());
    EXPECT_FALSE(desk->panel().withinList());
    EXPECT_TRUE(bar->edit(Box::Phone)->text().isEmpty());
    EXPECT_EQ(desk->search().listTitle(), cp("Рубрика: Аптеки"));
    EXPECT_EQ(cards().count(), 2);
    // Unticking later restores nothing from before the rubric was chosen.
    bar->withinList()->setChecked(true);
    bar->withinList()->setChecked(false);
    EXPECT_TRUE(bar->edit(Box::Name)->text().isEmpty());
}

TEST_F(Desk, RubricFilterInListFormMarksKeyWordsWithImageEight) {
    ASSERT_TRUE(desk->rubricator()->loadForm(rubrics::RubricForm::List, dir.path()).isEmpty());
    // In list form, typing into the rubric box filters by keywords. A rubric whose keywords
    // contain the text gets the keyword-match image.
    typeText(desk->criteriaBar()->edit(Box::Rubric), QStringLiteral("лекарств"));
    auto* m = desk->rubricator()->model();
    QModelIndex pharmacy = rubricNode("Аптеки");
    EXPECT_EQ(pharmacy.data(TRubricTreeModel::ImageRole).toInt(), rubrics::kKeywordMatchImage);
    EXPECT_FALSE(desk->rubricator()->view()->isRowHidden(pharmacy.row(), {}));
    QModelIndex cafe = rubricNode("Кафе и рестораны");
    EXPECT_TRUE(desk->rubricator()->view()->isRowHidden(cafe.row(), {}));
    // Rows that do not match are hidden in the view, not removed from the model, so its row count
    // stays 3.
    EXPECT_EQ(m->rowCount(), 3);
}

TEST_F(Desk, RubricLinksSearchNamesWithSlashesAndQuotes) {
    const std::string name = cp("\"Ёлка\" / Новый год");
    // The link is built from the raw name. activateLink must decode it back to that name for the
    // exact rubric search to find organisation 5.
    desk->activateLink(QString::fromStdString(firmlist::rubricLink(name)), 0);
    EXPECT_EQ(desk->search().listTitle(), cp("Рубрика: ") + name);
    ASSERT_EQ(cards().count(), 1);
    EXPECT_EQ(cards().contactId(0), 5);
    // The card's own body carries the link that does this.
    EXPECT_NE(cards().body(0).find(firmlist::rubricLink(name)), std::string::npos);
}

namespace {
// Records every link call as text, and every opened address separately, so tests can compare the
// order and the arguments.
struct RecordingLinks : CardLinkTarget {
    void showAddress(const std::string& street, const std::string& house) override {
        calls.push_back("address " + street + "|" + house);
    }
    void showNearestStop(const std::string& street, const std::string& house) override {
        calls.push_back("station " + street + "|" + house);
    }
    void openArticle(const std::string& link, bool activate, bool announce) override {
        calls.push_back("article " + link + (activate ? " shown" : "") +
                        (announce ? " announced" : ""));
    }
    void openUrl(const QUrl& url) override { urls << url; }
    std::vector<std::string> calls;
    QList<QUrl> urls;
};
} // namespace

TEST_F(Desk, CardLinksGoWhereTheirSchemeSays) {
    RecordingLinks links;
    desk->setLinkTarget(&links);
    // showOrganisation(5) gives a single card, which opens. Its article is then opened announced
    // but not activated.
    ASSERT_TRUE(desk->search().showOrganisation(5)); // one card: opens, and so does its article
    // Opening the card opens its article in the background; the link opens it shown.
    ASSERT_EQ(links.calls, std::vector<std::string>{"article books.htm announced"});
    EXPECT_NE(cards().body(0).find("href=\"article:books.htm\""), std::string::npos);
    // Following the article link opens the same article with both flags set.
    desk->activateLink(QStringLiteral("article:books.htm"), 0);
    ASSERT_EQ(links.calls.back(), "article books.htm shown announced");
    // Dropping the last call leaves the background opening at index 0, so the address and station
    // calls land at indexes 1 and 2.
    links.calls.pop_back();

    desk->activateLink(QString::fromStdString(firmlist::addressLink(cp("Мира"), "5/1")), 0);
    desk->activateLink(QString::fromStdString(firmlist::stationLink(cp("Мира"), "12")), 0);
    EXPECT_EQ(links.calls[1], cp("address Мира|5/1"));
    EXPECT_EQ(links.calls[2], cp("station Мира|12"));

    desk->activateLink(QStringLiteral("mailto:info@luna.ru"), 0);
    desk->activateLink(QStringLiteral("www.luna-apteka.ru"), 0);
    desk->activateLink(QStringLiteral("http://lira-cafe.ru/menu"), 0);
    desk->activateLink(QStringLiteral("error:1"), 0);
    desk->activateLink(QStringLiteral("mailto:x@y.ru?attach=/etc/passwd&body=hi#z"), 0);
    ASSERT_EQ(links.urls.size(), 5);
    EXPECT_EQ(links.urls[4].toString(), QStringLiteral("mailto:x@y.ru"));
    EXPECT_EQ(links.urls[0].toString(), QStringLiteral("mailto:info@luna.ru"));
    EXPECT_EQ(links.urls[1].toString(), QStringLiteral("http://www.luna-apteka.ru"));
    EXPECT_EQ(links.urls[2].toString(), QStringLiteral("http://lira-cafe.ru/menu"));
    EXPECT_EQ(links.urls[3].toEncoded(),
              "mailto:info@luna.ru?subject=%D0%9E%D1%88%D0%B8%D0%B1%D0%BA%D0%B0");
    // The recorder is local to this test, while the desk lives until the fixture is torn down, so
    // the pointer is cleared before the recorder goes away.
    desk->setLinkTarget(nullptr);
}

TEST_F(Desk, CopyToClipboardTakesTheCardTextOrSaysThereIsNone) {
    ASSERT_TRUE(desk->search().showOrganisation(1));
    ASSERT_EQ(cards().count(), 1);
    // The copied text starts with the name, a blank line, the note and the rubric line.
    desk->firmList()->copyToClipboard(0);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("Аптека Луна\n\nЗаметка 1\nСфера деятельности организации: Аптеки\n")));
    // Index 5 is past the only card, so nothing is copied and the message is shown instead.
    desk->firmList()->copyToClipboard(5);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Отсутствует информация для копирования в "
                                                   "буфер обмена!")});
}

TEST_F(Desk, FavouritesFromTheCardMenuAndTheirCommands) {
    ASSERT_TRUE(desk->search().showOrganisation(3));
    // The card menu returns three new actions that the caller deletes. Their text depends on the
    // card's favourite state when the menu is built.
    auto actions = desk->firmList()->cardMenuActions(0);
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Добавить в избранное"));
    actions[0]->trigger();
    qDeleteAll(actions);
    EXPECT_NE(cards().head(0).find("icon:8"), std::string::npos);
    actions = desk->firmList()->cardMenuActions(0);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Удалить из избранного"));
    // The second action only reports that the function is blocked.
    actions[1]->trigger(); // comments are switched off in this edition
    qDeleteAll(actions);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith(QStringLiteral("Данная функция временно заблокирована!\n\n")));

    // Two cards, one opened below.
    ASSERT_TRUE(desk->search().searchByName(cp("Апт"), directory::MatchMode::Contains));
    ASSERT_EQ(cards().count(), 2);
    cards().setOpen(1, true);
    // The open card becomes a favourite. Together with organisation 3 from the card menu, the
    // favourites list then holds two cards.
    desk->setFavouriteForCards(true, true);
    desk->showFavourites();
    EXPECT_EQ(cards().count(), 2); // 3 from the card menu, and the open one
    desk->clearFavourites();
    desk->showFavourites();
    EXPECT_EQ(cards().count(), 0);
}

// The search timer may rebuild the list while the card menu is open.
TEST_F(Desk, CardMenuCommandsActOnTheirOrganisationAfterTheListChanged) {
    ASSERT_TRUE(desk->search().searchByName(cp("а"), directory::MatchMode::Contains));
    // The actions are taken for the last card of a list of at least three. Each action is bound to
    // that card's organisation, not to its row.
    const int card = cards().count() - 1;
    ASSERT_GE(card, 2);
    const std::int64_t id = cards().contactId(card);
    auto actions = desk->firmList()->cardMenuActions(card);
    // Smaller and in another order: the organisation now holds the first card.
    ASSERT_TRUE(desk->search().showOrganisation(id));
    ASSERT_EQ(cards().count(), 1);
    actions[0]->trigger(); // "Добавить в избранное"
    actions[2]->trigger(); // "Копировать в буфер"
    qDeleteAll(actions);
    EXPECT_TRUE(cards().isFavourite(0));
    const auto name = cards().contact(0).name;
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(cp1251::toQString(name)));

    // Gone from the list: the favourite still goes to that organisation, nothing is copied.
    ASSERT_TRUE(desk->search().searchByName(cp("а"), directory::MatchMode::Contains));
    // Chooses a row that does not hold the organisation: row 1 if it is at row 0, otherwise row 0.
    const int other = cards().cardOfContact(id) == 0 ? 1 : 0;
    actions = desk->firmList()->cardMenuActions(other);
    const std::int64_t otherId = cards().contactId(other);
    // The organisation the menu was built for is no longer in the list. Its favourite is still
    // set, but copying finds no card and reports that there is nothing to copy.
    ASSERT_TRUE(desk->search().showOrganisation(id));
    actions[0]->trigger();
    actions[2]->trigger();
    qDeleteAll(actions);
    EXPECT_EQ(messages.count(QStringLiteral("Отсутствует информация для копирования в буфер "
                                            "обмена!")),
              1);
    desk->showFavourites();
    std::vector<std::int64_t> favourites;
    for (int i = 0; i < cards().count(); ++i)
        favourites.push_back(cards().contactId(i));
    std::sort(favourites.begin(), favourites.end());
    // Favourites hold both organisations, each set from a menu built while it was in the list.
    EXPECT_EQ(favourites,
              (std::vector<std::int64_t>{std::min(id, otherId), std::max(id, otherId)}));
}

// The window's own arrangement: searches on the worker thread.
class DeskOnWorker : public Desk {
protected:
    // onWorker is set before the base SetUp, because open builds the options from it. settle then
    // waits for the start list to arrive from the worker.
    void SetUp() override {
        onWorker = true;
        Desk::SetUp();
        ASSERT_NE(desk->searchWorker(), nullptr);
        settle();
    }
    void settle() {
        // Waits up to 20 s until no search is in progress, so the list and the caption are final.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !desk->search().searching(); }, 20000));
    }
    // A statement that runs until a newer search interrupts it.
    void startEndlessSearch() {
        // The recursive WITH counts upward with no end, and x < 0 never holds, so the statement
        // returns nothing and runs until a newer search interrupts it.
        ASSERT_TRUE(desk->search().runListStatement(
            "SELECT Contacts.* FROM Contacts WHERE Contacts.ContactID IN (WITH RECURSIVE n(x) "
            "AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n WHERE x < 0)",
            true));
        // The test waits until the worker actually runs the statement, so the steps that follow
        // happen during it.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return desk->searchWorker()->statementRunning(); }, 20000));
    }
};

TEST_F(DeskOnWorker, TypedLettersShowOneSearchAndTheCaptionComesWithItsList) {
    QSignalSpy caption(desk.get(), &TDirectoryDesk::countCaptionChanged);
    auto* name = desk->criteriaBar()->edit(Box::Name);
    typeText(name, QStringLiteral("Апт"));
    QTest::keyClick(name, Qt::Key_Return);
    // On the worker, Enter returns before the rows arrive. The list is still the start list and no
    // caption has been sent yet.
    EXPECT_EQ(cards().count(), 2); // still the start list: the rows are on their way
    EXPECT_EQ(caption.count(), 0);
    settle();
    // Exactly one caption arrives, together with its list, not one for each typed letter.
    ASSERT_EQ(caption.count(), 1);
    EXPECT_EQ(caption.last().at(0).toString(), QStringLiteral("Найдено: 2"));
    EXPECT_EQ(cards().count(), 2);
    EXPECT_EQ(desk->search().listTitle(), cp("Название: Апт"));
}

TEST_F(DeskOnWorker, CardMenuFavouritesAndClipboardActOnTheirCardWhileANewerSearchRuns) {
    ASSERT_TRUE(desk->search().searchByName(cp("а"), directory::MatchMode::Contains));
    settle();
    const int card = cards().count() - 1;
    ASSERT_GE(card, 2);
    const std::int64_t id = cards().contactId(card);
    const auto name = cards().contact(card).name;
    const std::int64_t firstId = cards().contactId(0);
    auto actions = desk->firmList()->cardMenuActions(card);

    startEndlessSearch();
    // Menu actions act on the cards already shown while the endless search runs, not on its future
    // result.
    actions[0]->trigger(); // "Добавить в избранное"
    actions[2]->trigger(); // "Копировать в буфер"
    qDeleteAll(actions);
    EXPECT_TRUE(cards().isFavourite(card));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(cp1251::toQString(name)));
    EXPECT_TRUE(cards().setFavourite(0, true));

    // The newer search takes over; the endless one never shows.
    ASSERT_TRUE(desk->search().showFavourites());
    settle();
    EXPECT_EQ(desk->searchWorker()->lastAbandonedCode(), SQLITE_INTERRUPT);
    std::vector<std::int64_t> favourites;
    for (int i = 0; i < cards().count(); ++i)
        favourites.push_back(cards().contactId(i));
    std::sort(favourites.begin(), favourites.end());
    EXPECT_EQ(favourites,
              (std::vector<std::int64_t>{std::min(id, firstId), std::max(id, firstId)}));
    EXPECT_EQ(desk->search().listTitle(), cp("Избранное"));
}

TEST_F(Desk, FavouritesSurviveANewSessionOnTheSameSettingsFolder) {
    ASSERT_TRUE(desk->search().showOrganisation(4));
    ASSERT_TRUE(cards().setFavourite(0, true));
    // A new database and desk on the same settings folder read back the stored favourites.
    open(dir.path()); // a new data module and desk, as after a restart
    desk->showFavourites();
    ASSERT_EQ(cards().count(), 1);
    EXPECT_EQ(cards().contactId(0), 4);
    EXPECT_NE(cards().head(0).find("icon:8"), std::string::npos);
}

TEST_F(Desk, AFailedFavouritesWriteIsReportedAndTheCardStillShowsIt) {
    // With no user database, storing the favourite fails. One status message reports it, and the
    // card still shows icon 8.
    open({}); // no user database
    QSignalSpy status(desk.get(), &TDirectoryDesk::statusMessage);
    ASSERT_TRUE(desk->search().showOrganisation(2));
    auto actions = desk->firmList()->cardMenuActions(0);
    actions[0]->trigger();
    qDeleteAll(actions);
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0][0].toString().startsWith(QStringLiteral("Избранное не сохранено: ")));
    EXPECT_NE(cards().head(0).find("icon:8"), std::string::npos);
}

TEST_F(Desk, CardsAlternateColoursAndShowMarkedOrganisations) {
    ASSERT_TRUE(desk->search().searchByName(cp("а"), directory::MatchMode::Contains));
    ASSERT_GE(cards().count(), 3);
    for (int i = 0; i < cards().count(); ++i) {
        // Organisation 1 always gets the orange background, whatever its row. Other cards
        // alternate: white on even rows, pale green on odd rows.
        QColor expected = cards().contactId(i) == 1 ? QColor(241, 159, 69)
                          : i % 2 == 0              ? QColor(Qt::white)
                                                    : QColor(226, 237, 231);
        EXPECT_EQ(cards().background(i), expected) << i;
    }
}

TEST_F(Desk, AnUndecodableBannerIsReportedOnceAfterPaintingAndTheCardShowsWithoutIt) {
    messages.clear();
    // Organisation 1's banner cannot be decoded. The head leaves the banner out, and the error is
    // posted, not shown while the card is drawn.
    ASSERT_TRUE(desk->search().showOrganisation(1)); // its banner holds no decodable picture
    EXPECT_EQ(cards().head(0).find("Banner_"), std::string::npos);
    EXPECT_TRUE(messages.isEmpty()); // not while the card is being drawn
    QCoreApplication::processEvents();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Некорректный формат баннера в базе!")});
    (void)cards().banner(0);
    cards().setOpen(0, false);
    (void)cards().data(cards().index(0), TFirmListModel::MarkupRole);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.size(), 1);
}
