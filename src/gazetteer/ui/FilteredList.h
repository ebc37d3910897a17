// SPDX-License-Identifier: MIT
#pragma once
// A box and the list under it that the box filters as the user types (gazetteer::filterList):
// the street, house and area lists of the address page. Entries are CP1251; the list shows
// them as plain text. Up and Down in the box move in the list and copy the entry into the
// box; text the program puts into the box filters nothing.
#include "gazetteer/ListFilter.h"

#include <QObject>

class QLineEdit;
class QListWidget;

namespace kalvor::gazetteerui {

class TFilteredList : public QObject {
    Q_OBJECT
public:
    TFilteredList(QLineEdit* box, QListWidget* list, QObject* parent = nullptr);

    // Replaces the full content and shows all of it; nothing selected.
    void SetContent(gazetteer::StringList entries);
    // The selected entry (CP1251), empty when none.
    std::string Selected() const;
    bool HasSelection() const;
    // Selects the entry at `row` (clamped to the list; nothing for an empty list).
    void Select(int row);
    // Puts text into the box without filtering.
    void SetBoxText(const QString& text);
    int Count() const;
    QLineEdit* Box() const { return box_; }
    QListWidget* List() const { return list_; }

Q_SIGNALS:
    // The box was edited and the list filtered (the selection set by the filter rule).
    void filtered();
    // Up or Down moved the selection (and copied it into the box).
    void moved();
    // Enter in the box; Enter or a double click on the list.
    void boxEntered();
    void listActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const gazetteer::StringList& entries);
    void edited(const QString& text);

    QLineEdit* box_;
    QListWidget* list_;
    gazetteer::StringList full_;
};

} // namespace kalvor::gazetteerui
