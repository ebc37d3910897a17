// SPDX-License-Identifier: MIT
#include "LayeredForm.h"

#include <QEvent>
#include <QWidget>

#include <vector>

namespace kalvor::onlineui {

// An owner that is not a widget or not a top-level window gives lfeNotAForm; one that already has
// a direct child TtrLayeredForm gives lfeSecondInstance. Only direct children are checked.
Result<TtrLayeredForm*> TtrLayeredForm::Create(QObject* owner) {
    auto* form = qobject_cast<QWidget*>(owner);
    if (!form || !form->isWindow()) return Error{lfeNotAForm, kNotAFormMessage};
    if (!form->findChildren<TtrLayeredForm*>(Qt::FindDirectChildrenOnly).isEmpty())
        return Error{lfeSecondInstance, kSecondInstanceMessage};
    return new TtrLayeredForm(*form);
}

// The component is parented to the form, so it is deleted with it; the event filter re-cuts the
// shape on Show and Resize.
TtrLayeredForm::TtrLayeredForm(QWidget& form) : QObject(&form), form_(form) {
    form_.installEventFilter(this);
}

void TtrLayeredForm::SetAlpha(std::uint8_t alpha) {
    alpha_ = alpha;
    if (type_ == ltAlphaBlend) apply();
}

void TtrLayeredForm::SetColorKey(const QColor& key) {
    key_ = key.toRgb();
    if (type_ == ltColorKey) apply();
}

void TtrLayeredForm::SetLayerType(TLayerType type) {
    // Setting the same type again is a no-op, so it neither re-applies nor re-cuts.
    if (type == type_) return;
    type_ = type;
    apply();
}

void TtrLayeredForm::Refresh() {
    if (type_ == ltColorKey) apply();
}

void TtrLayeredForm::apply() {
    switch (type_) {
    case ltNone:
        form_.clearMask();
        form_.setWindowOpacity(1.0);
        break;
    case ltAlphaBlend:
        form_.clearMask();
        // Example: alpha 128 gives an opacity of 128/255, about 0.502.
        form_.setWindowOpacity(alpha_ / 255.0);
        break;
    case ltColorKey: {
        // Rendering can deliver a Resize, whose event filter would call apply again; cutting_
        // stops that nested cut.
        if (cutting_) return; // rendering a hidden window sends it its pending resize
        cutting_ = true;
        form_.setWindowOpacity(1.0);
        // The window as it renders, whatever shape it has now.
        QImage shot(form_.size(), QImage::Format_RGB32);
        shot.fill(Qt::black);
        // IgnoreMask renders the pixels cut out earlier as well, so the shape can grow back when
        // content changes.
        form_.render(&shot, QPoint(), QRegion(form_.rect()),
                     QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
        form_.setMask(ShapeWithout(shot, key_));
        cutting_ = false;
        break;
    }
    }
}

QRegion TtrLayeredForm::ShapeWithout(const QImage& image, const QColor& key) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Only the 24 RGB bits are compared; alpha is masked off on both sides.
    const QRgb cut = key.rgb() & 0x00ffffff;
    // One rectangle per run of kept pixels on a row: rows are bands, runs sorted by x, which
    // is the order a region's rectangles must have.
    std::vector<QRect> runs;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = 0;
        // Each pass skips key pixels, then takes one run of kept pixels. Example: a row K A A K B
        // with key K gives the rects (1,y,2,1) and (4,y,1,1).
        while (x < rgb.width()) {
            while (x < rgb.width() && (line[x] & 0x00ffffff) == cut)
                ++x;
            const int start = x;
            while (x < rgb.width() && (line[x] & 0x00ffffff) != cut)
                ++x;
            if (x > start) runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion shape;
    // With no runs the region stays empty.
    if (!runs.empty()) shape.setRects(runs.data(), static_cast<int>(runs.size()));
    return shape;
}

// Re-cuts only in colour-key mode; the event is always passed on.
bool TtrLayeredForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_ && type_ == ltColorKey &&
        (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        apply();
    return QObject::eventFilter(watched, event);
}

} // namespace kalvor::onlineui
