// SPDX-License-Identifier: MIT
#include "mapengine/ui/DataMap.h"

#include "mapengine/instruments/MapCursors.h"
#include "mapengine/render/QtDrawObject.h"
#include "mapengine/ui/SmallPreView.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kalvor::mapui {
namespace {

constexpr int kBlinkMs = 750;
constexpr int kKeyScrollMs = 50;
constexpr int kKeyScrollPixels = 15; // 1500 / scale world units at every scale

// Maps a scroll key to direction bits (1 left, 2 up, 4 right, 8 down). The keypad corners 7, 9, 3
// and 1 set two bits each. Any other key gives 0, which callers take as "not a scroll key".
int heldBit(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_4:
        return 1;
    case Qt::Key_Up:
    case Qt::Key_8:
        return 2;
    case Qt::Key_Right:
    case Qt::Key_6:
        return 4;
    case Qt::Key_Down:
    case Qt::Key_2:
        return 8;
    case Qt::Key_7:
        return 1 | 2;
    case Qt::Key_9:
        return 4 | 2;
    case Qt::Key_3:
        return 4 | 8;
    case Qt::Key_1:
        return 1 | 8;
    default:
        return 0;
    }
}

instruments::TMouseButton buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return instruments::mbLeft;
    case Qt::RightButton:
        return instruments::mbRight;
    case Qt::MiddleButton:
        return instruments::mbMiddle;
    default:
        return instruments::mbOther;
    }
}

// Combines the modifier keys with the buttons Qt reports as held at this event into one
// instruments shift state.
instruments::TShiftState shiftOf(const QMouseEvent* e) {
    instruments::TShiftState s = 0;
    const Qt::KeyboardModifiers m = e->modifiers();
    if (m & Qt::ShiftModifier) s |= instruments::ssShift;
    if (m & Qt::AltModifier) s |= instruments::ssAlt;
    if (m & Qt::ControlModifier) s |= instruments::ssCtrl;
    if (e->buttons() & Qt::LeftButton) s |= instruments::ssLeft;
    if (e->buttons() & Qt::RightButton) s |= instruments::ssRight;
    if (e->buttons() & Qt::MiddleButton) s |= instruments::ssMiddle;
    return s;
}

} // namespace

TDataMap::ScrollTimer::ScrollTimer(TDataMap& owner) {
    // The owner is the connection's context, so the tick stops reaching tools_ once the widget is
    // destroyed.
    QObject::connect(&timer, &QTimer::timeout, &owner, [&owner] { owner.tools_.TimerTick(); });
}

// The initialisers depend on declaration order. view_ and scrollTimer_ are declared before tools_,
// and tools_ before overlays_, so each exists before it is handed on. Reordering the members would
// pass unconstructed objects.
TDataMap::TDataMap(QWidget* parent)
    : QWidget(parent), tools_(view_, view_.Lookup(), &scrollTimer_),
      overlays_(view_, view_.Lookup(), tools_) {
    // paintEvent copies composition_ over every rectangle of the region, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // the instruments follow the pointer without a button too
    ReportError = [this](const QString& message) {
        QMessageBox::critical(this, QApplication::applicationName(), message);
    };
    view_.OnPictureChanged = [this] { pictureChanged(); };
    tools_.ShowCursor = [this](int id) { showCursor(id); };
    tools_.Repaint = [this] { update(); };
    tools_.RepaintRect = [this](const QRect& r) { RepaintRect(r); };
    tools_.OnViewScrolled = [this] { pictureChanged(); };
    tools_.OnPicked = [this](QPoint device) { Q_EMIT MapClicked(device); };
    view_.OnChangeScale = [this] { Q_EMIT ScaleChanged(view_.View().Scale()); };
    graphEditing_.Repaint = [this](bool) { update(); }; // the graph is never in the back buffer
    graphEditing_.PopupMenu = [this](const instruments::TMenuDescription& menu, QPoint at) {
        popupMenu(menu, at);
    };
    objectCommands_.Repaint = [this] { update(); };
    objectCommands_.RefreshProperty = [this] { Q_EMIT ObjectsEdited(); };
    editing_.RefreshProperty = [this] { Q_EMIT ObjectsEdited(); };
    editing_.PopupMenu = [this](const instruments::TMenuDescription& menu, QPoint at) {
        popupMenu(menu, at);
    };
    overlays_.OnPaintHandles = [this](QPainter& p) { editing_.PaintHandles(p); };
    // A loaded (or cleared) map brings its own Mashtab.
    view_.Subscribe([this](const map::TListChange& change) {
        // Only a replaced list (a load or a clear) resets the printer scale. Ordinary edits leave
        // a scale set through SetMashtab alone.
        if (change.Kind == map::TListChange::Replaced)
            PrinterSettings.CustomMashtab = view_.View().Mashtab;
    });
    // The view gets the widget's size at construction; resizeEvent keeps it in step afterwards.
    view_.Resize(width(), height());
    blink_.setInterval(kBlinkMs);
    connect(&blink_, &QTimer::timeout, this, [this] { BlinkTimerTick(); });
    blink_.start();
    keyScroll_.setInterval(kKeyScrollMs);
    // Key scrolling is only connected here. keyPressEvent starts the timer and scrollTick stops
    // it.
    connect(&keyScroll_, &QTimer::timeout, this, &TDataMap::scrollTick);
}

