// SPDX-License-Identifier: MIT
#pragma once
// TtrMark: one mark in the strip, a panel 79 pixels high: the thumbnail stretched into a framed
// 62 × 58 box at (10, 10), the title in bold Tahoma 11 at (88, 10), the two information lines at
// (88, 34) and (88, 50). The panel is drawn in one piece, so a click on the picture or on any
// text is a click on the mark. Hot (pointer over it, or focus inside) and selected marks have
// the highlighted background.
#include "marks/MarkRecord.h"

#include <QImage>
#include <QWidget>

namespace kalvor::marksui {

class TtrMark : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 79;

    // `position`: the mark's position in creation order (TMarksModel).
    TtrMark(int position, const marks::TMarkRecord& record, QWidget* parent = nullptr);

    int Position() const { return position_; }
    const QString& Title() const { return title_; }
    const QString& Info1() const { return info1_; }
    const QString& Info2() const { return info2_; }
    const QImage& Thumbnail() const { return thumbnail_; } // null when the picture is broken

    bool HotTrack = true; // highlight while the pointer is over the panel
    bool Selected() const { return selected_; }
    bool Hot() const { return hot_; }
    // Selected marks are also hot; clearing clears both.
    void SetSelected(bool selected);

Q_SIGNALS:
    void clicked(kalvor::marksui::TtrMark* mark);
    void doubleClicked(kalvor::marksui::TtrMark* mark);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setHot(bool hot);

    int position_;
    QString title_, info1_, info2_;
    QImage thumbnail_;
    bool selected_ = false;
    bool hot_ = false;
};

} // namespace kalvor::marksui
