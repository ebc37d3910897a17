// SPDX-License-Identifier: MIT
#pragma once
// TOrxZametForm: the note dialog "Заметка" (modal, fixed border, no system buttons, centred on
// the screen, client area 559 × 498). At the top the icon library ("Имя библиотеки значков",
// NameLib) over the icon picker OrxViewIcon (216 pixels high); then "Категория объекта"
// (ComboBox1), the address ("Улица" Edit1, "Дом" Edit2, both upper case), the note's text
// (Memo1) and the buttons "Запись" and "Отмена".
//
// It only shows and collects TNoteFields: the note tool (marks/NoteTool.h) stores them. The
// library and icon of the note stay as they were unless the user picks another library or
// icon; the class stays unless a category is picked.
#include "marks/NoteTool.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kalvor::mapui {
class TOrxViewIcon;
}

namespace kalvor::marksui {

class TOrxZametForm : public QDialog, public marks::INoteDialog {
    Q_OBJECT
public:
    explicit TOrxZametForm(QWidget* parent = nullptr);

    // Fills the controls from `fields` over `icons`, shows the dialog modally and, after
    // "Запись", puts the controls back into `fields`. The picker lets go of the set on closing.
    marks::TNoteResult Execute(marks::TNoteFields& fields, render::TOrxIcon& icons) override;
    // How the dialog closed last: 1 after "Запись", 2 after "Отмена" (0 before).
    int Result() const { return result_; }

    QFrame* Panel1;
    QComboBox* NameLib;
    mapui::TOrxViewIcon* OrxViewIcon;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    void fill(const marks::TNoteFields& fields, render::TOrxIcon& icons);
    void collect(marks::TNoteFields& fields) const;

    int result_ = 0;
    bool loading_ = false;
    bool libraryChosen_ = false, iconChosen_ = false;
};

} // namespace kalvor::marksui
