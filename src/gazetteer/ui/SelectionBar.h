// SPDX-License-Identifier: MIT
#pragma once
// TSelectionBar: the status bar's selection display: a picture for the kind, a caption, the
// main value and an info value (gazetteer::selectionDisplay). A clickable value is drawn
// underlined in blue; clicking it asks for the street, house or stop to be shown. Values are
// plain text. A spacer after the labels keeps the bar's next field at 270 pixels.
#include "gazetteer/SelectionDisplay.h"

#include <QWidget>

class QLabel;

namespace kalvor::gazetteerui {

class TSelectionBar : public QWidget {
    Q_OBJECT
public:
    explicit TSelectionBar(QWidget* parent = nullptr);

    // Shows the selection, or the lengths while measuring.
    void Show(const gazetteer::TSelection& selection,
              const std::optional<gazetteer::TMeasuring>& measuring = std::nullopt);
    QLabel* Caption() const { return caption_; }
    QLabel* Value() const { return value_; }
    QLabel* Info() const { return info_; }

Q_SIGNALS:
    // The clickable main value (street of a building or street; stop), the info (house).
    void valueClicked(gazetteer::SelectionKind kind);
    void infoClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picture_;
    QLabel* caption_;
    QLabel* value_;
    QLabel* info_;
    QWidget* spacer_;
    gazetteer::SelectionKind kind_ = gazetteer::SelectionKind::Nothing;
};

} // namespace kalvor::gazetteerui
