// SPDX-License-Identifier: MIT
#include "directory/ui/DirectoryDesk.h"

#include "directory/SearchView.h"
#include "directory/cards/CardLinks.h"
#include "directory/rubrics/RubricList.h"
#include "directory/ui/CriteriaBar.h"
#include "directory/ui/FirmList.h"
#include "directory/ui/Rubricator.h"
#include "platform/Cp1251Qt.h"
#include "platform/FileLookup.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kalvor::directoryui {

// What the organisation search reports, shown on the desk's widgets.
class TDirectoryDesk::View : public directory::SearchView {
public:
    // Keeps only a reference to the desk. Each callback reads the desk's members when it fires, so
    // the widgets it touches must exist before the search first reports anything.
    explicit View(TDirectoryDesk& d) : d_(d) {}

    // rubricator_ is a QPointer, so the check also covers a rubricator that its window has already
    // deleted. choosingRubric_ is true only while a rubricator click or selection is being
    // handled.
    void beforeListRun() override {
        // A rubric chosen in the rubricator stays selected while its search runs.
        if (d_.rubricator_ && !d_.choosingRubric_) d_.rubricator_->clearSelection();
    }
    // The model is refilled from the search's current list. listChanged carries the new card
    // count, which the favourites submenus use to enable themselves.
    void listFilled(const directory::TDataQuery&, bool startList) override {
        d_.cards_->fill(d_.search_->list(), startList);
        Q_EMIT d_.listChanged(d_.cards_->count());
    }
    // The search speaks in list rows, and the model in cards. cardOfRow translates the row before
    // the card is opened.
    void openCard(int row) override { d_.cards_->setOpen(d_.cards_->cardOfRow(row), true); }
    void countCaptionChanged(const std::string& caption) override {
        Q_EMIT d_.countCaptionChanged(cp1251::toQString(caption));
    }
    void titleChanged(const std::string& title) override {
        d_.title_->setText(cp1251::toQString(title));
        Q_EMIT d_.titleChanged(cp1251::toQString(title));
    }
    void nothingFoundShown(const std::string& text, const std::string& query) override {
        d_.nothingText_->setText(cp1251::toQString(text));
        d_.nothingQuery_->setText(cp1251::toQString(query));
        d_.stack_->setCurrentWidget(d_.nothingFound_);
    }
    void nothingFoundHidden() override { d_.stack_->setCurrentWidget(d_.list_); }
    // A refinement keeps the same cards in a new order: the model is reordered rather than
    // refilled, and the view jumps back to its first card.
    void listRefined(const std::vector<int>&) override {
        d_.cards_->reorder(d_.search_->list());
        d_.list_->scrollToTop();
    }
    void currentRubricChanged(const std::string& name, std::int64_t) override {
        Q_EMIT d_.currentRubricChanged(cp1251::toQString(name));
    }
    void searchFailed(const std::string& message) override {
        Q_EMIT d_.statusMessage(QString::fromStdString(message));
    }

private:
    TDirectoryDesk& d_;
};

