// SPDX-License-Identifier: MIT
#include "marks/ui/OrxTextForm.h"

#include "platform/Cp1251Qt.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include <algorithm>

namespace kalvor::marksui {
namespace {

constexpr int kWidth = 406, kHeight = 150;
// The slider counts tenths of a degree, so one full turn is 3600 steps.
constexpr int kFullTurn = 3600; // tenths of a degree

} // namespace

TOrxTextForm::TOrxTextForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(u8("Текстовая метка"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(kWidth, kHeight);

    Ugol = new QSlider(Qt::Horizontal, this);
    Ugol->setObjectName(QStringLiteral("Ugol"));
    // The top of the range is 3599 rather than 3600, because 360.0° points the same way as 0.
    Ugol->setRange(0, kFullTurn - 1);
    Ugol->setTickInterval(50);
    Ugol->setTickPosition(QSlider::TicksBelow);
    SizeFont = new QDoubleSpinBox(this);
    SizeFont->setObjectName(QStringLiteral("SizeFont"));
    SizeFont->setRange(1, 10000);
    SizeFont->setValue(1);
    VybFont = new QComboBox(this);
    VybFont->setObjectName(QStringLiteral("VybFont"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u8("Угол наклона"), this), 0, 0);
    grid->addWidget(Ugol, 0, 1, 1, 3);
    grid->addWidget(new QLabel(u8("Размер шрифта"), this), 1, 0);
    grid->addWidget(SizeFont, 1, 1);
    grid->addWidget(new QLabel(u8("Шрифт"), this), 1, 2);
    grid->addWidget(VybFont, 1, 3);
    grid->addWidget(new QLabel(u8("Текст"), this), 2, 0);
    grid->addWidget(Edit1, 2, 1, 1, 3);
    grid->addWidget(BitBtn1, 3, 3);
    grid->setColumnStretch(3, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Ugol, &QSlider::valueChanged, this, &TOrxTextForm::changed);
    connect(VybFont, &QComboBox::currentIndexChanged, this, &TOrxTextForm::changed);
    // The flag is raised only by edits made outside fill(). Until then changed() keeps passing the
    // session's initial size instead of the spin box value. The spin box clamps to 1 … 10000, so
    // an initial size of 0.5 would show as 1.
    connect(SizeFont, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!loading_) sizeChanged_ = true;
        changed();
    });
    connect(Edit1, &QLineEdit::textChanged, this, &TOrxTextForm::changed);
}

void TOrxTextForm::fill(const marks::TTextSession& session) {
    const map::TORXMapText& t = session.Initial();
    // Each setter below emits its change signal. Without loading_, the session would receive
    // Change calls built from half-filled controls.
    loading_ = true;
    sizeChanged_ = false;
    VybFont->clear();
    for (const std::string& face : session.Faces())
        VybFont->addItem(cp1251::toQString(face));
    // Only FontIndex 1 selects the second face; any other value, including out-of-range ones,
    // shows item 0.
    VybFont->setCurrentIndex(t.FontIndex == 1 ? 1 : 0);
    // C++ % keeps the sign of the left operand, so the extra + kFullTurn folds negatives in. For
    // example, -50 gives (-50 + 3600) % 3600 = 3550, and 3700 gives 100.
    Ugol->setValue((t.Angle % kFullTurn + kFullTurn) % kFullTurn);
    SizeFont->setValue(t.Size);
    Edit1->setText(cp1251::toQString(t.Text));
    loading_ = false;
}

void TOrxTextForm::changed() {
    // Outside Execute there is no session, so signals arriving then are dropped.
    if (loading_ || !session_) return;
    const float size =
        sizeChanged_ ? static_cast<float>(SizeFont->value()) : session_->Initial().Size;
    // currentIndex() is -1 when the face list is empty; it is clamped to 0 before the narrowing
    // cast.
    session_->Change(Ugol->value(), static_cast<std::uint8_t>(std::max(0, VybFont->currentIndex())),
                     size, cp1251::fromQString(Edit1->text()));
}

void TOrxTextForm::Execute(marks::TTextSession& session) {
    fill(session);
    // The session is attached only after fill() and is cleared once exec() returns. Change
    // therefore reaches it only while the dialog is open.
    session_ = &session;
    Edit1->setFocus();
    // Centres the dialog on the available area of its screen; it stays where it is when no screen
    // is known.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    exec();
    session_ = nullptr;
}

} // namespace kalvor::marksui