TDataMap::~TDataMap() {
    // Instruments are cancelled before the members go away. Unbinding the preview clears its
    // back-pointer so it never refers to a destroyed map.
    tools_.Cancel();
    SetSmallView(nullptr);
}

void TDataMap::SetMashtab(std::int32_t metres) {
    view_.View().Mashtab = metres;
    PrinterSettings.CustomMashtab = metres;
}

void TDataMap::BlinkTimerTick() {
    // BlinkTick reports whether anything changed; only then is the window repainted.
    if (view_.Renderer().BlinkTick()) update();
}

void TDataMap::pictureChanged() {
    update();
    // smallView_ is a QPointer, so a destroyed preview reads as null here.
    if (smallView_) smallView_->update();
}

void TDataMap::showCursor(int id) {
    if (id == instruments::crDefault) {
        unsetCursor();
        return;
    }
    // The sizing cursors map to Qt's standard shapes. Every other id is looked up in cursors_
    // first, so a cursor added by RegisterCursor wins over the built-in image.
    switch (id) {
    case instruments::crSizeAll:
        return setCursor(Qt::SizeAllCursor);
    case instruments::crSizeNWSE:
        return setCursor(Qt::SizeFDiagCursor);
    case instruments::crSizeNESW:
        return setCursor(Qt::SizeBDiagCursor);
    case instruments::crSizeNS:
        return setCursor(Qt::SizeVerCursor);
    case instruments::crSizeWE:
        return setCursor(Qt::SizeHorCursor);
    default:
        break;
    }
    auto it = cursors_.find(id);
    if (it == cursors_.end()) {
        const instruments::TCursorImage& c = instruments::CursorImage(id);
        // A missing image falls back to the default cursor and is not cached, so the id is looked
        // up again next time.
        if (c.Image.isNull()) {
            unsetCursor();
            return;
        }
        it =
            cursors_.emplace(id, QCursor(QPixmap::fromImage(c.Image), c.HotSpot.x(), c.HotSpot.y()))
                .first;
    }
    setCursor(it->second);
}

void TDataMap::RepaintRect(const QRect& rect) {
    if (view_.Lookup().MultiSelection().size() > 1)
        update();
    else
        update(rect);
}

void TDataMap::RepaintRect(std::span<const QRect> rects) {
    // The default QRect is null, and uniting a null rectangle with r gives r, so the first
    // rectangle starts the bounds.
    QRect bounds;
    for (const QRect& r : rects)
        bounds |= r;
    RepaintRect(bounds);
}

bool TDataMap::SetSmallView(TSmallPreView* preview) {
    // Binding the same preview again does nothing and succeeds.
    if (preview == smallView_) return true;
    if (preview != nullptr && preview->map_ != nullptr && preview->map_ != this) {
        if (ReportError)
            ReportError(QStringLiteral("Ошибка! С компонентом ") + preview->objectName() +
                        QStringLiteral(" уже связан другой компонент DataMap"));
        return false;
    }
    // The previous preview loses its link to this map and is repainted.
    if (smallView_) {
        smallView_->map_ = nullptr;
        smallView_->update();
    }
    smallView_ = preview;
    if (preview != nullptr) {
        preview->map_ = this;
        // The newly bound preview draws its whole-map picture anew.
        RemakeSmallView();
    }
    return true;
}