// The order of construction matters: view_ and cards_ come first, the widgets that display them
// next, then search_, which gets view_. panel_ is built after search_ because it takes *search_.
TDirectoryDesk::TDirectoryDesk(directory::TDataBase& db, DeskOptions options, QWidget* owner,
                               directory::RubricMarkerMap* markers)
    : QObject(owner), db_(db), options_(std::move(options)) {
    view_ = std::make_unique<View>(*this);
    cards_ = std::make_unique<TFirmListModel>(db_, options_.transportSwitch);
    // The widgets exist before the search reports anything to them.
    sheet_ = new QWidget(owner);
    sheet_->setObjectName(QStringLiteral("FirmSheet"));
    rubricator_ = new TRubricator(owner);
    list_ = new TFirmList(*cards_, sheet_);
    title_ = new QLabel(sheet_);
    title_->setObjectName(QStringLiteral("lbListTitle"));
    search_ = std::make_unique<directory::TOrgSearch>(db_, view_.get(), markers);
    // With searchOnWorker off, an error result stands in for the reader, so the branch below is
    // skipped. The same happens when openReader fails. In both cases no worker exists and the
    // search runs its statements at once.
    auto reader =
        options_.searchOnWorker ? db_.openReader() : Result<directory::SqliteConnection>(Error{});
    if (reader) {
        // Rows come back to the window's thread; a desk gone meanwhile takes no more.
        worker_ = std::make_unique<directory::TSearchWorker>(
            std::move(*reader), [this](std::function<void()> f) {
                // The desk is the context object, so each queued functor runs on the desk's
                // thread.
                QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
            });
        // From here on, the search hands its list statements to the worker.
        search_->setRunner(worker_.get());
    }
    panel_ = std::make_unique<directory::TCriteriaPanel>(*search_);
    bar_ = new TCriteriaBar(*panel_, sheet_);

    nothingFound_ = new QWidget(sheet_);
    nothingFound_->setObjectName(QStringLiteral("pnNothingFound"));
    nothingText_ = new QLabel(nothingFound_);
    nothingText_->setWordWrap(true);
    nothingQuery_ = new QLabel(nothingFound_);
    nothingQuery_->setObjectName(QStringLiteral("lbQuery"));
    nothingQuery_->setWordWrap(true);
    // Titles and queries carry directory and map texts: never markup.
    for (QLabel* l : {title_, nothingText_, nothingQuery_})
        l->setTextFormat(Qt::PlainText);
    auto* clear = new QPushButton(QStringLiteral("Очистить критерии поиска"), nothingFound_);
    clear->setObjectName(QStringLiteral("btnClearCriteria"));
    auto* nothingLayout = new QVBoxLayout(nothingFound_);
    nothingLayout->addWidget(nothingText_);
    nothingLayout->addWidget(nothingQuery_);
    nothingLayout->addSpacing(21);
    nothingLayout->addWidget(clear, 0, Qt::AlignLeft);
    nothingLayout->addStretch();
    // The panel empties its criteria, then the boxes are refreshed from it. showPanelTexts starts
    // no search, so clearing alone does not requery.
    connect(clear, &QPushButton::clicked, this, [this] {
        panel_->clearCriteria();
        bar_->showPanelTexts();
    });

    stack_ = new QStackedWidget(sheet_);
    stack_->addWidget(list_);
    stack_->addWidget(nothingFound_);
    auto* layout = new QVBoxLayout(sheet_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(bar_);
    layout->addWidget(title_);
    layout->addWidget(stack_, 1);

    // As a Qt::Popup, the frame closes itself when the user clicks outside it.
    dropDownFrame_ = new QFrame(sheet_, Qt::Popup);
    dropDownFrame_->setFrameShape(QFrame::Box);
    dropDown_ = new TRubricator(dropDownFrame_);
    dropDown_->setObjectName(QStringLiteral("dpRubricatorDropDown"));
    auto* dropLayout = new QVBoxLayout(dropDownFrame_);
    dropLayout->setContentsMargins(1, 1, 1, 1);
    dropLayout->addWidget(dropDown_);
    // The bar calls this instead of opening its plain list. A false return, meaning the drop-down
    // has no rows, lets the bar fall back to that list.
    bar_->rubricDropDown = [this](QComboBox*) { return showRubricDropDown(); };
    // A click and an activation (keyboard) both choose the rubric and close the drop-down.
    connect(dropDown_, &TRubricator::rubricClicked, this, &TDirectoryDesk::chooseFromDropDown);
    connect(dropDown_, &TRubricator::rubricActivated, this, &TDirectoryDesk::chooseFromDropDown);
    // The drop-down follows the panel's form; it has no switch of its own.
    dropDown_->findChild<QToolButton*>(QStringLiteral("btnRubricList"))->hide();

    connect(bar_, &TCriteriaBar::searchFailed, this, &TDirectoryDesk::statusMessage);
    // One rubric-box text filters both the docked rubricator and the drop-down, so they always
    // show the same subset.
    connect(bar_, &TCriteriaBar::rubricTextChanged, this, [this](const QByteArray& text) {
        rubricator_->filter(text.toStdString());
        dropDown_->filter(text.toStdString());
    });
    connect(bar_, &TCriteriaBar::streetChosen, this, &TDirectoryDesk::fillHouses);
    // The flag is raised around rubricSearch so that View::beforeListRun leaves the clicked rubric
    // selected while its search runs.
    connect(rubricator_, &TRubricator::rubricSelected, this, [this](const QByteArray& name) {
        choosingRubric_ = true;
        rubricSearch(name.toStdString());
        choosingRubric_ = false;
    });
    connect(rubricator_, &TRubricator::rubricClicked, this, [this](const QByteArray& name) {
        // The rollback restores choosingRubric_ when the lambda exits, including on an early exit
        // from chooseItem.
        const QScopedValueRollback<bool> keep(choosingRubric_, true);
        report(panel_->chooseItem(directory::TCriteriaPanel::Box::Rubric, name.toStdString()));
        bar_->showPanelTexts();
        list_->setFocus();
    });
    // The drop-down follows the rubricator's form, loaded from folder_ as saved by load. The name
    // box's text, if any, is applied again as the rubricator's filter.
    connect(rubricator_, &TRubricator::formSwitched, this, [this](rubrics::RubricForm form) {
        dropDown_->loadForm(form, folder_);
        std::string name = panel_->text(directory::TCriteriaPanel::Box::Name);
        if (!name.empty()) rubricator_->filter(name);
    });
    connect(list_, &TFirmList::linkActivated, this, &TDirectoryDesk::activateLink);
    connect(list_, &TFirmList::favouriteWriteFailed, this, [this](const QString& m) {
        Q_EMIT statusMessage(QStringLiteral("Избранное не сохранено: ") + m);
    });
    connect(cards_.get(), &TFirmListModel::problem, this, &TDirectoryDesk::statusMessage);
    // Opening a card with an article opens the article too.
    connect(cards_.get(), &TFirmListModel::cardOpened, this, [this](int card) {
        auto c = cards_->contact(card);
        // The article opens only when a link target exists and the link has a non-space character.
        // The false/true arguments open it in the background and announce the new tab.
        if (links_ && c.hasArticle && c.articleLink.find_first_not_of(' ') != std::string::npos)
            links_->openArticle(c.articleLink, false, true);
    });
    // Undo and redo state changes reach the window through historyChanged. The lambda captures
    // this, so the destructor must unhook it.
    db_.SQLUndoRedo.OnUpdateControls = [this](directory::TSQLUndoRedo&) {
        Q_EMIT historyChanged();
    };
}

TDirectoryDesk::~TDirectoryDesk() {
    // Unhooked first, so the database never calls into a destroyed desk.
    db_.SQLUndoRedo.OnUpdateControls = nullptr;
    // The widgets read the desk's models: they go with it (unless their window took them
    // down already).
    delete sheet_.data();
    delete rubricator_.data();
}

// Each failure adds one user text and loading continues: the rubricator form, the rubric list, or
// the street list. A failed drop-down load adds nothing. folder_ is kept for later form switches.
QStringList TDirectoryDesk::load(rubrics::RubricForm form, const std::filesystem::path& folder) {
    QStringList problems;
    folder_ = folder;
    if (auto error = rubricator_->loadForm(form, folder); !error.isEmpty()) problems << error;
    dropDown_->loadForm(form, folder);
    auto names = rubrics::readRubricList(resolveNoCase(folder, "Rubrics.klst"));
    if (names)
        bar_->setRubricItems(*names);
    else
        problems << QString::fromStdString(names.error().message);
    // Street names from the place lists win. An empty result, or no function at all, falls back to
    // the directory's own street names.
    const auto placeStreets = places_.streets ? places_.streets() : std::vector<std::string>{};
    if (!placeStreets.empty())
        bar_->setStreetItems(placeStreets);
    else if (auto streets = db_.streetNames())
        bar_->setStreetItems(*streets);
    else
        problems << u8(streets.error().message);
    return problems;
}

void TDirectoryDesk::setPlaceLists(PlaceLists lists) {
    places_ = std::move(lists);
    // An empty place list leaves the street items already set untouched.
    if (!places_.streets) return;
    if (auto streets = places_.streets(); !streets.empty()) bar_->setStreetItems(streets);
}

bool TDirectoryDesk::showRubricDropDown() {
    // Nothing loaded means no drop-down: the caller shows the plain list instead.
    if (dropDown_->model()->rowCount() == 0) return false;
    QComboBox* box = bar_->combo(directory::TCriteriaPanel::Box::Rubric);
    // The frame is at least 260 wide and 360 high. For example, a 200-pixel box gives a 260×360
    // frame placed just below the box's bottom-left corner.
    dropDownFrame_->resize(std::max(box->width(), 260), 360);
    dropDownFrame_->move(box->mapToGlobal(QPoint(0, box->height())));
    dropDownFrame_->show();
    QTreeView* view = dropDown_->view();
    // Up and Down start from the first node when none is focused.
    if (!view->currentIndex().isValid()) view->setCurrentIndex(dropDown_->model()->index(0, 0));
    view->setFocus();
    return true;
}

void TDirectoryDesk::chooseFromDropDown(const QByteArray& name) {
    // The pending typed-text search is cancelled, so it cannot run after the chosen rubric's
    // search and overwrite its list.
    dropDownFrame_->hide();
    bar_->cancelPendingSearch();
    report(panel_->chooseItem(directory::TCriteriaPanel::Box::Rubric, name.toStdString()));
    bar_->showPanelTexts();
}

void TDirectoryDesk::fillHouses(const QByteArray& street) {
    // Houses from the place lists are used when they are non-empty; otherwise the directory's own
    // house texts for the street are used.
    if (places_.housesOf) {
        if (auto houses = places_.housesOf(street.toStdString()); !houses.empty()) {
            bar_->setHouseItems(houses);
            return;
        }
    }
    // A failed look-up leaves the house list empty; the street box still works.
    auto houses = db_.housesOf(street.toStdString());
    bar_->setHouseItems(houses ? *houses : std::vector<std::string>{});
}

// Only failures reach the user, as a status-bar message; a success is silent.
void TDirectoryDesk::report(const Status& status) {
    if (!status) Q_EMIT statusMessage(QString::fromStdString(status.error().message));
}

void TDirectoryDesk::showStartList() {
    report(search_->showStartList());
}

void TDirectoryDesk::showFavourites() {
    // The favourites may have changed since the list was last shown.
    search_->clearRerunGuard();
    report(search_->showFavourites());
}

// The pending timer search is dropped and the criteria are reset, with the boxes showing the reset
// texts, before the exact-match rubric search runs. No stale criteria combine with it.
void TDirectoryDesk::rubricSearch(const std::string& rubric) {
    bar_->cancelPendingSearch();
    panel_->resetCriteria();
    bar_->showPanelTexts();
    report(search_->searchByRubric(rubric, directory::MatchMode::Exact));
}

// Undo and redo act directly on the database's history. The button state follows through
// OnUpdateControls.
void TDirectoryDesk::back() {
    db_.SQLUndoRedo.undo();
}

void TDirectoryDesk::forward() {
    db_.SQLUndoRedo.redo();
}

bool TDirectoryDesk::canBack() const {
    return db_.SQLUndoRedo.canUndo();
}

bool TDirectoryDesk::canForward() const {
    return db_.SQLUndoRedo.canRedo();
}

QString TDirectoryDesk::backHint() const {
    return cp1251::toQString(db_.SQLUndoRedo.undoHint());
}

QString TDirectoryDesk::forwardHint() const {
    return cp1251::toQString(db_.SQLUndoRedo.redoHint());
}

// Every selected card is attempted even after a failure. Only the first error is kept, because
// `first` stays an error once set, so the user sees one message.
void TDirectoryDesk::setFavouriteForCards(bool favourite, bool openOnly) {
    Status first = Ok{};
    for (int i = 0; i < cards_->count(); ++i) {
        if (openOnly && !cards_->isOpen(i)) continue;
        if (auto s = cards_->setFavourite(i, favourite); !s && first) first = s;
    }
    if (!first)
        Q_EMIT statusMessage(QStringLiteral("Избранное не сохранено: ") +
                             QString::fromStdString(first.error().message));
}

void TDirectoryDesk::clearFavourites() {
    if (auto s = cards_->clearFavourites(); !s) {
        Q_EMIT statusMessage(QStringLiteral("Избранное не очищено: ") +
                             QString::fromStdString(s.error().message));
        return;
    }
    // The current list is read again (the favourites list empties).
    std::string current = search_->currentStatement();
    // With no current statement there is nothing to read again. The rerun guard is cleared so that
    // the identical statement really runs again.
    if (current.empty()) return;
    search_->clearRerunGuard();
    report(search_->runListStatement(current, false));
}

void TDirectoryDesk::expandCards(bool open) {
    cards_->setAllOpen(open);
}

void TDirectoryDesk::activateLink(const QString& href, int card) {
    auto link = firmlist::splitLink(cp1251::fromQString(href));
    const std::string& scheme = link.scheme;
    // The link target, when set, handles every URL; without one, the desktop's default handler
    // does.
    auto open = [this](const QUrl& url) {
        if (links_)
            links_->openUrl(url);
        else
            QDesktopServices::openUrl(url);
    };
    if (scheme == "rubric") {
        rubricSearch(firmlist::rubricOfLink(link.value));
    } else if (scheme == "address" || scheme == "station") {
        auto where = firmlist::streetHouseOfLink(link.value);
        if (!links_) {
            Q_EMIT statusMessage(cp1251::toQString(where.street + ", " + where.house));
        } else if (scheme == "address") {
            links_->showAddress(where.street, where.house);
        } else {
            links_->showNearestStop(where.street, where.house);
        }
    } else if (scheme == "article") {
        if (links_) links_->openArticle(link.value, true, true);
    } else if (scheme == "mailto") {
        // Only the address: parameters stored with it (attach=, body=) never reach the mail
        // program.
        QUrl mail(href);
        mail.setQuery(QString());
        mail.setFragment(QString());
        open(mail);
    } else if (scheme == "http" || scheme == "https") {
        open(QUrl(href));
    } else if (scheme == "error") {
        (void)card;
        // The configured link is already encoded, so it is parsed strictly rather than re-encoded.
        open(
            QUrl::fromEncoded(QByteArray::fromStdString(options_.errorMailLink), QUrl::StrictMode));
    } else {
        open(QUrl(QStringLiteral("http://") + href));
    }
}

} // namespace kalvor::directoryui
