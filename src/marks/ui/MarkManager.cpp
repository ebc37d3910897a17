// SPDX-License-Identifier: MIT
#include "marks/ui/MarkManager.h"

#include "marks/Thumbnail.h"
#include "platform/Cp1251Qt.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QValidator>

namespace kalvor::marksui {
namespace {

// Refuses text with characters that code page 1251 lacks (they would be stored as "?").
class Cp1251Validator final : public QValidator {
public:
    using QValidator::QValidator;
    // A round trip through code page 1251 changes any character the page lacks, so a mismatch
    // rejects the edit. An empty name round-trips unchanged and is therefore acceptable.
    State validate(QString& input, int&) const override {
        return cp1251::toQString(cp1251::fromQString(input)) == input ? Acceptable : Invalid;
    }
};

} // namespace

TfrmMarkManager::TfrmMarkManager(const QImage& thumbnail, const QString& info1,
                                 const QString& info2, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmMarkManager"));
    setWindowTitle(QStringLiteral("Добавить закладку"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgThumbnail"));
    picture->setFrameShape(QFrame::Box);
    // Two extra pixels each way leave room for the one-pixel box frame around the 62 × 58 picture.
    // Scaled contents stretch a pixmap of any size to fit.
    picture->setFixedSize(marks::kThumbnailWidth + 2, marks::kThumbnailHeight + 2);
    picture->setScaledContents(true);
    // A null thumbnail leaves the box empty rather than showing a broken image.
    if (!thumbnail.isNull()) picture->setPixmap(QPixmap::fromImage(thumbnail));

    auto* lbInfo1 = new QLabel(info1, this);
    lbInfo1->setObjectName(QStringLiteral("lbInfo1"));
    auto* lbInfo2 = new QLabel(info2, this);
    lbInfo2->setObjectName(QStringLiteral("lbInfo2"));
    auto* lbName = new QLabel(QStringLiteral("Название:"), this);
    edName_ = new QLineEdit(QStringLiteral("Новая закладка"), this);
    edName_->setObjectName(QStringLiteral("edName"));
    // The limit counts QString characters; the validator then keeps each one within code page
    // 1251.
    edName_->setMaxLength(kMaxTitle);
    // The validator is parented to the line edit, so it is deleted along with it.
    edName_->setValidator(new Cp1251Validator(edName_));
    lbName->setBuddy(edName_);

    btnOk_ = new QPushButton(QStringLiteral("ОК"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    // As the default button, OK is pressed by Enter from the name box.
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    // The picture spans rows 0–2 beside the two information lines; row 2 stays empty, so the name
    // label starts below the picture.
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lbInfo1, 0, 1);
    grid->addWidget(lbInfo2, 1, 1);
    grid->addWidget(lbName, 3, 0, 1, 2);
    grid->addWidget(edName_, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    grid->addLayout(buttons, 5, 0, 1, 2);
    // The dialog takes the layout's size hint and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    edName_->setFocus();
    // Selecting the default name lets the first keystroke replace it.
    edName_->selectAll();
}

QString TfrmMarkManager::Title() const {
    // The raw text is returned; conversion to code page 1251 is left to the caller.
    return edName_->text();
}

} // namespace kalvor::marksui