void TDataMap::RemakeSmallView() {
    if (!smallView_) return;
    smallView_->Picture().Invalidate();
    smallView_->update();
}

void TDataMap::OptionsChanged() {
    view_.OptionsChanged();
    update();
    Q_EMIT OptionsApplied();
}

void TDataMap::paintEvent(QPaintEvent* event) {
    render::TMapRenderer& r = view_.Renderer();
    const QImage& buffer = r.BackBuffer();
    // A dirty renderer or a missing buffer needs a full redraw. A size change only needs the new
    // strips. Example: buffer 800×600, widget 1000×700 gives the strip (800,0)–(999,699) and the
    // strip (0,600)–(799,699). min(ow, width()) keeps the second strip from overlapping the first.
    if (r.Dirty() || buffer.isNull()) {
        r.FullRedraw();
    } else if (buffer.size() != size()) {
        // Growing draws only the new area; shrinking keeps the pixels.
        std::vector<QRect> strips;
        const int ow = buffer.width(), oh = buffer.height();
        if (ow < width()) strips.emplace_back(QPoint(ow, 0), QPoint(width() - 1, height() - 1));
        if (oh < height())
            strips.emplace_back(QPoint(0, oh), QPoint(std::min(ow, width()) - 1, height() - 1));
        r.RedrawRects(strips);
    }
    // A back buffer whose size differs from the last composition means the view's size changed, so
    // the preview is repainted too.
    if (smallView_ && r.BackBuffer().size() != composition_.size()) smallView_->update();
    const QRegion region = event->region();
    // Composition, graph and blit are each limited to the damaged region. The graph goes onto
    // composition_ after the overlays, so it lies above them.
    overlays_.Compose(composition_, region);
    paintGraph(region);
    QPainter p(this);
    for (const QRect& rect : region)
        p.drawImage(rect, composition_, rect);
}

void TDataMap::resizeEvent(QResizeEvent*) {
    view_.Resize(width(), height());
}

void TDataMap::ZoomAt(double newScale, QPoint pointer) {
    map::TViewGeometry& v = view_.View();
    float wx = static_cast<float>(pointer.x()), wy = static_cast<float>(pointer.y());
    // The pointer's world point is taken before the scale changes. The new origin then puts it
    // back under the pointer. Example: pointer x = 200, world x = 1000, new scale 200 gives f =
    // 0.5 and XWind = 1000 − 100 = 900, so the device x is (1000 − 900)·2 = 200.
    v.ScreenToWorld(wx, wy);
    render::TMapRenderer& r = view_.Renderer();
    r.SuspendDrawing();
    // A scale that SetScale rejects leaves the origin alone.
    if (v.SetScale(newScale)) {
        const double f = 100.0 / v.Scale();
        v.RestoreView(v.Scale(), static_cast<float>(wx - pointer.x() * f),
                      static_cast<float>(wy - pointer.y() * f));
    }
    r.ResumeDrawing();
    update();
}

void TDataMap::wheelEvent(QWheelEvent* event) {
    // One notch is 120 eighths of a degree; finer wheels add up to notches.
    wheelRemainder_ += event->angleDelta().y();
    const QPoint pointer = event->position().toPoint();
    while (std::abs(wheelRemainder_) >= 120) {
        const bool up = wheelRemainder_ > 0;
        wheelRemainder_ += up ? -120 : 120;
        const int step = zoom_.Notch(up);
        // A notch for which Notch gives 0 is used up without zooming.
        if (step == 0) continue;
        // An empty result from WheelStep means no zoom for this notch.
        if (auto s = zoom_.WheelStep(view_.View().Scale(), step)) ZoomAt(*s, pointer);
    }
    event->accept();
}

