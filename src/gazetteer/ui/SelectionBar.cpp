// SPDX-License-Identifier: MIT
#include "gazetteer/ui/SelectionBar.h"

#include "gazetteer/ui/BalloonIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace kalvor::gazetteerui {
namespace {

QLabel* label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    // The object names let other code find the labels by name.
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Drawn as a link (blue, underlined) or as plain text.
void setLink(QLabel* l, bool link) {
    l->setStyleSheet(link ? QStringLiteral("color: rgb(0, 0, 255); text-decoration: underline;")
                          : QString());
    l->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The "link" property is what eventFilter checks to decide whether a click counts.
    l->setProperty("link", link);
}

} // namespace

TSelectionBar::TSelectionBar(QWidget* parent)
    : QWidget(parent), picture_(label(this, "imgSelection")), caption_(label(this, "lbSelection")),
      value_(label(this, "lbSelectionValue")), info_(label(this, "lbSelectionInfo")),
      spacer_(new QWidget(this)) {
    setObjectName(QStringLiteral("SelectionBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Layout order is picture, caption, value, info, then the spacer that pads the bar out.
    for (QWidget* w : {static_cast<QWidget*>(picture_), static_cast<QWidget*>(caption_),
                       static_cast<QWidget*>(value_), static_cast<QWidget*>(info_), spacer_})
        row->addWidget(w);
    // Only the value and info labels can be clicked, so only they are watched.
    value_->installEventFilter(this);
    info_->installEventFilter(this);
    // A default-constructed selection puts every label into the state selectionDisplay gives for
    // it.
    Show({});
}

void TSelectionBar::Show(const gazetteer::TSelection& selection,
                         const std::optional<gazetteer::TMeasuring>& measuring) {
    const auto d = gazetteer::selectionDisplay(selection, measuring);
    // The kind is kept so that valueClicked reports the kind of the selection now on show.
    kind_ = selection.kind;
    picture_->setPixmap(balloonIcon(d.picture).pixmap(16, 16));
    caption_->setText(QString::fromStdString(d.caption));
    value_->setText(QString::fromStdString(d.value));
    value_->setVisible(d.valueShown);
    setLink(value_, d.valueLink);
    info_->setText(QString::fromStdString(d.info));
    info_->setVisible(d.infoShown);
    setLink(info_, d.infoLink);
    // The used width counts only the labels that are shown; selectionSpacerWidth turns it into the
    // spacer's width.
    int width = picture_->sizeHint().width() + caption_->sizeHint().width();
    if (d.valueShown) width += value_->sizeHint().width();
    if (d.infoShown) width += info_->sizeHint().width();
    spacer_->setFixedWidth(gazetteer::selectionSpacerWidth(width));
}

bool TSelectionBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* l = qobject_cast<QLabel*>(watched);
        // A label not drawn as a link lets the event pass on, so plain text is not clickable.
        if (l && l->property("link").toBool()) {
            if (l == value_) Q_EMIT valueClicked(kind_);
            if (l == info_) Q_EMIT infoClicked();
            // The click is consumed once a signal has gone out.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kalvor::gazetteerui
