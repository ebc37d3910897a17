// SPDX-License-Identifier: MIT
#include "mapengine/ui/OrxViewIcon.h"

#include "mapengine/render/TransparentImage.h"
#include "platform/Cp1251.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace kalvor::mapui {
namespace {

// Takes only the red, green and blue parts of a render::TColor, so the result is always opaque.
QColor qcolor(render::TColor c) {
    return QColor(render::RedOf(c), render::GreenOf(c), render::BlueOf(c));
}

// Maps the render brush style codes onto Qt patterns; bsSolid and any code not listed here both
// fall to the default and paint solid.
Qt::BrushStyle brushStyle(std::uint8_t style) {
    switch (style) {
    case render::bsClear:
        return Qt::NoBrush;
    case render::bsHorizontal:
        return Qt::HorPattern;
    case render::bsVertical:
        return Qt::VerPattern;
    case render::bsFDiagonal:
        return Qt::FDiagPattern;
    case render::bsBDiagonal:
        return Qt::BDiagPattern;
    case render::bsCross:
        return Qt::CrossPattern;
    case render::bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// Copies the CP1251 bytes as they are, with no Unicode conversion, so hosts receive the library
// and icon names exactly as stored.
QByteArray bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// Strong focus lets the widget take focus from a click or Tab, so the Home, End and arrow keys
// reach keyPressEvent.
TOrxViewIcon::TOrxViewIcon(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

// Ends the subscription so the icon set no longer calls a lambda that captures this destroyed
// widget.
TOrxViewIcon::~TOrxViewIcon() {
    if (icons_) icons_->Unsubscribe(iconsKey_);
}

// Drops the subscription to the old set before taking the new one, so a widget never stays
// subscribed to two sets.
void TOrxViewIcon::SetOrxIcon(render::TOrxIcon* icons) {
    if (icons_) icons_->Unsubscribe(iconsKey_);
    icons_ = icons;
    if (icons_)
        iconsKey_ = icons_->Subscribe([this](bool gone) {
            // When the set reports it is gone, the pointer is cleared; iconCount then returns 0
            // and painting and selection stop using it.
            if (gone) icons_ = nullptr;
            update();
        });
    update();
}

// The comparison uses the upper-cased name, so a name that differs only in case keeps the current
// selection and scroll position.
void TOrxViewIcon::SetNameLib(const std::string& name) {
    const std::string upper = cp1251::toUpper(name);
    if (upper == nameLib_) return;
    nameLib_ = upper;
    selected_ = -1;
    namePic_.clear();
    topRow_ = 0;
    update();
}

int TOrxViewIcon::iconCount() const {
    return icons_ ? icons_->IconCount(nameLib_) : 0;
}

// Adds one StepThumbnail because no gap follows the last column; for example, width 100 with
// 30-pixel cells and step 1 gives (100+1)/31 = 3 columns. The inner max guards against a zero
// divisor, the outer one keeps at least one column.
int TOrxViewIcon::Columns() const {
    return std::max(1, (width() + Options.StepThumbnail) /
                           std::max(1, Options.XSizeThumbnail + Options.StepThumbnail));
}

int TOrxViewIcon::VisibleRows() const {
    return std::max(1, (height() + Options.StepThumbnail) /
                           std::max(1, Options.YSizeThumbnail + Options.StepThumbnail));
}

// The row is taken relative to topRow_; negative indices and rows above or below the visible ones
// give an empty rectangle, which paintEvent uses to stop.
QRect TOrxViewIcon::CellRect(int index) const {
    const int cols = Columns();
    const int row = index / cols - topRow_, col = index % cols;
    if (index < 0 || row < 0 || row >= VisibleRows()) return {};
    return QRect(col * (Options.XSizeThumbnail + Options.StepThumbnail),
                 row * (Options.YSizeThumbnail + Options.StepThumbnail), Options.XSizeThumbnail,
                 Options.YSizeThumbnail);
}

// Scrolls by the smallest number of rows: up so the row becomes the top row, or down so it becomes
// the bottom visible row.
void TOrxViewIcon::scrollIntoView(int index) {
    const int row = index / Columns();
    if (row < topRow_)
        topRow_ = row;
    else if (row >= topRow_ + VisibleRows())
        topRow_ = row - VisibleRows() + 1;
}

// Does nothing on an empty library; otherwise any index is clamped into 0..count−1, so −1 or an
// index past the end still selects a real icon.
void TOrxViewIcon::select(int index, bool fire) {
    const int count = iconCount();
    if (count == 0) return;
    selected_ = std::clamp(index, 0, count - 1);
    namePic_ = icons_->IconName(nameLib_, selected_);
    scrollIntoView(selected_);
    update();
    if (fire) {
        // The column and row in the signal are worked out after scrollIntoView, so they are grid
        // positions relative to the new top row.
        const int cols = Columns();
        Q_EMIT OnClickThumbnail(selected_ % cols, selected_ / cols - topRow_, bytes(nameLib_),
                                bytes(namePic_), selected_);
    }
}

void TOrxViewIcon::SetNomerSelect(int index) {
    select(index, true);
}

void TOrxViewIcon::ShowIcon(const std::string& library, std::string_view icon) {
    SetNameLib(library);
    // SetNameLib has already upper-cased and possibly reset the library; an icon that is not found
    // clears the selection without firing the signal.
    const int index = icons_ ? icons_->IconIndex(nameLib_, icon) : -1;
    if (index >= 0) {
        select(index, false);
        return;
    }
    selected_ = -1;
    namePic_.clear();
    update();
}

void TOrxViewIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), qcolor(Color));
    const int count = iconCount();
    const QColor light = Qt::white, dark = QColor(64, 64, 64); // cl3DDkShadow
    const bool raised = Options.Grid3DStyle == orxRaised;
    // Starts at the first icon of the top row and stops at the first cell that CellRect leaves
    // empty, which is the first row below the view.
    for (int index = topRow_ * Columns(); index < count; ++index) {
        const QRect cell = CellRect(index);
        if (cell.isEmpty()) break;
        if (index == selected_)
            p.fillRect(cell,
                       QBrush(qcolor(Options.ColorSelect), brushStyle(Options.StyleBrushSelect)));
        // Raised cells have a light top and left edge and a dark bottom and right edge; lowered
        // cells swap the two colours.
        p.setPen(raised ? light : dark);
        p.drawLine(cell.topLeft(), cell.topRight());
        p.drawLine(cell.topLeft(), cell.bottomLeft());
        p.setPen(raised ? dark : light);
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
        p.drawLine(cell.topRight(), cell.bottomRight());
        const auto bitmap = icons_->BitmapByIndex(nameLib_, index);
        if (!bitmap || bitmap->Image.isNull()) continue;
        const QRect room = cell.adjusted(Options.SizeBorder, Options.SizeBorder,
                                         -Options.SizeBorder, -Options.SizeBorder);
        if (room.isEmpty()) continue;
        // Scales the image to fit inside the bordered room while keeping its aspect ratio, then
        // centres it. For example, a 40×20 image in a 20×20 room becomes 20×10, placed 5 pixels
        // down.
        const QSize size = bitmap->Image.size().scaled(room.size(), Qt::KeepAspectRatio);
        const QRect target(room.x() + (room.width() - size.width()) / 2,
                           room.y() + (room.height() - size.height()) / 2, size.width(),
                           size.height());
        p.drawImage(target, render::KeyedImage(*bitmap));
    }
}

void TOrxViewIcon::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const int stepX = Options.XSizeThumbnail + Options.StepThumbnail;
    const int stepY = Options.YSizeThumbnail + Options.StepThumbnail;
    const QPoint at = event->position().toPoint();
    // The column and row are clamped, so a click in the leftover strip at the right or bottom edge
    // maps to the last column or the last visible row.
    const int col = std::clamp(at.x() / std::max(1, stepX), 0, Columns() - 1);
    const int row = std::clamp(at.y() / std::max(1, stepY), 0, VisibleRows() - 1);
    const int index = (topRow_ + row) * Columns() + col;
    // A click on an empty cell after the last icon keeps the current selection and only repaints.
    if (index >= iconCount()) {
        update();
        return;
    }
    select(index, true);
}

