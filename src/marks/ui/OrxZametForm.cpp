// SPDX-License-Identifier: MIT
#include "marks/ui/OrxZametForm.h"

#include "mapengine/ui/OrxViewIcon.h"
#include "marks/NoteCategories.h"
#include "platform/Cp1251.h"
#include "platform/Cp1251Qt.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kalvor::marksui {
namespace {

constexpr int kWidth = 559, kHeight = 498;
constexpr render::TColor kClRed = 0x0000FF;

// A line edit that turns whatever is typed into capitals, keeping the cursor where it was.
QLineEdit* upperCaseEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // textEdited fires only for user edits, not for setText. The handler's own setText therefore
    // does not re-enter it, and text put in by fill() keeps its case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        // Text with nothing to raise is left untouched, so typing capitals never rewrites the
        // field.
        if (upper == text) return;
        // setText moves the caret to the end; the saved position is restored afterwards.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
    return edit;
}

} // namespace

TOrxZametForm::TOrxZametForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(u8("Заметка"));
    // Shows a title bar only, with no system buttons, on a fixed border.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(kWidth, kHeight);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    NameLib = new QComboBox(Panel1);
    NameLib->setObjectName(QStringLiteral("NameLib"));
    NameLib->setMaxVisibleItems(10);
    auto* panel = new QHBoxLayout(Panel1);
    panel->addWidget(new QLabel(u8("Имя библиотеки значков"), Panel1));
    panel->addWidget(NameLib, 1);

    OrxViewIcon = new mapui::TOrxViewIcon(this);
    OrxViewIcon->setObjectName(QStringLiteral("OrxViewIcon"));
    OrxViewIcon->setFixedHeight(216);
    OrxViewIcon->Options.XSizeThumbnail = 42;
    OrxViewIcon->Options.YSizeThumbnail = 42;
    OrxViewIcon->Options.SizeBorder = 1;
    OrxViewIcon->Options.ColorSelect = kClRed;
    OrxViewIcon->Options.StyleBrushSelect = 0; // bsSolid
    OrxViewIcon->Options.Grid3DStyle = mapui::orxRaised;
    // This library is shown only until the first fill() sets the picker to the note's own library.
    OrxViewIcon->SetNameLib("DEFAULT");

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const marks::TNoteCategory& c : marks::NoteCategories())
        ComboBox1->addItem(cp1251::toQString(c.Name), c.Code);
    Edit1 = upperCaseEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = upperCaseEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1 = new QPushButton(u8("Запись"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(u8("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* fieldsGrid = new QGridLayout;
    fieldsGrid->addWidget(new QLabel(u8("Категория объекта"), this), 0, 0);
    fieldsGrid->addWidget(ComboBox1, 0, 1, 1, 3);
    fieldsGrid->addWidget(new QLabel(u8("Адрес:"), this), 1, 0);
    fieldsGrid->addWidget(new QLabel(u8("Улица"), this), 2, 0);
    fieldsGrid->addWidget(Edit1, 2, 1);
    fieldsGrid->addWidget(new QLabel(u8("Дом"), this), 2, 2);
    fieldsGrid->addWidget(Edit2, 2, 3);
    fieldsGrid->setColumnStretch(1, 3);
    fieldsGrid->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(OrxViewIcon);
    layout->addLayout(fieldsGrid);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);

    // Enter presses "Запись".
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // This also fires while fill() clears and refills NameLib, so the picker follows each step.
    // loading_ keeps those steps from counting as the user's choice.
    connect(NameLib, &QComboBox::currentIndexChanged, this, [this](int) {
        OrxViewIcon->SetNameLib(cp1251::fromQString(NameLib->currentText()));
        if (!loading_) libraryChosen_ = true;
    });
    // Only a thumbnail clicked by the user marks the icon as picked.
    connect(OrxViewIcon, &mapui::TOrxViewIcon::OnClickThumbnail, this, [this] {
        if (!loading_) iconChosen_ = true;
    });
}

void TOrxZametForm::fill(const marks::TNoteFields& fields, render::TOrxIcon& icons) {
    loading_ = true;
    // Both flags start clear on every showing, so a choice from an earlier showing never carries
    // over.
    libraryChosen_ = iconChosen_ = false;
    Memo1->setPlainText(cp1251::toQString(fields.Text));
    Edit1->setText(cp1251::toQString(fields.Street));
    Edit2->setText(cp1251::toQString(fields.House));
    ComboBox1->setCurrentIndex(fields.Category);
    // The set is handed over before NameLib is refilled, because each index change during the
    // refill calls SetNameLib on the picker.
    OrxViewIcon->SetOrxIcon(&icons);
    NameLib->clear();
    for (int i = 0; i < icons.LibraryCount(); ++i)
        NameLib->addItem(cp1251::toQString(icons.LibraryName(i)));
    const int library = icons.LibraryIndex(fields.Library);
    // A library missing from the set falls back to the first item, or to no item when the set has
    // no libraries.
    NameLib->setCurrentIndex(library >= 0 ? library : (icons.LibraryCount() > 0 ? 0 : -1));
    OrxViewIcon->SetNameLib({}); // no selection left from the last showing
    // The picker shows the note's own library even when NameLib fell back to the first item. The
    // combo's text reaches the picker only through a later user pick.
    OrxViewIcon->SetNameLib(fields.Library);
    // An icon not found in that library leaves the picker with no selection.
    if (const int icon = icons.IconIndex(fields.Library, fields.Icon); icon >= 0)
        OrxViewIcon->SetNomerSelect(icon);
    loading_ = false;
}

void TOrxZametForm::collect(marks::TNoteFields& fields) const {
    fields.Text = cp1251::fromQString(Memo1->toPlainText());
    fields.Street = cp1251::fromQString(Edit1->text());
    fields.House = cp1251::fromQString(Edit2->text());
    fields.Category = ComboBox1->currentIndex();
    // Example: if the user clicks only an icon, Library is kept and Icon is taken from the picker.
    // If a library is picked, Icon is taken too, whether or not a thumbnail was clicked.
    if (libraryChosen_) fields.Library = cp1251::fromQString(NameLib->currentText());
    if (libraryChosen_ || iconChosen_) fields.Icon = OrxViewIcon->NamePic();
}

marks::TNoteResult TOrxZametForm::Execute(marks::TNoteFields& fields, render::TOrxIcon& icons) {
    fill(fields, icons);
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    result_ = exec() == QDialog::Accepted ? marks::nrSave : marks::nrCancel;
    if (result_ == marks::nrSave) collect(fields);
    // The picker drops its pointer to `icons`, which belongs to the caller, before Execute
    // returns.
    OrxViewIcon->SetOrxIcon(nullptr);
    return static_cast<marks::TNoteResult>(result_);
}

} // namespace kalvor::marksui
