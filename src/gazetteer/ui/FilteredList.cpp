// SPDX-License-Identifier: MIT
#include "gazetteer/ui/FilteredList.h"

#include "platform/Cp1251Qt.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace kalvor::gazetteerui {

// Both widgets belong to the caller; the object only connects to them and filters the box's key
// presses.
TFilteredList::TFilteredList(QLineEdit* box, QListWidget* list, QObject* parent)
    : QObject(parent), box_(box), list_(list) {
    // Single selection lets Selected() and HasSelection() speak of one item, the current one.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // textEdited fires only on edits by the user, not on setText, so SetBoxText and the Up/Down
    // copy never refilter the list.
    connect(box_, &QLineEdit::textEdited, this, &TFilteredList::edited);
    connect(box_, &QLineEdit::returnPressed, this, &TFilteredList::boxEntered);
    connect(list_, &QListWidget::itemActivated, this, [this] { Q_EMIT listActivated(); });
    // Key presses in the box reach eventFilter before the line edit sees them, which is how Up and
    // Down steer the list.
    box_->installEventFilter(this);
}

void TFilteredList::show(const gazetteer::StringList& entries) {
    // The list's own signals stay quiet while it is cleared and refilled, so listeners never see
    // the rows of a half-built list.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const auto& e : entries) {
        auto* item = new QListWidgetItem(cp1251::toQString(e), list_);
        // The shown text is a conversion; the original CP1251 bytes are kept under Qt::UserRole
        // and Selected() returns those unchanged.
        item->setData(Qt::UserRole, QByteArray::fromStdString(e));
    }
}

void TFilteredList::SetContent(gazetteer::StringList entries) {
    full_ = std::move(entries);
    show(full_);
}

void TFilteredList::edited(const QString& text) {
    // The filter always starts from full_, so deleting the typed text brings back every entry; a
    // negative f.selected leaves nothing selected.
    const auto f = gazetteer::filterList(cp1251::fromQString(text), full_);
    show(f.entries);
    if (f.selected >= 0) Select(f.selected);
    Q_EMIT filtered();
}

std::string TFilteredList::Selected() const {
    const auto* item = list_->currentItem();
    // An item can be current without being selected, so both are checked; otherwise the result is
    // an empty string.
    return item && item->isSelected() ? item->data(Qt::UserRole).toByteArray().toStdString()
                                      : std::string();
}

bool TFilteredList::HasSelection() const {
    const auto* item = list_->currentItem();
    return item && item->isSelected();
}

void TFilteredList::Select(int row) {
    if (list_->count() == 0) return;
    // Out-of-range rows stick to the ends: with 5 entries, row -1 becomes 0 and row 7 becomes 4,
    // so Up on the first row stays there.
    row = std::clamp(row, 0, list_->count() - 1);
    list_->setCurrentRow(row);
    list_->item(row)->setSelected(true);
    list_->scrollToItem(list_->item(row));
}

int TFilteredList::Count() const {
    return list_->count();
}

void TFilteredList::SetBoxText(const QString& text) {
    const QSignalBlocker block(box_); // textEdited is not raised by setText anyway
    box_->setText(text);
}

bool TFilteredList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && list_->count() > 0) {
            // With nothing selected, either key starts at the first row; otherwise the row moves
            // one step and Select clamps it.
            const int row = HasSelection() ? list_->currentRow() + (key == Qt::Key_Up ? -1 : 1) : 0;
            Select(row);
            // currentItem() is set here because count() > 0 and Select just made a row current.
            SetBoxText(list_->currentItem()->text());
            Q_EMIT moved();
            // Returning true consumes the key, so the line edit never moves its cursor for Up or
            // Down.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kalvor::gazetteerui
