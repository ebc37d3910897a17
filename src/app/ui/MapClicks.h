// SPDX-License-Identifier: MIT
#pragma once
// TMapClicks: the main window's side of a click on the city map. It runs citymap::TMapClick
// on every pick of the map, unless the last press was made with the right button or a button
// drag is going on (the object is still made current), and gives the click what only the
// window has: the directory (the organisation list, the criteria panel, the information
// pages), the balloon over the map and the shell. Every press on the map, every scale change
// and Esc hide the balloon. The window creates one once the map and the directory are there.
#include "citymap/MapClick.h"
#include "gazetteer/Selection.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QTabWidget;

namespace kalvor {
namespace citymapui {
class TtrCityMap;
}
namespace directoryui {
class TDirectoryDesk;
}

class TMapClicks : public QObject {
    Q_OBJECT
public:
    // `map`, `gazetteer` and `selection` must outlive this object; `desk` and `infoPages` may
    // be null (no lists, no pages).
    TMapClicks(citymapui::TtrCityMap& map, gazetteer::TGazetteer& gazetteer,
               gazetteer::TSelection& selection, directoryui::TDirectoryDesk* desk,
               QTabWidget* infoPages, QObject* parent = nullptr);

    citymap::TMapClick& Click() { return click_; }
    // The last click's outcome (Chosen -1 before the first and after an ignored one).
    const citymap::TClickOutcome& LastOutcome() const { return last_; }

    // The balloon: shown at a window point of the map, hidden. Unset: a tool tip.
    std::function<void(const gazetteer::TBalloon& balloon, QPoint mapPoint)> ShowBalloon;
    std::function<void()> HideBalloon;
    // Whether a balloon is on the map (unset: the one this object showed).
    std::function<bool()> BalloonVisible;
    void hideBalloon();
    // The selection display is refreshed; a search failed (the status bar).
    std::function<void()> SelectionChanged;
    std::function<void(const QString& text)> ShowStatus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clicked(QPoint position);

    citymapui::TtrCityMap& map_;
    directoryui::TDirectoryDesk* desk_;
    citymap::TMapClick click_;
    citymap::TClickOutcome last_;
    bool balloonShown_ = false;
};

} // namespace kalvor
