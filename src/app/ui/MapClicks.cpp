// SPDX-License-Identifier: MIT
#include "MapClicks.h"

#include "banners/BannerClick.h"
#include "citymap/ui/CityMap.h"
#include "directory/CriteriaPanel.h"
#include "directory/ui/CriteriaBar.h"
#include "directory/ui/DirectoryDesk.h"
#include "platform/Cp1251Qt.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QToolTip>

namespace kalvor {

// Routes the click handler's callbacks through this object's optional hooks, each checked before
// use, and falls back to a tool tip when no balloon hook is set. desk and infoPages may be null.
TMapClicks::TMapClicks(citymapui::TtrCityMap& map, gazetteer::TGazetteer& gazetteer,
                       gazetteer::TSelection& selection, directoryui::TDirectoryDesk* desk,
                       QTabWidget* infoPages, QObject* parent)
    : QObject(parent), map_(map), desk_(desk), click_(map.Core(), gazetteer, selection) {
    if (desk) click_.Search = &desk->search();
    click_.HideBalloon = [this] { hideBalloon(); };
    click_.ShowBalloon = [this](const gazetteer::TBalloon& b, float x, float y) {
        // The click point arrives in map coordinates; x and y are turned into widget pixels in
        // place, then rounded for the QPoint.
        map_.MapView().View().WorldToScreen(x, y);
        const QPoint at(qRound(x), qRound(y));
        // Set before either path so hideBalloon and the key filter know a balloon is up, even one
        // drawn by the hook.
        balloonShown_ = true;
        if (ShowBalloon) {
            ShowBalloon(b, at);
            return;
        }
        // Map and directory texts are plain text: escaped before the tip reads markup.
        const QString text = cp1251::toQString(b.title + "\n" + b.text());
        QToolTip::showText(map_.mapToGlobal(at),
                           QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
                               QStringLiteral("</p>"),
                           &map_);
    };
    // The pending search is cancelled before the criteria are cleared, so it cannot run against
    // the emptied panel; the panel texts are then redrawn to match.
    click_.EmptyCriteria = [this] {
        if (!desk_) return;
        desk_->criteriaBar()->cancelPendingSearch();
        desk_->panel().resetCriteria();
        desk_->criteriaBar()->showPanelTexts();
    };
    // Captured by value, not through this, and may be null.
    click_.ShowOrganisationPage = [infoPages] {
        if (infoPages) infoPages->setCurrentIndex(0);
    };
    // Only web and mail addresses: a logo never opens a local file or a program.
    click_.OpenAddress = [this](const std::string& address) {
        const QString note = banners::openBannerAddress(cp1251::toQString(address));
        if (!note.isEmpty() && ShowStatus) ShowStatus(note);
    };
    click_.SelectionChanged = [this] {
        if (SelectionChanged) SelectionChanged();
    };
    // A press or a new scale moves the map under the balloon, so both hide it.
    connect(&map, &mapui::TDataMap::MapClicked, this, &TMapClicks::clicked);
    connect(&map, &mapui::TDataMap::MapPressed, this, &TMapClicks::hideBalloon);
    connect(&map, &mapui::TDataMap::ScaleChanged, this, &TMapClicks::hideBalloon);
    // Lets eventFilter see the map's key presses.
    map.installEventFilter(this);
}

void TMapClicks::clicked(QPoint) {
    // Cleared first so a right click or a drag leaves no stale result behind.
    last_ = {};
    const std::vector<int> candidates = map_.Lookup().Candidates();
    const instruments::TButtonDrag& drag = map_.ButtonDrag();
    // A right click, or a click that ends an active drag, only makes an object current and runs no
    // search.
    if (drag.LastPress() == instruments::mbRight || drag.Active()) {
        // The object is made current; nothing more happens.
        const int chosen = citymap::ChooseClicked(map_.MapView().Map().Objects, candidates);
        // A negative index means no candidate was chosen, and the current object stays as it was.
        if (chosen >= 0) map_.Lookup().SetCurrentIndex(chosen);
        return;
    }
    last_ = click_.Click(candidates);
    // Search errors reach the status bar only when the ShowStatus hook is set.
    if (!last_.SearchError.empty() && ShowStatus)
        ShowStatus(QString::fromStdString(last_.SearchError));
}

void TMapClicks::hideBalloon() {
    if (HideBalloon) {
        HideBalloon(); // also a balloon that someone else showed
    } else if (balloonShown_) {
        QToolTip::hideText();
    }
    balloonShown_ = false;
}

bool TMapClicks::eventFilter(QObject* watched, QEvent* event) {
    // The hook's answer wins over the flag, since a hook may show or hide the balloon without this
    // object.
    const bool shown = BalloonVisible ? BalloonVisible() : balloonShown_;
    if (watched != &map_ || event->type() != QEvent::KeyPress || !shown)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
        hideBalloon(); // Esc hides the balloon first; the measuring tool waits for the next
        // Consumed, so the map never sees this Esc.
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        hideBalloon(); // the map scrolls away from it
        // Not consumed: the key still reaches the map and scrolls it.
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kalvor
