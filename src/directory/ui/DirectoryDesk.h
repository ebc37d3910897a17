// SPDX-License-Identifier: MIT
#pragma once
// The directory on the main window's "Справочник" page: wires the organisation search, the
// criteria panel logic and the search history of the directory core to the rubricator, the
// criteria boxes, the nothing-found panel and the firm list. It shows what the search
// reports (SearchView) and turns clicks into searches; the window places its widgets.
//
// Links of cards that lead out of the directory (map, stops, articles, mail, web) go to a
// CardLinkTarget; without one, web and mail links open with the desktop's handlers and the
// others only report in the status bar.
#include "directory/CriteriaPanel.h"
#include "directory/DataBase.h"
#include "directory/OrgSearch.h"
#include "directory/SearchWorker.h"
#include "directory/rubrics/RubricTree.h"
#include "directory/ui/FirmListModel.h"
#include "directory/ui/Rubricator.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QStackedWidget;
class QPushButton;

namespace kalvor::directoryui {

class TCriteriaBar;
class TFirmList;

// Where card links that leave the directory go. Texts are CP1251.
class CardLinkTarget {
public:
    virtual ~CardLinkTarget() = default;
    virtual void showAddress(const std::string& street, const std::string& house) = 0;
    virtual void showNearestStop(const std::string& street, const std::string& house) = 0;
    // The article of a card: its link opens it shown (`activate`), opening the card opens it
    // in the background; both announce a tab opened in the background.
    virtual void openArticle(const std::string& link, bool activate, bool announce) = 0;
    virtual void openUrl(const QUrl& url) = 0;
};

// Where the criteria panel's street and house lists come from (CP1251 names, in the order
// to show). Where a function is missing or gives no names (side files absent, a street they
// do not know), the directory's own address texts serve.
struct PlaceLists {
    std::function<std::vector<std::string>()> streets;
    std::function<std::vector<std::string>(const std::string& street)> housesOf;
};

struct DeskOptions {
    bool transportSwitch = false;
    // The "error" link's mail link, encoded, as the main window's "error in the directory"
    // command builds it.
    std::string errorMailLink;
    // List statements run on a worker thread, so that a long search never freezes the window;
    // off: they run at once (each search has shown its list when its call returns).
    bool searchOnWorker = true;
};

class TDirectoryDesk : public QObject {
    Q_OBJECT
public:
    // The widgets are created as children of `owner`; the window moves them where it wants.
    TDirectoryDesk(directory::TDataBase& db, DeskOptions options, QWidget* owner,
                   directory::RubricMarkerMap* markers = nullptr);
    ~TDirectoryDesk() override;

    void setLinkTarget(CardLinkTarget* target) { links_ = target; }
    // The street list is taken from `lists` at once, and again at every load.
    void setPlaceLists(PlaceLists lists);

    // Loads the rubricator in `form`, the rubric list (Rubrics.klst) from `databaseFolder`
    // and the street list (place lists, else the directory's); returns the problems found (texts
    // for the user).
    QStringList load(rubrics::RubricForm form, const std::filesystem::path& databaseFolder);

    TRubricator* rubricator() const { return rubricator_; }
    // The rubricator shown as the rubric box's drop-down.
    TRubricator* rubricDropDown() const { return dropDown_; }
    bool showRubricDropDown();
    QWidget* firmSheet() const { return sheet_; }
    TCriteriaBar* criteriaBar() const { return bar_; }
    TFirmList* firmList() const { return list_; }
    TFirmListModel& cards() { return *cards_; }
    directory::TOrgSearch& search() { return *search_; }
    // The worker of the searches (null when they run at once).
    directory::TSearchWorker* searchWorker() const { return worker_.get(); }
    directory::TCriteriaPanel& panel() { return *panel_; }
    QWidget* nothingFoundPanel() const { return nothingFound_; }

    // Searches the window starts.
    void showStartList();
    void showFavourites();
    void rubricSearch(const std::string& rubric); // empties the criteria; exact mode
    void back();
    void forward();
    bool canBack() const;
    bool canForward() const;
    QString backHint() const;
    QString forwardHint() const;

    // Favourites commands of the window's menu: every card, or only the open ones.
    void setFavouriteForCards(bool favourite, bool openOnly);
    void clearFavourites();
    void expandCards(bool open);

    // A link of a card was clicked.
    void activateLink(const QString& href, int card);

Q_SIGNALS:
    void countCaptionChanged(const QString& caption);
    void titleChanged(const QString& title);
    void currentRubricChanged(const QString& name);
    // Something for the status bar (errors of searches and favourites writes).
    void statusMessage(const QString& text);
    // The back and forward state changed.
    void historyChanged();
    // The list changed (for the favourites submenus: enabled while it has rows).
    void listChanged(int count);

private:
    class View;
    void report(const Status& status);
    void fillHouses(const QByteArray& street);

    directory::TDataBase& db_;
    DeskOptions options_;
    CardLinkTarget* links_ = nullptr;
    std::unique_ptr<View> view_;
    std::unique_ptr<TFirmListModel> cards_;
    // Runs the list statements off the window's thread; none for a directory opened from an
    // image (the search then runs them at once). Outlives search_, which cancels through it.
    std::unique_ptr<directory::TSearchWorker> worker_;
    std::unique_ptr<directory::TOrgSearch> search_;
    std::unique_ptr<directory::TCriteriaPanel> panel_;
    void chooseFromDropDown(const QByteArray& name);

    QPointer<TRubricator> rubricator_;
    QFrame* dropDownFrame_ = nullptr;
    TRubricator* dropDown_ = nullptr;
    QPointer<QWidget> sheet_;
    TCriteriaBar* bar_ = nullptr;
    TFirmList* list_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* nothingFound_ = nullptr;
    QLabel* nothingText_ = nullptr;
    QLabel* nothingQuery_ = nullptr;
    QLabel* title_ = nullptr;
    bool choosingRubric_ = false;
    std::filesystem::path folder_;
    PlaceLists places_;
};

} // namespace kalvor::directoryui
