// SPDX-License-Identifier: MIT
#pragma once
// TDataMap: the map control's window. It shows the back buffer of its TMapView with the
// instruments' overlays, and turns input into view changes: the wheel zooms about the
// pointer (TWheelZoom rules), "+"/"−" zoom about the centre, the arrow keys and the keypad
// scroll in 50 ms steps (the view kept inside the map's extent after each), Page Up/Down (with
// Ctrl: left/right) scroll by a whole view. The mouse goes to the instruments (TMapInstruments:
// measure, pick, lens, drag, regions, edge scrolling and autoscroll), paced by a window timer; in
// the pick tool a left drag moves the map, as does a right drag in the pick or note tool, and a
// click picks (TButtonDrag), reported by MapClicked. The blink timer (750 ms) alternates
// highlighted objects. A mini-map (TSmallPreView) can be bound to it.
//
// The widget owns its TMapView, the lookup over it and the instruments; everything about the
// map is reached through MapView(), Lookup() and Instruments().
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/instruments/ButtonDrag.h"
#include "mapengine/instruments/EditController.h"
#include "mapengine/instruments/GraphEditing.h"
#include "mapengine/instruments/MapInstruments.h"
#include "mapengine/instruments/MapOverlays.h"
#include "mapengine/instruments/ObjectMenu.h"
#include "mapengine/render/MapView.h"
#include "mapengine/render/PrinterSettings.h"
#include "mapengine/ui/SmallPreView.h"
#include "mapengine/ui/WheelZoom.h"

#include <QCursor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <span>

class QAction;
class QMenu;

namespace kalvor::mapui {

class TDataMap : public QWidget {
    Q_OBJECT

public:
    explicit TDataMap(QWidget* parent = nullptr);
    ~TDataMap() override;

    render::TMapView& MapView() { return view_; }
    map::TMapLookup& Lookup() { return view_.Lookup(); }
    instruments::TMapInstruments& Instruments() { return tools_; }
    instruments::TMapOverlays& Overlays() { return overlays_; }
    instruments::TButtonDrag& ButtonDrag() { return buttonDrag_; }
    TWheelZoom& Zoom() { return zoom_; }
    // The graph overlay, drawn over the map at every paint while any part of it is visible and
    // edited with the instruments iGraphVertex and iGraphEdge; its menus pop up at the pointer
    // and their commands go to RunMenuCommand.
    instruments::TOrxGraph& Graph() { return graph_; }
    instruments::TGraphEditing& GraphEditing() { return graphEditing_; }
    // Carries out a command of the map's menus by its item name; false for an unknown name.
    bool RunMenuCommand(const std::string& name);
    // The commands of the object menu and undo (ObjectMenu.h).
    instruments::TObjectCommands& ObjectCommands() { return objectCommands_; }
    // Object editing by handles with the pick tool while the options' mpEdit is on (a press on
    // the selected object or its handles edits it, elsewhere a drag still moves the map); its
    // menus pop up at the pointer and their commands go to RunMenuCommand.
    instruments::TEditController& EditController() { return editing_; }
    // The host's own menu (not owned; null: none): its items join the menu of a right press
    // on an object, after the built-in ones.
    void SetPopupMenu(QMenu* menu);
    // The object menu of the object in the edit buffer, as a right press on it shows; nothing
    // without an object, with editing off, or when the menu would be empty.
    instruments::TMenuDescription CurrentObjectMenu();
    // Adds a menu description's items to `menu` (a caption "-" is a separator), each action
    // named after its item; returns the item actions.
    static QList<QAction*> AddMenuItems(QMenu& menu, const instruments::TMenuDescription& items);

    // Applies changed options and repaints.
    void OptionsChanged();
    // The blink interval in milliseconds (750 at construction).
    void SetTimerInterval(int ms) { blink_.setInterval(ms); }
    int TimerInterval() const { return blink_.interval(); }

    // One wheel step about a pointer position: the world point under it stays put.
    void ZoomAt(double newScale, QPoint pointer);

    // Shows a changed part of the window: the back buffer's pixels there with every overlay
    // over them. With several objects selected together the whole window is repainted (their
    // frame spans them all). A list stands for its bounding rectangle.
    void RepaintRect(const QRect& rect);
    void RepaintRect(std::span<const QRect> rects);
    // The window's picture: the back buffer with the overlays (for saving and printing).
    QImage WindowImage() const { return overlays_.WindowImage(); }
    // Kept for a printer settings form; the printout itself reads only NumberDom. Its
    // CustomMashtab follows the map's Mashtab: set by SetMashtab and by every load.
    render::tOrxMapPrinterSettings PrinterSettings;
    // The map's metres per 1000 world units (MapView().View().Mashtab).
    void SetMashtab(std::int32_t metres);

    // The mini-map. Binding a preview that belongs to another map reports
    // "Ошибка! С компонентом <name> уже связан другой компонент DataMap" and changes nothing
    // (false); null unbinds. A preview that is destroyed unbinds itself.
    bool SetSmallView(TSmallPreView* preview);
    TSmallPreView* SmallView() const { return smallView_; }
    // The preview's picture of the whole map is drawn anew (after the map changed as a whole:
    // loading, turning); the frame follows every view change by itself.
    void RemakeSmallView();
    // Shows error messages (an error box unless replaced).
    std::function<void(const QString& message)> ReportError;

    // The picture shown for a cursor number of the instruments (the map's own are drawn in
    // code; hosts add theirs, such as 2000 for measuring).
    void RegisterCursor(int id, const QCursor& cursor) { cursors_[id] = cursor; }

Q_SIGNALS:
    void ScaleChanged(double scale);
    // A click of the pick tool, in widget pixels; Lookup().Candidates() holds what it hit.
    void MapClicked(QPoint position);
    // Any button went down on the map (before the instruments see it).
    void MapPressed();
    // An object-menu command or an undo changed the objects (a property frame shows them
    // again).
    void ObjectsEdited();
    // OptionsChanged() applied changed options (a property frame shows them again).
    void OptionsApplied();

protected:
    // The blink timer's tick: alternates the highlighted objects' colours.
    virtual void BlinkTimerTick();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class ScrollTimer final : public instruments::IScrollTimer {
    public:
        explicit ScrollTimer(TDataMap& owner);
        void Start(int intervalMs) override { timer.start(intervalMs); }
        void Stop() override { timer.stop(); }
        QTimer timer;
    };

    void scrollTick();
    void scrollWhole(map::TScrollDirection direction);
    void keepInsideMap();
    void showCursor(int id);
    void pictureChanged();
    void paintGraph(const QRegion& region);
    void popupMenu(const instruments::TMenuDescription& menu, QPoint at);

    render::TMapView view_; // owns the lookup the instruments and the selection share
    ScrollTimer scrollTimer_{*this};
    instruments::TMapInstruments tools_;
    instruments::TButtonDrag buttonDrag_{tools_};
    instruments::TMapOverlays overlays_;
    instruments::TOrxGraph graph_;
    instruments::TGraphEditing graphEditing_{graph_, view_.View()};
    instruments::TObjectCommands objectCommands_{view_};
    instruments::TEditController editing_{tools_, view_, objectCommands_};
    QPointer<QMenu> hostMenu_;
    QImage composition_; // the back buffer with the overlays, as last painted
    QPointer<TSmallPreView> smallView_;
    std::map<int, QCursor> cursors_;
    TWheelZoom zoom_;
    QTimer blink_;
    QTimer keyScroll_;
    int heldKeys_ = 0; // bits: 1 left, 2 up, 4 right, 8 down
    int wheelRemainder_ = 0;
};

} // namespace kalvor::mapui
