// SPDX-License-Identifier: MIT
#pragma once
// The criteria panel's boxes on the "Справочник" page. Every change goes to the panel logic
// (TCriteriaPanel); a change restarts the search timer (half the double-click interval),
// Enter in a box or a choice from a list runs the criteria search at once.
#include "directory/CriteriaPanel.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kalvor::directoryui {

class TCriteriaBar : public QWidget {
    Q_OBJECT
public:
    using Box = directory::TCriteriaPanel::Box;

    TCriteriaBar(directory::TCriteriaPanel& panel, QWidget* parent = nullptr);

    // The box's editor (QLineEdit; the rubric, street and house boxes are editable combo
    // boxes and this returns their line edit).
    QLineEdit* edit(Box box) const { return edits_[static_cast<std::size_t>(box)]; }
    QComboBox* combo(Box box) const; // rubric, street, house; else nullptr
    QCheckBox* withinList() const { return withinList_; }
    // Drops a search the last change scheduled (a choice elsewhere replaces it).
    void cancelPendingSearch() { timer_.stop(); }
    bool searchPending() const { return timer_.isActive(); }
    int searchDelayMs() const { return timer_.interval(); }

    // List items (CP1251): the panel and the combo boxes get them.
    void setRubricItems(const std::vector<std::string>& items);
    void setStreetItems(const std::vector<std::string>& items);
    void setHouseItems(const std::vector<std::string>& items);
    // Shows the panel's texts in the boxes without starting a search.
    void showPanelTexts();
    // Opens the rubric box's drop-down instead of its plain list; returns whether it did.
    std::function<bool(QComboBox* box)> rubricDropDown;
    // The same for the street box (the city-streets list as its drop-down).
    std::function<bool(QComboBox* box)> streetDropDown;
    // A rubric, street or house taken from its list: the box shows it, a street's houses are
    // filled, and the search runs at once.
    void chooseItem(Box box, const QString& item);

Q_SIGNALS:
    // A search ran into an error (text for the user).
    void searchFailed(const QString& message);
    // The rubric box's text changed (CP1251), for filtering the rubricator.
    void rubricTextChanged(const QByteArray& text);
    // A street was chosen from its list (or typed in full): fill the house list for it.
    void streetChosen(const QByteArray& street);
    // A search was run from the panel (timer, Enter, choice, tick).
    void searched();

private:
    void textEdited(Box box, const QString& text);
    void run(Status status);
    QComboBox* makeCombo(Box box, const char* name);
    QLineEdit* makeEdit(Box box, const char* name);

    directory::TCriteriaPanel& panel_;
    std::array<QLineEdit*, directory::TCriteriaPanel::kBoxCount> edits_{};
    QComboBox* rubric_ = nullptr;
    QComboBox* street_ = nullptr;
    QComboBox* house_ = nullptr;
    QCheckBox* withinList_ = nullptr;
    QTimer timer_;
};

} // namespace kalvor::directoryui
