// SPDX-License-Identifier: MIT
#pragma once
// TMapTools: what the main window puts around its map for the instruments: the four tool
// buttons ("Выделение объектов", "Перемещение карты", "Масштабирование", "Измерение
// расстояний") with the current tool's button shown pressed, the measuring cursor, the
// measured lengths for the status display, the mini-map window `MiniMapForm` (Ctrl+M shows or
// hides it) and F5 (the map and the mini-map drawn anew). Keys on the map: Ctrl held in the
// pick tool moves the map and Shift held zooms with the lens until released; Esc ends a
// measurement and keeps the measuring tool. The window creates one and attaches its map once
// loaded.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QActionGroup;
class QToolBar;
class QWidget;

namespace kalvor {
namespace mapui {
class TDataMap;
class TSmallPreView;
} // namespace mapui

class TMapTools : public QObject {
    Q_OBJECT
public:
    // The buttons go onto `bar`, the shortcuts to `window` (the mini-map window's parent).
    TMapTools(QToolBar* bar, QWidget* window);

    // Wires `map` (not owned; may be replaced); the buttons stay disabled until then.
    void attach(mapui::TDataMap* map);
    // The status display: "Длина = %d м, сегмент = %d м" while measuring.
    std::function<void(const QString& text)> ShowStatus;

    // Shows or hides the mini-map window (made on first use).
    void toggleMiniMap();
    QWidget* miniMapForm() const { return form_; }
    // The map and the mini-map drawn anew.
    void refresh();
    // The map tab left (false) or came back (true): the tool buttons and the mini-map command
    // are disabled meanwhile and the mini-map hidden, shown again when it was.
    void setMapShown(bool shown);
    QAction* action(int instrument) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void instrumentChanged();
    void heldKey(int key, bool down);

    QWidget* window_;
    QActionGroup* group_;
    QPointer<mapui::TDataMap> map_;
    QPointer<QWidget> form_;
    mapui::TSmallPreView* preview_ = nullptr;
    QAction* miniMap_ = nullptr;
    bool miniMapWasShown_ = false;
    bool mapShown_ = true;
    int heldKey_ = 0; // Qt::Key_Control or Qt::Key_Shift while its tool is held
};

} // namespace kalvor
