// SPDX-License-Identifier: MIT
#pragma once
// TCityStreets: the city-streets list. It lives in the dockable panel "Улицы города"
// (dpStreets), where a click on a street asks for the organisations on it, and it serves as
// the drop-down of the criteria street box: typing in the box refills the list (streets that
// contain the text, case ignored) and opens the drop-down; Up and Down move in it; Enter or a
// click takes the street. While open, the list sits in the drop-down window; closing puts it
// back into the panel. The drop-down never takes the keyboard from the box. Its button
// "Поиск перекрестков..." asks for the crossroads window.
//
// Street names are CP1251 and shown as plain text. The street list must outlive this object.
#include "gazetteer/TextListStorage.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace kalvor::gazetteerui {

class TCityStreets : public QObject {
    Q_OBJECT
public:
    // `window` owns the panel and the drop-down window.
    TCityStreets(const gazetteer::StringList& streets, QWidget* window);
    ~TCityStreets() override;

    QDockWidget* Dock() const { return dock_; }
    QListWidget* List() const { return list_; }

    // The streets that contain `text` (all for an empty text); the first selected.
    void Fill(const QString& text);

    // The criteria street box whose drop-down this list becomes.
    void AttachBox(QComboBox* box);
    // Opens the drop-down under the box (refilled with all streets when it holds only one);
    // the nothing-found label shows when the list is empty.
    bool OpenDropDown();
    void CloseDropDown();
    bool DropDownOpen() const;
    // Takes the selected street: the drop-down closes, the list shrinks to it, the box shows
    // it selected, and streetTaken is raised. Nothing without a selection.
    void TakeSelected();

Q_SIGNALS:
    // A street clicked in the panel (CP1251).
    void streetClicked(const QByteArray& street);
    // A street taken from the drop-down (CP1251): the box already shows it.
    void streetTaken(const QByteArray& street);
    // "Поиск перекрестков..." was pressed (the drop-down has closed).
    void crossroadsAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(QWidget* holder);

    const gazetteer::StringList& streets_;
    QDockWidget* dock_;
    QListWidget* list_;
    QWidget* popup_;
    QStackedWidget* popupStack_;
    QLabel* nothing_;
    QPushButton* crossroads_;
    QPointer<QComboBox> box_;
};

} // namespace kalvor::gazetteerui
