// SPDX-License-Identifier: MIT
#include "directory/ui/CriteriaBar.h"

#include "platform/Cp1251Qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kalvor::directoryui {
namespace {

// Every item is converted from CP1251.
QStringList uniList(const std::vector<std::string>& items) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& i : items)
        out << cp1251::toQString(i);
    return out;
}

// A combo box whose list can be replaced by another drop-down (the rubric box shows the
// rubricator).
class TDropDownBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // When set and it returns true, its own drop-down has been shown and the combo's list stays
    // closed.
    std::function<bool()> dropDown;
    void showPopup() override {
        if (!dropDown || !dropDown()) QComboBox::showPopup();
    }
};

// New list items; the typed text stays.
void fillCombo(QComboBox* combo, const std::vector<std::string>& items) {
    // Signals are blocked so clearing and refilling report no text change or activation; the typed
    // text is put back afterwards.
    const QSignalBlocker block(combo);
    QString keep = combo->currentText();
    combo->clear();
    combo->addItems(uniList(items));
    combo->setEditText(keep);
}

} // namespace

TCriteriaBar::TCriteriaBar(directory::TCriteriaPanel& panel, QWidget* parent)
    : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("CriteriaPanel"));
    // Single shot: each restart pushes the search back, so typing runs one search after a pause of
    // half the double-click interval, at least 1 ms.
    timer_.setSingleShot(true);
    timer_.setInterval(std::max(1, QApplication::doubleClickInterval() / 2));
    connect(&timer_, &QTimer::timeout, this, [this] { run(panel_.runCriteriaSearch()); });

    auto* form = new QFormLayout(this);
    form->setContentsMargins(4, 4, 4, 4);
    form->setVerticalSpacing(3);
    form->addRow(QStringLiteral("Название"), makeEdit(Box::Name, "edName"));
    // The name box's placeholder text comes from the panel.
    edit(Box::Name)->setPlaceholderText(u8(panel_.nameBoxPlaceholder()));
    form->addRow(QStringLiteral("Рубрика"), makeCombo(Box::Rubric, "cmbRubric"));
    form->addRow(QStringLiteral("Улица"), makeCombo(Box::Street, "cmbStreet"));
    form->addRow(QStringLiteral("Дом"), makeCombo(Box::House, "cmbHouse"));
    form->addRow(QStringLiteral("Телефон"), makeEdit(Box::Phone, "edPhone"));
    form->addRow(QStringLiteral("Сайт"), makeEdit(Box::Site, "edSite"));
    form->addRow(QStringLiteral("E-mail"), makeEdit(Box::EMail, "edEMail"));
    withinList_ = new QCheckBox(QStringLiteral("Искать в найденном"), this);
    withinList_->setObjectName(QStringLiteral("chbWithinList"));
    connect(withinList_, &QCheckBox::toggled, this, [this](bool on) {
        // No search when the panel already holds this state.
        if (panel_.withinList() == on) return;
        // A pending search from typing is dropped, since one runs now.
        timer_.stop();
        run(panel_.setWithinList(on));
        // The panel may have changed texts, so the boxes show them again.
        showPanelTexts();
    });
    auto* clear = new QLabel(QStringLiteral("<a href=\"clear\">Очистить</a>"), this);
    clear->setObjectName(QStringLiteral("lbClear"));
    connect(clear, &QLabel::linkActivated, this, [this] {
        timer_.stop();
        // Clearing likewise cancels a pending search and refreshes every box.
        run(panel_.clearAll());
        showPanelTexts();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(withinList_);
    row->addStretch();
    row->addWidget(clear);
    form->addRow(row);
    for (Box b :
         {Box::Name, Box::Rubric, Box::Street, Box::House, Box::Phone, Box::Site, Box::EMail}) {
        // Combo boxes get their tooltip through their line edit, since edit(b) returns the edit
        // stored for each Box.
        auto hint = directory::TCriteriaPanel::hint(b);
        if (!hint.empty()) edit(b)->setToolTip(u8(hint));
    }
}

QLineEdit* TCriteriaBar::makeEdit(Box box, const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setClearButtonEnabled(true);
    // Indexed by the Box value; showPanelTexts walks edits_ from 0 and casts each index back to a
    // Box.
    edits_[static_cast<std::size_t>(box)] = e;
    connect(e, &QLineEdit::textEdited, this, [this, box](const QString& t) { textEdited(box, t); });
    // Enter searches at once, cancelling the timer so the same search does not run twice.
    connect(e, &QLineEdit::returnPressed, this, [this] {
        timer_.stop();
        run(panel_.runCriteriaSearch());
    });
    return e;
}

QComboBox* TCriteriaBar::makeCombo(Box box, const char* name) {
    auto* c = new TDropDownBox(this);
    // The rubric and street boxes hand their drop-down to these callbacks; an unset or declining
    // callback leaves the normal list.
    if (box == Box::Rubric) c->dropDown = [this, c] { return rubricDropDown && rubricDropDown(c); };
    if (box == Box::Street) c->dropDown = [this, c] { return streetDropDown && streetDropDown(c); };
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // Typed text is never added to the list as an item.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(20);
    // Completion offers every item containing the typed text anywhere, ignoring case.
    c->completer()->setCompletionMode(QCompleter::PopupCompletion);
    c->completer()->setFilterMode(Qt::MatchContains);
    c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    if (box == Box::Rubric) rubric_ = c;
    if (box == Box::Street) street_ = c;
    if (box == Box::House) house_ = c;
    QLineEdit* e = c->lineEdit();
    // The combo's line edit is stored like a plain edit, so typing in it takes the same path
    // through textEdited.
    edits_[static_cast<std::size_t>(box)] = e;
    connect(e, &QLineEdit::textEdited, this, [this, box](const QString& t) { textEdited(box, t); });
    connect(e, &QLineEdit::returnPressed, this, [this] {
        timer_.stop();
        run(panel_.runCriteriaSearch());
    });
    connect(c, &QComboBox::textActivated, this,
            [this, box](const QString& item) { chooseItem(box, item); });
    return c;
}

void TCriteriaBar::chooseItem(Box box, const QString& item) {
    timer_.stop();
    if (box == Box::Street)
        Q_EMIT streetChosen(QByteArray::fromStdString(cp1251::fromQString(item)));
    run(panel_.chooseItem(box, cp1251::fromQString(item)));
    showPanelTexts();
}

QComboBox* TCriteriaBar::combo(Box box) const {
    switch (box) {
    case Box::Rubric:
        return rubric_;
    case Box::Street:
        return street_;
    case Box::House:
        return house_;
    default:
        return nullptr;
    }
}

void TCriteriaBar::textEdited(Box box, const QString& text) {
    // The panel answers whether the delayed search should start again.
    bool restart = panel_.setText(box, cp1251::fromQString(text));
    QString shown = cp1251::toQString(panel_.text(box));
    if (shown != text) {
        // The panel dropped characters the box does not take.
        QLineEdit* e = edit(box);
        // The cursor moves back by the number of dropped characters: ten typed with two dropped
        // moves it from 10 to 8.
        int cursor = e->cursorPosition() - static_cast<int>(text.size() - shown.size());
        e->setText(shown);
        e->setCursorPosition(std::max(0, cursor));
    }
    // Listeners get the rubric text as the panel holds it, in CP1251.
    if (box == Box::Rubric) Q_EMIT rubricTextChanged(QByteArray::fromStdString(panel_.text(box)));
    // A street typed out in full gets its houses as if it had been chosen from the list.
    if (int item = street_->findText(text, Qt::MatchFixedString); box == Box::Street && item >= 0)
        Q_EMIT streetChosen(
            QByteArray::fromStdString(cp1251::fromQString(street_->itemText(item))));
    // Restarting the single-shot timer delays the search until typing pauses.
    if (restart) timer_.start();
}

void TCriteriaBar::run(Status status) {
    // searched is emitted even after a failure, so listeners always refresh.
    if (!status) Q_EMIT searchFailed(QString::fromStdString(status.error().message));
    Q_EMIT searched();
}

void TCriteriaBar::setRubricItems(const std::vector<std::string>& items) {
    // The panel gets the items first, then the combo shows them with the typed text kept.
    panel_.setRubricItems(items);
    fillCombo(rubric_, items);
}

void TCriteriaBar::setStreetItems(const std::vector<std::string>& items) {
    panel_.setStreetItems(items);
    fillCombo(street_, items);
}

void TCriteriaBar::setHouseItems(const std::vector<std::string>& items) {
    panel_.setHouseItems(items);
    fillCombo(house_, items);
}

void TCriteriaBar::showPanelTexts() {
    bool wasLocked = panel_.locked();
    // The panel is locked while the boxes are rewritten and then put back as it was.
    panel_.setLocked(true);
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        QString t = cp1251::toQString(panel_.text(static_cast<Box>(i)));
        // Only differing boxes are set, so unchanged ones keep their cursor.
        if (edits_[i]->text() != t) edits_[i]->setText(t);
    }
    {
        // Blocked so setting the check box does not run the toggled handler and search again.
        const QSignalBlocker block(withinList_);
        withinList_->setChecked(panel_.withinList());
    }
    panel_.setLocked(wasLocked);
}

} // namespace kalvor::directoryui
