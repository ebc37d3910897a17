// SPDX-License-Identifier: MIT
#pragma once
// TMainMenu: the main menu bar `toolbarMenu`, a tool bar of the main window holding the
// menus of the window's commands, which the other bars carry as well. Alt pressed and
// released alone shows or hides it; when Alt showed it, it hides again once a command of it
// ran or its menu closed. It also places the main tool bar: "Сверху" keeps the menu in a
// line before the tool bar's, "Снизу" in a line after it. The window fills the menus with
// its actions (menu()), the two print commands that are not there yet answer with their
// messages.
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

namespace kalvor {

class TMainMenu : public QObject {
    Q_OBJECT
public:
    enum class Menu { File, View, Directory, Map, Tools, Feedback, Help };

    // Creates `toolbarMenu` at the top of `window`; `mainBar` is the main tool bar (tlbMain).
    TMainMenu(QMainWindow& window, QToolBar* mainBar);
    ~TMainMenu() override;

    QToolBar* bar() const { return bar_; }
    QMenu* menu(Menu which) const;
    // The map picture's and the printout's commands, at the top of "Файл" before the print
    // commands that are not there yet.
    void addPictureActions(const QList<QAction*>& actions);

    // "Сверху" / "Снизу" for the main tool bar, with the menu-line rules.
    void placeMainBar(bool top);
    QAction* topAction() const { return top_; }
    QAction* bottomAction() const { return bottom_; }
    // Ticks "Сверху" or "Снизу" after the main bar changed its dock by any means.
    void mainBarMoved();

    // The texts of the print commands that are not there yet (list, map and list; settings).
    static QString printListMessage();
    static QString printSettingsMessage();
    // Shows a message (a message box unless replaced).
    std::function<void(const QString& text)> Message;
    // Alt alone also hides every balloon.
    std::function<void()> HideBalloons;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleByAlt();

    QMainWindow& window_;
    QToolBar* mainBar_;
    QToolBar* bar_;
    QMenuBar* menus_;
    QAction* top_ = nullptr;
    QAction* bottom_ = nullptr;
    bool altAlone_ = false;
    bool shownByAlt_ = false;
};

} // namespace kalvor