void TDataMap::keyPressEvent(QKeyEvent* event) {
    map::TViewGeometry& v = view_.View();
    const int key = event->key();
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
        if (auto s = zoom_.KeyZoomIn(v.Scale())) v.SetScale(*s);
    } else if (key == Qt::Key_Minus) {
        if (auto s = zoom_.KeyZoomOut(v.Scale())) v.SetScale(*s);
    } else if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
        using enum map::TScrollDirection;
        // Page Up/Down scroll vertically; with Ctrl they scroll left and right instead.
        scrollWhole(key == Qt::Key_PageUp ? (ctrl ? Left : Up) : (ctrl ? Right : Down));
    } else if (key == Qt::Key_F5) {
        // Marking the renderer dirty makes the next paint a full redraw; the preview's picture is
        // rebuilt as well.
        view_.Renderer().MarkDirty();
        update();
        RemakeSmallView();
    } else if (key == Qt::Key_F9) {
        view_.ShowDefaultView();
    } else if (const int bit = heldBit(key);
               bit != 0 &&
               (key < Qt::Key_0 || key > Qt::Key_9 || (event->modifiers() & Qt::KeypadModifier))) {
        heldKeys_ |= bit;
        // The first real press scrolls at once and starts the 50 ms timer. Auto-repeated presses
        // only add bits.
        if (!event->isAutoRepeat() && !keyScroll_.isActive()) {
            scrollTick();
            keyScroll_.start();
        }
    } else {
        // Unhandled keys go to QWidget and return before accept().
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TDataMap::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are ignored, so a key held down keeps its bit.
    if (event->isAutoRepeat()) return;
    if (const int bit = heldBit(event->key()); bit != 0) {
        heldKeys_ &= ~bit;
        if (heldKeys_ == 0) {
            keyScroll_.stop();
            keepInsideMap();
        }
    }
    QWidget::keyReleaseEvent(event);
}

void TDataMap::leaveEvent(QEvent* event) {
    buttonDrag_.Leave();
    QWidget::leaveEvent(event);
}

void TDataMap::focusOutEvent(QFocusEvent* event) {
    // Releases made after focus is lost never arrive here, so the held keys are forgotten and
    // scrolling stops.
    heldKeys_ = 0;
    keyScroll_.stop();
    QWidget::focusOutEvent(event);
}

void TDataMap::hideEvent(QHideEvent* event) {
    tools_.Cancel(); // no release will come
    QWidget::hideEvent(event);
}

void TDataMap::scrollTick() {
    if (heldKeys_ == 0) {
        keyScroll_.stop();
        return;
    }
    // Shift is read at every tick and doubles the step to 30 pixels.
    const bool shift = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
    const int step = kKeyScrollPixels * (shift ? 2 : 1);
    // Arguments are in the order left, right, up, down (bits 1, 4, 2, 8). When no direction
    // results, the tick does nothing.
    const auto dir =
        map::ScrollDirectionOf(heldKeys_ & 1, heldKeys_ & 4, heldKeys_ & 2, heldKeys_ & 8);
    if (!dir) return;
    if (view_.Renderer().ScrollByPixels(*dir, step, step)) update();
    keepInsideMap(); // after every tick, not only when the keys are released
}

void TDataMap::scrollWhole(map::TScrollDirection direction) {
    map::TViewGeometry& v = view_.View();
    view_.Renderer().SuspendDrawing();
    using enum map::TScrollDirection;
    // A whole view is the view's width or height in world units.
    if (direction == Left) v.SetXWind(v.XWind() - v.ViewWidth());
    if (direction == Right) v.SetXWind(v.XWind() + v.ViewWidth());
    if (direction == Up) v.SetYWind(v.YWind() - v.ViewHeight());
    if (direction == Down) v.SetYWind(v.YWind() + v.ViewHeight());
    view_.Renderer().ResumeDrawing();
    update();
}

// After keyboard scrolling the view stays inside the map's extent.
void TDataMap::keepInsideMap() {
    map::TViewGeometry& v = view_.View();
    const map::TWorldRect& e = v.Extents();
    // Empty or inverted extents mean there is nothing to clamp against.
    if (e.Right <= e.Left || e.Bottom <= e.Top) return;
    float x = v.XWind(), y = v.YWind();
    // min is applied before max, so when the view is wider than the map, the left edge wins.
    // Example: extents 0..1000 with view width 300 clamp x = 850 to 700; with view width 1200 x
    // becomes 0.
    x = std::max(std::min(x, static_cast<float>(e.Right - v.ViewWidth())),
                 static_cast<float>(e.Left));
    y = std::max(std::min(y, static_cast<float>(e.Bottom - v.ViewHeight())),
                 static_cast<float>(e.Top));
    // An unchanged origin needs no redraw.
    if (x == v.XWind() && y == v.YWind()) return;
    view_.Renderer().SuspendDrawing();
    v.SetXWind(x);
    v.SetYWind(y);
    view_.Renderer().ResumeDrawing();
    update();
}

