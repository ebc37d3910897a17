// SPDX-License-Identifier: MIT
#include "MapTools.h"

#include "mapengine/instruments/MapCursors.h"
#include "mapengine/ui/DataMap.h"
#include "mapengine/ui/SmallPreView.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace kalvor {
namespace {

using namespace instruments;

// A tool's button shows the same image the map uses as that tool's cursor.
QIcon cursorIcon(int cursor) {
    return QIcon(QPixmap::fromImage(CursorImage(cursor).Image));
}

// The pick tool's button: an arrow pointer.
QIcon arrowIcon() {
    // The picture is 32 by 32 and transparent. The outline is stroked 3 px wide in white before
    // the black fill, so the fill covers the inner half of the stroke and leaves a white rim
    // around the arrow.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath arrow;
    arrow.moveTo(8, 3);
    arrow.lineTo(8, 26);
    arrow.lineTo(13, 21);
    arrow.lineTo(17, 29);
    arrow.lineTo(21, 27);
    arrow.lineTo(17, 19);
    arrow.lineTo(24, 19);
    arrow.closeSubpath();
    p.strokePath(arrow, QPen(Qt::white, 3));
    p.fillPath(arrow, Qt::black);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

TMapTools::TMapTools(QToolBar* bar, QWidget* window)
    : QObject(window), window_(window), group_(new QActionGroup(this)) {
    // ExclusiveOptional allows no button to be checked, which instrumentChanged relies on when the
    // map's tool has no button.
    group_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const struct {
        TInstrument instrument;
        const char* name;
        QString text;
        QIcon icon;
    } tools[] = {
        {iPick, "btnPick", QStringLiteral("Выделение объектов"), arrowIcon()},
        {iDragMap, "btnDrag", QStringLiteral("Перемещение карты"), cursorIcon(crHand)},
        {iLinza, "btnZoom", QStringLiteral("Масштабирование"), cursorIcon(crLinza)},
        {iMeasure, "btnMeasure", QStringLiteral("Измерение расстояний"), cursorIcon(crMeasure)},
    };
    // Each action keeps its instrument in data(); action() and the click handler look it up there,
    // not by the action's place in the table. The buttons stay disabled until attach gives them a
    // map.
    for (const auto& t : tools) {
        auto* a = new QAction(t.icon, t.text, group_);
        a->setObjectName(QString::fromLatin1(t.name));
        a->setCheckable(true);
        a->setData(static_cast<int>(t.instrument));
        a->setEnabled(false);
        bar->addAction(a);
        // Without an attached map a click only checks the button.
        connect(a, &QAction::triggered, this, [this, a] {
            if (map_)
                map_->Instruments().SetInstrument(static_cast<TInstrument>(a->data().toInt()));
        });
    }
    // The pick button is shown pressed before any map is attached.
    action(iPick)->setChecked(true);
    auto* miniMap = miniMap_ = new QAction(QStringLiteral("Мини-карта"), this);
    miniMap->setObjectName(QStringLiteral("actMiniMap"));
    miniMap->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(miniMap, &QAction::triggered, this, &TMapTools::toggleMiniMap);
    // Adding the action to the window makes Ctrl+M work anywhere in it, not only through a menu.
    window->addAction(miniMap);
    auto* redraw = new QAction(QStringLiteral("Перерисовать карту"), this);
    redraw->setObjectName(QStringLiteral("actRedraw"));
    redraw->setShortcut(QKeySequence(Qt::Key_F5));
    connect(redraw, &QAction::triggered, this, &TMapTools::refresh);
    window->addAction(redraw);
}

QAction* TMapTools::action(int instrument) const {
    for (QAction* a : group_->actions())
        if (a->data().toInt() == instrument) return a;
    return nullptr;
}

void TMapTools::attach(mapui::TDataMap* map) {
    // The filter comes off the previous map so its keys no longer reach heldKey. heldKey_ is
    // cleared because the release of a key held on the old map would never arrive.
    if (map_) map_->removeEventFilter(this);
    map_ = map;
    heldKey_ = 0;
    for (QAction* a : group_->actions())
        a->setEnabled(map != nullptr);
    if (!map) return;
    TMapInstruments& tools = map->Instruments();
    tools.OnChangeInstrument = [this] { instrumentChanged(); };
    // While measuring, the map's cursor is forced to the measuring one; for any other tool the
    // map's own choice stands.
    tools.OnCursorChange = [map](int& cursor, bool& active) {
        if (map->Instruments().Instrument() == iMeasure) cursor = crMeasure, active = true;
    };
    // Lengths are rounded to whole metres, e.g. 1234.6 and 80.4 give "Длина = 1235 м, сегмент = 80
    // м".
    tools.OnMeasure = [this](double dlina, double lastSegment) {
        if (ShowStatus)
            ShowStatus(QStringLiteral("Длина = %1 м, сегмент = %2 м")
                           .arg(std::llround(dlina))
                           .arg(std::llround(lastSegment)));
    };
    // A mini-map made earlier is handed to each newly attached map.
    if (preview_) map->SetSmallView(preview_);
    map->installEventFilter(this);
    // The buttons follow the new map's tool at once.
    instrumentChanged();
}

bool TMapTools::eventFilter(QObject* watched, QEvent* event) {
    if (watched != map_) return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeated presses are skipped, so a held Ctrl starts its tool once and only the real
        // release ends it. The filter always returns false, so the map still gets every event.
        if (!key->isAutoRepeat()) heldKey(key->key(), event->type() == QEvent::KeyPress);
    } else if (event->type() == QEvent::FocusOut && heldKey_ != 0) {
        heldKey_ = 0; // the key's release goes elsewhere now
        map_->Instruments().EndTemporary();
    }
    return false;
}

void TMapTools::heldKey(int key, bool down) {
    TMapInstruments& tools = map_->Instruments();
    if (down && key == Qt::Key_Escape && tools.Instrument() == iMeasure) {
        // Switching to no tool and back to measuring drops the line measured so far but keeps the
        // measuring tool.
        tools.SetInstrument(iNone); // empties the measure line
        tools.SetInstrument(iMeasure);
    } else if (down && heldKey_ == 0 && tools.Instrument() == iPick &&
               (key == Qt::Key_Control || key == Qt::Key_Shift)) {
        // A temporary tool starts only from the pick tool and only while no other key is held. A
        // second modifier pressed meanwhile is ignored, and only the held key's release ends the
        // tool.
        heldKey_ = key;
        tools.BeginTemporary(key == Qt::Key_Control ? iDragMap : iLinza);
    } else if (!down && key == heldKey_) {
        heldKey_ = 0;
        tools.EndTemporary();
    }
}

void TMapTools::instrumentChanged() {
    if (!map_) return;
    // If the chosen instrument has no button, the checked button is unchecked and none stays
    // pressed.
    QAction* a = action(map_->Instruments().ChosenInstrument());
    if (a)
        a->setChecked(true);
    else if (QAction* checked = group_->checkedAction())
        checked->setChecked(false);
}

void TMapTools::toggleMiniMap() {
    if (!form_) {
        auto* form = new QWidget(window_, Qt::Tool);
        form->setObjectName(QStringLiteral("MiniMapForm"));
        form->setWindowTitle(QStringLiteral("Мини-карта"));
        // The form is kept when it is closed, so form_ stays set and the next toggle just shows it
        // again.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
        preview_ = new mapui::TSmallPreView(form);
        preview_->setObjectName(QStringLiteral("SmallView"));
        layout->addWidget(preview_);
        form->resize(280, 200);
        form_ = form;
        // The new preview goes to the map attached now; attach hands it to any later map.
        if (map_) map_->SetSmallView(preview_);
    }
    form_->setVisible(!form_->isVisible());
}

void TMapTools::setMapShown(bool shown) {
    if (shown == mapShown_) return;
    mapShown_ = shown;
    // The tool buttons need the map tab shown and a map attached; the mini-map command needs only
    // the tab.
    for (QAction* a : group_->actions())
        a->setEnabled(shown && map_ != nullptr);
    miniMap_->setEnabled(shown);
    if (!shown) {
        // This is remembered so that coming back to the map tab reopens the mini-map only if it
        // was open when the tab was left.
        miniMapWasShown_ = form_ && form_->isVisible();
        if (form_) form_->hide();
    } else if (miniMapWasShown_ && form_) {
        form_->show();
    }
}

void TMapTools::refresh() {
    if (!map_) return;
    // The renderer is marked dirty so that update() draws the map anew rather than from what it
    // drew before; then the mini-map is rebuilt as well.
    map_->MapView().Renderer().MarkDirty();
    map_->update();
    map_->RemakeSmallView();
}

} // namespace kalvor