void TOrxViewIcon::keyPressEvent(QKeyEvent* event) {
    const int count = iconCount();
    int index = selected_;
    switch (event->key()) {
    case Qt::Key_Home:
        index = 0;
        break;
    case Qt::Key_End:
        index = count - 1;
        break;
    case Qt::Key_Left:
        index -= 1;
        break;
    case Qt::Key_Right:
        index += 1;
        break;
    case Qt::Key_Up:
        // Up from no selection, or from the first row, gives a negative index that select clamps
        // to 0. End on an empty library gives −1, but the count check below skips it.
        index -= Columns();
        break;
    case Qt::Key_Down:
        // Down with nothing selected picks the first icon instead of moving one row down from −1.
        index = selected_ < 0 ? 0 : index + Columns();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (count > 0) select(index, true);
    event->accept();
}

void TOrxViewIcon::wheelEvent(QWheelEvent* event) {
    // The row count rounds up; for example, 10 icons in 3 columns make 4 rows. The top row is then
    // kept between 0 and rows − VisibleRows, so the last row never scrolls above the bottom.
    const int rows = (iconCount() + Columns() - 1) / Columns();
    const int step = event->angleDelta().y() > 0 ? -1 : 1;
    topRow_ = std::clamp(topRow_ + step, 0, std::max(0, rows - VisibleRows()));
    update();
    event->accept();
}

} // namespace kalvor::mapui
