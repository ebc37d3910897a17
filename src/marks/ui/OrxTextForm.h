// SPDX-License-Identifier: MIT
#pragma once
// TOrxTextForm: the text dialog "Текстовая метка" (a tool window that stays on top, shown
// modally, centred, client area 406 × 150): "Угол наклона" (Ugol, 0 … 3599 tenths of a
// degree), "Размер шрифта" (SizeFont, 1 … 10000), "Шрифт" (VybFont: item 0 the options'
// FontSystem, item 1 FontSystem1), "Текст" (Edit1) and BitBtn1, which closes it.
//
// Every change of a control goes to the session (marks/TextTool.h) at once, so the label on
// the map follows each keystroke; filling the controls changes nothing. The label's size is
// passed on as it was until the size control itself is changed (the control rounds and
// clamps), and an angle outside 0 … 3599 is shown as the same direction inside it.
#include "marks/TextTool.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace kalvor::marksui {

class TOrxTextForm : public QDialog, public marks::ITextDialog {
    Q_OBJECT
public:
    explicit TOrxTextForm(QWidget* parent = nullptr);

    void Execute(marks::TTextSession& session) override;

    QSlider* Ugol;
    QDoubleSpinBox* SizeFont;
    QComboBox* VybFont;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;

private:
    void fill(const marks::TTextSession& session);
    void changed();

    marks::TTextSession* session_ = nullptr;
    bool loading_ = false;
    bool sizeChanged_ = false;
};

} // namespace kalvor::marksui
