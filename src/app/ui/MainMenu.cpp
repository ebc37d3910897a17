// SPDX-License-Identifier: MIT
#include "MainMenu.h"

#include "ToolBarLines.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>

namespace kalvor {
namespace {

// The titles stand in the order of the Menu enum: menu() finds a menu by the enum's value as an
// index into the bar's actions, so File is index 0 and Help is index 6, and both lists must keep
// the same order.
const char* const kMenuTitles[] = {"Файл",           "Вид",    "Справочник", "Карта", "Инструменты",
                                   "Обратная связь", "Справка"};

} // namespace

TMainMenu::TMainMenu(QMainWindow& window, QToolBar* mainBar)
    : QObject(&window), window_(window), mainBar_(mainBar) {
    bar_ = new QToolBar(QStringLiteral("Главное меню"), &window);
    bar_->setObjectName(QStringLiteral("toolbarMenu"));
    // insertToolBar puts the menu bar just before the main bar in the main bar's area, and the
    // break before the main bar then starts the main bar on a line after the menu's.
    window.insertToolBar(mainBar, bar_);
    window.insertToolBarBreak(mainBar);
    menus_ = new QMenuBar(bar_);
    // Without this, Qt may move the menus into a platform menu bar, and the tool bar would then
    // stand empty.
    menus_->setNativeMenuBar(false);
    bar_->addWidget(menus_);
    for (const char* title : kMenuTitles) {
        QMenu* m = menus_->addMenu(QString::fromUtf8(title));
        // Any command run from any of the menus hides the bar again, but only if Alt showed it; a
        // bar the user keeps shown stays.
        connect(m, &QMenu::triggered, this, [this] {
            if (shownByAlt_) bar_->hide(), shownByAlt_ = false;
        });
    }
    // The default shows a message box over the window, and a caller may replace it.
    Message = [this](const QString& text) {
        QMessageBox::information(&window_, QApplication::applicationName(), text);
    };

    QMenu* file = menu(Menu::File);
    connect(file->addAction(QStringLiteral("Только справочник...")), &QAction::triggered, this,
            [this] { Message(printListMessage()); });
    connect(file->addAction(QStringLiteral("Карту и справочник...")), &QAction::triggered, this,
            [this] { Message(printListMessage()); });
    auto* settings = file->addAction(QStringLiteral("Параметры печати..."));
    settings->setObjectName(QStringLiteral("nPrintSettings"));
    connect(settings, &QAction::triggered, this, [this] { Message(printSettingsMessage()); });

    QMenu* placement = menu(Menu::View)->addMenu(QStringLiteral("Панель инструментов"));
    // A QActionGroup is exclusive by default, so ticking one of the two placements unticks the
    // other.
    auto* group = new QActionGroup(this);
    top_ = placement->addAction(QStringLiteral("Сверху"));
    bottom_ = placement->addAction(QStringLiteral("Снизу"));
    for (QAction* a : {top_, bottom_}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    top_->setChecked(true);
    connect(top_, &QAction::triggered, this, [this] { placeMainBar(true); });
    connect(bottom_, &QAction::triggered, this, [this] { placeMainBar(false); });
    // The main bar can float or dock again by dragging, outside the two actions, so the ticks are
    // re-read after every such change.
    connect(mainBar_, &QToolBar::topLevelChanged, this, &TMainMenu::mainBarMoved);
    // An application-wide filter sees keys bound for every widget of the window, whichever of them
    // has focus; the destructor removes it again.
    qApp->installEventFilter(this);
}

TMainMenu::~TMainMenu() {
    qApp->removeEventFilter(this);
}

QMenu* TMainMenu::menu(Menu which) const {
    return menus_->actions().at(static_cast<int>(which))->menu();
}

void TMainMenu::addPictureActions(const QList<QAction*>& actions) {
    QMenu* file = menu(Menu::File);
    // On an empty menu `first` is null, so both calls append; otherwise the new actions and then a
    // separator go in before the old first action.
    QAction* first = file->actions().value(0);
    file->insertActions(first, actions);
    file->insertSeparator(first);
}

QString TMainMenu::printListMessage() {
    return QStringLiteral("Данная возможность появится в следующей версии справочника.\n"
                          "На данный момент Вы можете воспользоваться функцией "
                          "\"Копировать в буфер обмена\"\n"
                          "в контекстном меню (при нажатии правой кнопки на карточке фирмы).\n"
                          "Приносим свои извинения за причиненные неудобства.");
}

QString TMainMenu::printSettingsMessage() {
    return QStringLiteral("Данная возможность появится в следующей версии справочника. \n"
                          "Приносим свои извинения за причиненные неудобства.");
}

void TMainMenu::placeMainBar(bool top) {
    const Qt::ToolBarArea area = top ? Qt::TopToolBarArea : Qt::BottomToolBarArea;
    window_.addToolBar(area, mainBar_);
    mainBar_->setVisible(true);
    // Activating the layout places the bar now, so toolBarLine reads its new line rather than the
    // old one.
    window_.layout()->activate();
    const int barLine = toolBarLine(window_, mainBar_);
    const int menuLine = toolBarLine(window_, bar_);
    const Qt::ToolBarArea menuArea = window_.toolBarArea(bar_);
    // The menu is moved only when its line is known (not negative). "Сверху" moves it to the line
    // before the main bar's if it stands after it, and "Снизу" moves it to the line after if it
    // stands before.
    if (menuLine >= 0) {
        if (top && barLine < menuLine)
            moveToolBarToLine(window_, bar_, menuArea, barLine - 1);
        else if (!top && menuLine < barLine)
            moveToolBarToLine(window_, bar_, menuArea, barLine + 1);
    }
    // This ticks the matching action also when code rather than a click chose the placement.
    mainBarMoved();
}

void TMainMenu::mainBarMoved() {
    const Qt::ToolBarArea area = window_.toolBarArea(mainBar_);
    // A floating main bar ticks neither top nor side, so "Снизу" is ticked for it.
    top_->setChecked(area == Qt::TopToolBarArea && !mainBar_->isFloating());
    bottom_->setChecked(!top_->isChecked());
}

void TMainMenu::toggleByAlt() {
    if (HideBalloons) HideBalloons();
    const bool show = !bar_->isVisible();
    bar_->setVisible(show);
    // Only a bar shown by Alt is marked, so that running a command hides it; hiding it clears the
    // mark.
    shownByAlt_ = show;
}

bool TMainMenu::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only events for this window's widgets count; events for other top-level windows, such as
    // dialogs, pass through unchanged.
    if (!widget || widget->window() != &window_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Any other key pressed resets the flag, so Alt+F and similar chords do not toggle the
        // bar. An auto-repeat of a held Alt leaves the flag as it is.
        if (!key->isAutoRepeat()) altAlone_ = key->key() == Qt::Key_Alt;
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && key->key() == Qt::Key_Alt && altAlone_) {
            altAlone_ = false;
            toggleByAlt();
            // The release is consumed once it has toggled the bar.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        // Alt held during a click or a wheel turn no longer counts as Alt alone.
        altAlone_ = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kalvor