void TDataMap::mousePressEvent(QMouseEvent* event) {
    // Taking focus on a press lets the keyboard scroll keys reach the map after a click.
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const instruments::TMouseButton button = buttonOf(event->button());
    Q_EMIT MapPressed();
    // A press on the selected object or its handles edits it instead of moving the map.
    buttonDrag_.Enabled = !editing_.WantsPress(pos);
    // The host's actions are copied into the object menu at every right press. Separators become
    // "-". Each item holds a QPointer, so an action deleted since then is skipped.
    if (button == instruments::mbRight) {
        std::vector<instruments::TEditController::THostItem> host;
        if (hostMenu_)
            for (QAction* a : hostMenu_->actions())
                host.push_back({a->isSeparator() ? QStringLiteral("-") : a->text(),
                                [a = QPointer<QAction>(a)] {
                                    if (a) a->trigger();
                                }});
        editing_.SetHostMenu(std::move(host));
    }
    // The last argument is true when the pressed button is the only one held.
    buttonDrag_.BeforePress(pos, button, event->buttons() == event->button());
    tools_.Press(pos, button, shiftOf(event));
    graphEditing_.Press(tools_.Instrument(), pos, button, shiftOf(event));
}

void TDataMap::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Only moves that buttonDrag_ lets through reach the instruments. Graph editing sees every
    // move.
    if (buttonDrag_.Move(pos)) tools_.Move(pos, shiftOf(event));
    graphEditing_.Move(tools_.Instrument(), pos, shiftOf(event));
}

void TDataMap::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const instruments::TMouseButton button = buttonOf(event->button());
    // On release the instruments come first, then graph editing, then buttonDrag_.
    tools_.Release(pos, button, shiftOf(event));
    graphEditing_.Release(tools_.Instrument(), pos, button);
    buttonDrag_.AfterRelease(pos, button, shiftOf(event));
}

void TDataMap::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const instruments::TMouseButton button = buttonOf(event->button());
    // Qt delivers the second press of a double click as this event, so the drag state is prepared
    // as for a press.
    buttonDrag_.BeforePress(pos, button, event->buttons() == event->button());
    tools_.DoubleClick(pos, button, shiftOf(event));
}

void TDataMap::paintGraph(const QRegion& region) {
    // A hidden graph draws nothing.
    if (!graph_.Shown()) return;
    render::TQtDrawObject canvas;
    canvas.Bind(&composition_);
    canvas.Painter().setClipRegion(region);
    graph_.Draw(canvas, view_.View(), tools_.Instrument() == instruments::iGraphEdge);
    // The canvas is released before paintEvent copies composition_ to the window.
    canvas.Unbind();
}

QList<QAction*> TDataMap::AddMenuItems(QMenu& menu, const instruments::TMenuDescription& items) {
    QList<QAction*> added;
    for (const auto& item : items) {
        if (item.Caption == QLatin1String("-")) {
            menu.addSeparator()->setObjectName(QString::fromStdString(item.Name));
            continue;
        }
        QAction* a = menu.addAction(item.Caption);
        a->setObjectName(QString::fromStdString(item.Name));
        // Only a checked item becomes checkable; the others are plain actions.
        a->setCheckable(item.Checked);
        a->setChecked(item.Checked);
        added << a;
    }
    return added;
}

void TDataMap::popupMenu(const instruments::TMenuDescription& menu, QPoint at) {
    QMenu popup(this);
    AddMenuItems(popup, menu);
    // exec returns null when the menu is dismissed. A chosen action runs the command named by its
    // object name.
    if (QAction* chosen = popup.exec(mapToGlobal(at)))
        RunMenuCommand(chosen->objectName().toStdString());
}

void TDataMap::SetPopupMenu(QMenu* menu) {
    hostMenu_ = menu;
}

bool TDataMap::RunMenuCommand(const std::string& name) {
    // Graph editing gets the command first. editing_ is asked only when graph editing does not
    // know the name.
    return graphEditing_.Command(name) || editing_.Command(name);
}

instruments::TMenuDescription TDataMap::CurrentObjectMenu() {
    const map::TMapEditor& editor = view_.Editor();
    // Editing off or an inactive editor gives an empty menu.
    if (!view_.Options().mpEdit || !editor.Active()) return {};
    return instruments::ObjectMenu(editor.Buffer(),
                                   static_cast<int>(Lookup().MultiSelection().size()),
                                   view_.Options().SystemPopUpMenu);
}

} // namespace kalvor::mapui
