// SPDX-License-Identifier: MIT
#include "gazetteer/ui/CityStreets.h"

#include "gazetteer/ListFilter.h"
#include "platform/Cp1251Qt.h"

#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kalvor::gazetteerui {

// list_ starts without a parent; setWidget reparents it into the dock. The drop-down is a
// frameless tool window that does not accept focus, so the box keeps the keyboard while it is
// open.
TCityStreets::TCityStreets(const gazetteer::StringList& streets, QWidget* window)
    : QObject(window), streets_(streets),
      dock_(new QDockWidget(QStringLiteral("Улицы города"), window)), list_(new QListWidget),
      popup_(
          new QWidget(window, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)),
      popupStack_(new QStackedWidget(popup_)),
      nothing_(new QLabel(QStringLiteral("Ничего не найдено"), popupStack_)),
      crossroads_(new QPushButton(QStringLiteral("Поиск перекрестков..."), popup_)) {
    dock_->setObjectName(QStringLiteral("dpStreets"));
    dock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    list_->setObjectName(QStringLiteral("lbCityStreets"));
    list_->setFocusPolicy(Qt::NoFocus); // the box keeps the keyboard while the list is open
    dock_->setWidget(list_);
    popup_->setObjectName(QStringLiteral("StreetsDropDown"));
    // Showing the drop-down does not activate it, so the box's window stays active.
    popup_->setAttribute(Qt::WA_ShowWithoutActivating);
    nothing_->setAlignment(Qt::AlignCenter);
    popupStack_->addWidget(nothing_);
    auto* column = new QVBoxLayout(popup_);
    column->setContentsMargins(1, 1, 1, 1);
    column->addWidget(popupStack_);
    crossroads_->setObjectName(QStringLiteral("btnCrossroads"));
    crossroads_->setFocusPolicy(Qt::NoFocus);
    column->addWidget(crossroads_);
    // The drop-down closes before the signal is raised, as crossroadsAsked promises.
    connect(crossroads_, &QPushButton::clicked, this, [this] {
        CloseDropDown();
        Q_EMIT crossroadsAsked();
    });
    popup_->setStyleSheet(QStringLiteral("#StreetsDropDown { border: 1px solid gray; }"));
    // While the list sits in the drop-down, a click takes the street. In the panel, a click
    // reports the raw CP1251 bytes stored under UserRole.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (DropDownOpen()) {
            TakeSelected();
            return;
        }
        Q_EMIT streetClicked(item->data(Qt::UserRole).toByteArray());
    });
    Fill({});
}

TCityStreets::~TCityStreets() {
    // box_ is a QPointer, so the filter is removed only if the combo still exists.
    if (box_) box_->lineEdit()->removeEventFilter(this);
}

void TCityStreets::Fill(const QString& text) {
    // Signals are blocked so that clearing and refilling do not report changes of the current
    // item.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const auto& s : gazetteer::streetsContaining(cp1251::fromQString(text), streets_)) {
        auto* item = new QListWidgetItem(cp1251::toQString(s), list_);
        // The item shows the converted text; the UserRole data keeps the exact CP1251 bytes that
        // the signals carry.
        item->setData(Qt::UserRole, QByteArray::fromStdString(s));
    }
    if (list_->count() > 0) list_->setCurrentRow(0);
}

void TCityStreets::AttachBox(QComboBox* box) {
    box_ = box;
    // Removing the completer leaves this list as the box's only drop-down.
    box_->setCompleter(nullptr); // this list is the box's only drop-down
    box_->lineEdit()->installEventFilter(this);
    // textEdited fires only for user typing, not for setText, so TakeSelected writing the box does
    // not refill the list or reopen the drop-down.
    connect(box_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        Fill(text);
        OpenDropDown();
    });
    connect(box_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // A click on the list can end editing first; checking underMouse keeps the drop-down open
        // long enough for that click to take the street.
        if (!list_->underMouse()) CloseDropDown();
    });
}

void TCityStreets::place(QWidget* holder) {
    if (holder == popupStack_) {
        // Adding the list to the stack reparents it out of the dock. Reparenting hides a widget,
        // which is why show() follows.
        popupStack_->addWidget(list_);
        popupStack_->setCurrentWidget(list_->count() > 0 ? static_cast<QWidget*>(list_) : nothing_);
    } else {
        dock_->setWidget(list_);
    }
    list_->show();
}

bool TCityStreets::OpenDropDown() {
    if (!box_) return false;
    if (!DropDownOpen()) {
        // A single row is the state TakeSelected leaves behind, so reopening then lists every
        // street again.
        if (list_->count() == 1) Fill({});
        place(popupStack_);
        // The drop-down is at least 220 wide and 300 high, and sits just below the box in global
        // coordinates.
        popup_->resize(std::max(box_->width(), 220), 300);
        popup_->move(box_->mapToGlobal(QPoint(0, box_->height())));
        popup_->show();
    }
    popupStack_->setCurrentWidget(list_->count() > 0 ? static_cast<QWidget*>(list_) : nothing_);
    return true;
}

void TCityStreets::CloseDropDown() {
    if (!DropDownOpen()) return;
    popup_->hide();
    place(dock_);
}

bool TCityStreets::DropDownOpen() const {
    return popup_->isVisible();
}

void TCityStreets::TakeSelected() {
    // The key and text are copied before CloseDropDown and Fill, because Fill deletes the items.
    auto* item = list_->currentItem();
    if (!item) return;
    const QByteArray street = item->data(Qt::UserRole).toByteArray();
    const QString shown = item->text();
    CloseDropDown();
    Fill({});
    // Rows are deleted from the last one down so the remaining indices stay valid. Rows with an
    // equal name are kept, so duplicates survive.
    for (int row = list_->count() - 1; row >= 0; --row)
        if (list_->item(row)->data(Qt::UserRole).toByteArray() != street) delete list_->item(row);
    list_->setCurrentRow(0);
    if (box_) {
        box_->lineEdit()->setText(shown);
        box_->lineEdit()->selectAll();
    }
    Q_EMIT streetTaken(street);
}

bool TCityStreets::eventFilter(QObject* watched, QEvent* event) {
    // Up and Down open the drop-down and move clamped. For example, Up on row 0 gives -1, which is
    // clamped back to 0. The key is consumed so the combo does not change its own item.
    if (box_ && watched == box_->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            OpenDropDown();
            if (list_->count() == 0) return true;
            const int row = list_->currentRow() + (key == Qt::Key_Up ? -1 : 1);
            list_->setCurrentRow(std::clamp(row, 0, list_->count() - 1));
            return true;
        }
        // Enter and Escape are consumed only while the drop-down is open; otherwise the box
        // handles them as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && DropDownOpen()) {
            TakeSelected();
            return true;
        }
        if (key == Qt::Key_Escape && DropDownOpen()) {
            CloseDropDown();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kalvor::gazetteerui
