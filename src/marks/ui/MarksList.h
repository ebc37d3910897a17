// SPDX-License-Identifier: MIT
#pragma once
// TtrMarksList: the vertical strip of marks, scrolled when it outgrows its place. It shows the
// marks of a TMarksModel (held by reference, must outlive the strip) from the top of the strip
// down and follows the model's changes and selection. A click or double click on a mark
// selects it, then raises OnMarkClick or OnMarkDblClick with it.
#include "marks/MarksModel.h"
#include "marks/ui/Mark.h"

#include <QList>
#include <QScrollArea>

class QVBoxLayout;

namespace kalvor::marksui {

class TtrMarksList : public QScrollArea {
    Q_OBJECT
public:
    // Takes over the model's OnChanged and OnSelected events.
    explicit TtrMarksList(marks::TMarksModel& model, QWidget* parent = nullptr);
    ~TtrMarksList() override;

    marks::TMarksModel& Model() { return model_; }
    // The mark panels from the top down.
    const QList<TtrMark*>& Marks() const { return marks_; }
    TtrMark* SelectedMark() const;

Q_SIGNALS:
    void OnMarkClick(kalvor::marksui::TtrMark* mark);
    void OnMarkDblClick(kalvor::marksui::TtrMark* mark);

private:
    void rebuild();
    void showSelection();

    marks::TMarksModel& model_;
    QWidget* content_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QList<TtrMark*> marks_;
};

} // namespace kalvor::marksui
