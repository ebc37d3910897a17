// SPDX-License-Identifier: MIT
#include "marks/ui/MarksList.h"

#include <QVBoxLayout>

namespace kalvor::marksui {

TtrMarksList::TtrMarksList(marks::TMarksModel& model, QWidget* parent)
    : QScrollArea(parent), model_(model) {
    // The content follows the viewport's width, and with the horizontal bar off, long texts are
    // elided instead of scrolled.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    content_ = new QWidget(this);
    layout_ = new QVBoxLayout(content_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The stretch stays last, so a few marks sit at the top instead of spreading out.
    layout_->addStretch(1);
    setWidget(content_);
    // Replaces any callbacks the model already had; the destructor resets them, since the model
    // outlives the strip.
    model_.OnChanged = [this] { rebuild(); };
    model_.OnSelected = [this] { showSelection(); };
    rebuild();
}

TtrMarksList::~TtrMarksList() {
    model_.OnChanged = nullptr;
    model_.OnSelected = nullptr;
}

TtrMark* TtrMarksList::SelectedMark() const {
    // Linear search by position; nullptr when nothing is selected or when the selected position is
    // not in the strip.
    for (TtrMark* m : marks_)
        if (m->Position() == model_.Selected()) return m;
    return nullptr;
}

void TtrMarksList::rebuild() {
    // The old panels may be the sender of the click being handled: they go later.
    for (TtrMark* m : marks_) {
        // Hiding the panel and removing it from the layout takes it off screen at once, even
        // though deletion waits.
        m->hide();
        layout_->removeWidget(m);
        m->deleteLater();
    }
    marks_.clear();
    for (int position : model_.Strip()) {
        auto* mark = new TtrMark(position, model_.At(position), content_);
        connect(mark, &TtrMark::clicked, this, [this](TtrMark* m) {
            model_.Select(m->Position());
            Q_EMIT OnMarkClick(m);
        });
        connect(mark, &TtrMark::doubleClicked, this, [this](TtrMark* m) {
            model_.Select(m->Position());
            Q_EMIT OnMarkDblClick(m);
        });
        // Inserting at count − 1 keeps each panel above the stretch and in strip order.
        layout_->insertWidget(layout_->count() - 1, mark); // above the closing stretch
        marks_.push_back(mark);
    }
    // New panels start unselected, so the model's selection is applied again.
    showSelection();
}

void TtrMarksList::showSelection() {
    for (TtrMark* m : marks_)
        m->SetSelected(m->Position() == model_.Selected());
    // Zero margins scroll only as far as needed to bring the selected panel into view.
    if (TtrMark* selected = SelectedMark()) ensureWidgetVisible(selected, 0, 0);
}

} // namespace kalvor::marksui
