// SPDX-License-Identifier: MIT
#include "gazetteer/ui/TransportTab.h"

#include "platform/Cp1251Qt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kalvor::gazetteerui {
namespace {

// Returns the same pointer, so a widget can be created and named inside the member initializer
// list.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The list shows the entries (CP1251 as plain text) with `row` selected.
void showList(QListWidget* list, const gazetteer::StringList& entries, int row) {
    // Signals stay blocked while rows are rebuilt and selected, so no handler runs for changes
    // made here.
    const QSignalBlocker block(list);
    // The rows are rebuilt only when the stored bytes differ from the entries, so an unchanged
    // list keeps its items and scroll position.
    bool same = list->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->data(Qt::UserRole).toByteArray().toStdString() ==
               entries[static_cast<std::size_t>(i)];
    if (!same) {
        list->clear();
        for (const auto& e : entries) {
            auto* item = new QListWidgetItem(cp1251::toQString(e), list);
            item->setData(Qt::UserRole, QByteArray::fromStdString(e));
        }
    }
    // The selection is always cleared first, so a row of -1 or one past the end leaves nothing
    // selected.
    list->clearSelection();
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
        list->item(row)->setSelected(true);
        list->scrollToItem(list->item(row));
    }
}

void showBox(QLineEdit* box, const std::string& text) {
    const QString shown = cp1251::toQString(text);
    // A box that already shows the text is left alone, so the sync after each keystroke does not
    // disturb the user's editing.
    if (box->text() != shown) box->setText(shown); // setText raises no textEdited
}

} // namespace

// page_ is built from the gazetteer; the locator is held by reference, so it must outlive the tab.
TTransportTab::TTransportTab(const gazetteer::TGazetteer& gazetteer,
                             gazetteer::TTransportLocator& locator, QWidget* parent)
    : QWidget(parent), page_(gazetteer), locator_(locator),
      stopLabel_(named(new QLabel(this), "lbStopsCaption")),
      stopBox_(named(new QLineEdit(this), "edStop")),
      stops_(named(new QListWidget(this), "lbStops")),
      showStop_(named(new QPushButton(QStringLiteral("Показать"), this), "btnShowStop")),
      allStops_(named(new QPushButton(QStringLiteral("Все остановки"), this), "btnAllStops")),
      routeLabel_(named(new QLabel(this), "lbRoutesCaption")),
      routeBox_(named(new QLineEdit(this), "edRoute")),
      routes_(named(new QListWidget(this), "lbRoutes")),
      showRoute_(named(new QPushButton(QStringLiteral("Показать"), this), "btnShowRoute")),
      allRoutes_(named(new QPushButton(QStringLiteral("Все маршруты"), this), "btnAllRoutes")) {
    setObjectName(QStringLiteral("TransportPage"));
    auto* column = new QVBoxLayout(this);
    // Both halves of the page are set up the same way, with all their widgets in one column.
    auto part = [&](QLabel* label, QLineEdit* box, QListWidget* list, QPushButton* show,
                    QPushButton* all) {
        label->setTextFormat(Qt::PlainText); // stop and route names are data
        box->setClearButtonEnabled(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // The tab filters key presses of both boxes; eventFilter tells them apart by the watched
        // object.
        box->installEventFilter(this);
        column->addWidget(label);
        column->addWidget(box);
        // A stretch of 1 gives the lists the spare height, so the labels, boxes and buttons stay
        // their natural size.
        column->addWidget(list, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(show);
        buttons->addWidget(all);
        column->addLayout(buttons);
    };
    part(stopLabel_, stopBox_, stops_, showStop_, allStops_);
    part(routeLabel_, routeBox_, routes_, showRoute_, allRoutes_);

    // Every user action follows the same path: it updates page_, then sync() copies the whole page
    // state back to the widgets.
    connect(stopBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        page_.StopTyped(cp1251::fromQString(text));
        sync();
    });
    connect(routeBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        page_.RouteTyped(cp1251::fromQString(text));
        sync();
    });
    connect(stops_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click passes the row to the page; the sync that follows puts that entry into the box.
        page_.StopChosen(stops_->row(item));
        sync();
    });
    connect(routes_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        page_.RouteChosen(routes_->row(item));
        sync();
    });
    connect(stops_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // Activation shows the entry straight from the item's stored bytes, without changing
        // page_.
        locator_.ShowStop(item->data(Qt::UserRole).toByteArray().toStdString());
    });
    connect(routes_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        locator_.ShowRoute(item->data(Qt::UserRole).toByteArray().toStdString());
    });
    // The buttons go through ShowSelectedStop and ShowSelectedRoute, so they follow the same guard
    // as Enter.
    connect(showStop_, &QPushButton::clicked, this, &TTransportTab::ShowSelectedStop);
    connect(showRoute_, &QPushButton::clicked, this, &TTransportTab::ShowSelectedRoute);
    connect(allStops_, &QPushButton::clicked, this, [this] {
        page_.AllStops();
        sync();
    });
    connect(allRoutes_, &QPushButton::clicked, this, [this] {
        page_.AllRoutes();
        sync();
    });
    // The lists are filled at construction; Fill() can be called again once the gazetteer has
    // loaded.
    Fill();
}

void TTransportTab::Fill() {
    page_.Fill();
    sync();
}

// Every visible value comes from page_: labels, box texts, list rows and selection, and the four
// button states.
void TTransportTab::sync() {
    stopLabel_->setText(cp1251::toQString(page_.stopLabel));
    routeLabel_->setText(cp1251::toQString(page_.routeLabel));
    showBox(stopBox_, page_.stopBox);
    showBox(routeBox_, page_.routeBox);
    showList(stops_, page_.stops, page_.stopRow);
    showList(routes_, page_.routes, page_.routeRow);
    showStop_->setEnabled(page_.showStopEnabled);
    showRoute_->setEnabled(page_.showRouteEnabled);
    allStops_->setEnabled(page_.allStopsEnabled);
    allRoutes_->setEnabled(page_.allRoutesEnabled);
}

void TTransportTab::ShowStopOnPage(const std::string& stop) {
    // The All buttons are enabled only when a list is filtered, so only filtered lists are reset.
    if (page_.allStopsEnabled) page_.AllStops();
    if (page_.allRoutesEnabled) page_.AllRoutes();
    // Typing the stop into the page filters the stop list to it; a box that already holds it is
    // not retyped.
    if (page_.stopBox != stop) page_.StopTyped(stop);
    sync();
}

void TTransportTab::ShowSelectedStop() {
    // The row check means SelectedStop() is called only when a stop is selected; otherwise nothing
    // happens.
    if (page_.showStopEnabled && page_.stopRow >= 0) locator_.ShowStop(page_.SelectedStop());
}

void TTransportTab::ShowSelectedRoute() {
    if (page_.showRouteEnabled && page_.routeRow >= 0) locator_.ShowRoute(page_.SelectedRoute());
}

bool TTransportTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != stopBox_ && watched != routeBox_))
        return QWidget::eventFilter(watched, event);
    const bool stop = watched == stopBox_;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up ? -1 : 1;
        // The page moves its row by one step; sync() then shows the new selection and box text.
        stop ? page_.StopMoved(step) : page_.RouteMoved(step);
        sync();
        // The key is consumed, so the line edit's cursor does not move.
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        stop ? ShowSelectedStop() : ShowSelectedRoute();
        // Enter is consumed even when nothing is shown, so the key goes no further.
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace kalvor::gazetteerui
