// SPDX-License-Identifier: MIT
#include "FeedbackWindow.h"

#include "BalloonHint.h"
#include "platform/Cp1251Qt.h"
#include "platform/ShellOpen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kalvor::onlineui {
namespace {

// These combo boxes take the wheel when they or a child of theirs hold the focus. cmbCity is not
// listed, so the wheel over it scrolls the form even when it is focused.
const char* const kWheelCombos[] = {"cmbStreet",  "cmbHouse",   "cmbRubric1",
                                    "cmbRubric2", "cmbRubric3", "cmbRubric4"};

} // namespace

TfrmFeedback::TfrmFeedback(FeedbackSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("frmFeedback"));
    setWindowTitle(QStringLiteral("Добавление организации"));
    setModal(true);
    // The send completion calls setup_.message without a null check, so a default that shows a
    // message box is put in here.
    if (!setup_.message)
        setup_.message = [](QWidget* w, const QString& text) {
            QMessageBox::information(w, QStringLiteral("Добавление организации"), text);
        };
    // The balloon must exist before buildPanel(). Setting cmbCity's index there emits
    // currentTextChanged, whose handler calls balloon_->hideBalloon().
    balloon_ = new TBalloonHint(this);
    balloon_->setObjectName(QStringLiteral("FeedbackBalloon"));
    sbSender_ = new QScrollArea(this);
    sbSender_->setObjectName(QStringLiteral("sbSender"));
    sbSender_->setWidget(buildPanel());
    sbSender_->setWidgetResizable(true);
    sbSender_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport filter routes wheel events over the panel's empty space to eventFilter(). The
    // panel's controls get the same filter at the end of buildPanel().
    sbSender_->viewport()->installEventFilter(this);

    btnSend_ = new QPushButton(QStringLiteral("Отправить форму"), this);
    btnSend_->setObjectName(QStringLiteral("btnSend"));
    btnMailType_ = new QToolButton(this);
    btnMailType_->setObjectName(QStringLiteral("btnMailType"));
    btnMailType_->setArrowType(Qt::DownArrow);
    btnMailType_->setPopupMode(QToolButton::InstantPopup);
    auto* popup = new QMenu(btnMailType_);
    popup->setObjectName(QStringLiteral("MailPopup"));
    // items and methods are parallel arrays matched by index. The loop below takes exactly three
    // entries from each.
    const std::pair<const char*, QString> items[] = {
        {"btnDirectMail", QStringLiteral("Прямая доставка из программы")},
        {"btnMailto", QStringLiteral("Используя почтовый клиент")},
        {"btnMAPI", QStringLiteral("Используя почтовый клиент (MAPI)")}};
    const online::SendMethod methods[] = {online::SendMethod::Smtp, online::SendMethod::Mailto,
                                          online::SendMethod::MailProgram};
    for (int i = 0; i < 3; ++i) {
        auto* a = popup->addAction(items[i].second);
        a->setObjectName(QString::fromLatin1(items[i].first));
        // Each menu entry sends with its own method. The main "Отправить форму" button uses
        // SendMethod::Cascade.
        connect(a, &QAction::triggered, this, [this, m = methods[i]] { send(m); });
    }
    btnMailType_->setMenu(popup);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(btnSend_, &QPushButton::clicked, this, [this] { send(online::SendMethod::Cascade); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* note = new QLabel(QStringLiteral("* Поля обязательны для заполнения"), this);
    note->setStyleSheet(QStringLiteral("color: grey"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(note);
    bar->addStretch();
    bar->addWidget(btnSend_);
    bar->addWidget(btnMailType_);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sbSender_, 1);
    layout->addLayout(bar);
    // Any scroll hides the balloon, because it stays where it was placed and would no longer point
    // at its field.
    connect(sbSender_->verticalScrollBar(), &QScrollBar::valueChanged, balloon_,
            &TBalloonHint::hideBalloon);
    resize(560, 600);
}

TfrmFeedback::~TfrmFeedback() {
    // Joining here waits for a running send, so that the worker no longer reads setup_ once the
    // dialog is gone.
    worker_.join(); // sends have short time-outs of their own
}

QWidget* TfrmFeedback::buildPanel() {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    int row = 0;
    // Every helper captures `row` by reference, so the order of the calls below sets the order of
    // the grid rows.
    auto section = [&](const QString& title) {
        auto* l = new QLabel(QStringLiteral("<b>%1</b>").arg(title), panel);
        grid->addWidget(l, row++, 0, 1, 4);
    };
    // Editing a text field, combo box or the mmWork memo hides a warning balloon that is showing.
    auto hide = [this] { balloon_->hideBalloon(); };
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        connect(e, &QLineEdit::textChanged, this, hide);
        return e;
    };
    auto combo = [&](const char* name, bool editable, const QStringList& items) {
        auto* c = new QComboBox(panel);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        c->addItems(items);
        // The combo starts with no selection, so an untouched box reads as empty text in form().
        c->setCurrentIndex(-1);
        c->setMaxVisibleItems(20);
        connect(c, &QComboBox::currentTextChanged, this, hide);
        return c;
    };
    auto check = [&](const char* name, const QString& caption, bool on) {
        auto* c = new QCheckBox(caption, panel);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        return c;
    };
    // The caption goes in column 0 and the control spans columns 1 to 3.
    auto line = [&](const QString& label, QWidget* w) {
        grid->addWidget(new QLabel(label, panel), row, 0);
        grid->addWidget(w, row++, 1, 1, 3);
    };

    section(QStringLiteral("Организация"));
    line(QStringLiteral("Название фирмы (*):"), edit("edName"));
    line(QStringLiteral("Форма организации:"), edit("edForm"));
    section(QStringLiteral("Адрес организации"));
    auto* city = combo("cmbCity", false, setup_.cities);
    // indexOf returns -1 when the edition's city is not in the list, and that leaves the box
    // empty.
    city->setCurrentIndex(setup_.cities.indexOf(setup_.city));
    line(QStringLiteral("Город (*):"), city);
    cmbStreet_ = combo("cmbStreet", true, setup_.streets);
    line(QStringLiteral("Улица (*):"), cmbStreet_);
    cmbHouse_ = combo("cmbHouse", true, {});
    line(QStringLiteral("Дом (*):"), cmbHouse_);
    line(QStringLiteral("Офис:"), edit("edOffice"));
    // activated fires only on a user choice, not on programmatic changes. Choosing either a street
    // or a city refreshes the house list.
    connect(cmbStreet_, &QComboBox::activated, this, &TfrmFeedback::streetChosen);
    connect(city, &QComboBox::activated, this, &TfrmFeedback::streetChosen);
    auto* deps = new QLabel(QStringLiteral("Если у Вашей организации есть дополнительные офисы, "
                                           "просим сообщить об этом по тел. ") +
                                setup_.telephone,
                            panel);
    deps->setObjectName(QStringLiteral("lbDepsInfo"));
    deps->setWordWrap(true);
    grid->addWidget(deps, row++, 0, 1, 4);

    section(QStringLiteral("Контакты организации"));
    // Four phone rows are named edPhone1..4, edOwner1..4 and chbFax1..4. form() looks controls up
    // by these object names.
    for (int n = 1; n <= 4; ++n) {
        const QByteArray i = QByteArray::number(n);
        grid->addWidget(new QLabel(QStringLiteral("Телефон (*):"), panel), row, 0);
        grid->addWidget(edit(("edPhone" + i).constData()), row, 1);
        auto* owner = edit(("edOwner" + i).constData());
        owner->setPlaceholderText(QStringLiteral("Принадлежность:"));
        grid->addWidget(owner, row, 2);
        grid->addWidget(check(("chbFax" + i).constData(), QStringLiteral("Факс:"), false), row++,
                        3);
    }
    for (int n = 1; n <= 2; ++n) {
        const QByteArray i = QByteArray::number(n);
        line(QStringLiteral("E-mail:"), edit(("edEMail" + i).constData()));
        line(QStringLiteral("Сайт:"), edit(("edWeb" + i).constData()));
        line(QStringLiteral("ICQ:"), edit(("edIcq" + i).constData()));
    }

    section(QStringLiteral("Дни и время работы"));
    const QString days[] = {QStringLiteral("ПН"), QStringLiteral("ВТ"), QStringLiteral("СР"),
                            QStringLiteral("ЧТ"), QStringLiteral("ПТ"), QStringLiteral("СБ"),
                            QStringLiteral("ВС")};
    // Builds check boxes chbD<from> to chbD<to>, captioned days[d - 1]. The weekday row starts
    // ticked and the weekend row unticked.
    auto dayRow = [&](int from, int to, bool on, const char* time) {
        auto* box = new QHBoxLayout;
        for (int d = from; d <= to; ++d)
            box->addWidget(check(("chbD" + QByteArray::number(d)).constData(), days[d - 1], on));
        box->addWidget(new QLabel(QStringLiteral("Часы работы"), panel));
        box->addWidget(edit(time), 1);
        grid->addLayout(box, row++, 0, 1, 4);
    };
    dayRow(1, 5, true, "edTime1");
    dayRow(6, 7, false, "edTime2");

    section(QStringLiteral("Род деятельности"));
    for (int n = 1; n <= 4; ++n)
        line(n == 1 ? QStringLiteral("Рубрики (*):") : QString(),
             combo(("cmbRubric" + QByteArray::number(n)).constData(), true, setup_.rubrics));
    auto* work = new QPlainTextEdit(panel);
    work->setObjectName(QStringLiteral("mmWork"));
    work->setFixedHeight(70);
    work->setPlaceholderText(QStringLiteral("Если ни одна рубрика не подходит, опишите сферу "
                                            "деятельности организации"));
    connect(work, &QPlainTextEdit::textChanged, this, hide);
    grid->addWidget(work, row++, 0, 1, 4);
    // The long caption wraps in a label of its own; a click on it ticks the box too.
    auto* call = check("chbCall", QString(), false);
    auto* callText = new QLabel(QStringLiteral("Поставьте галочку, если Вас интересует размещение "
                                               "рекламы. Вам обязательно перезвонят наши "
                                               "специалисты из рекламного отдела."),
                                panel);
    callText->setWordWrap(true);
    callText->setBuddy(call);
    // The label sits in a row of its own, so eventFilter() toggles chbCall when a mouse button is
    // released over it.
    callText->installEventFilter(this);
    callText->setObjectName(QStringLiteral("lbCall"));
    auto* callRow = new QHBoxLayout;
    callRow->addWidget(call, 0, Qt::AlignTop);
    callRow->addWidget(callText, 1);
    grid->addLayout(callRow, row++, 0, 1, 4);

    section(QStringLiteral("Контактное лицо"));
    line(QStringLiteral("Ф.И.О.:"), edit("edContact"));
    line(QStringLiteral("Должность:"), edit("edEmploey"));
    line(QStringLiteral("Телефон / прочее:"), edit("edPhone"));
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // This runs last, so every control created above, including each combo box's inner editor, is
    // covered.
    for (auto* w : panel->findChildren<QWidget*>())
        w->installEventFilter(this); // the wheel rule holds over every control of the panel
    return panel;
}

void TfrmFeedback::streetChosen() {
    const int i = cmbStreet_->currentIndex();
    // Houses are refilled only when the edit text equals the item at the current index, that is,
    // when a listed street is chosen. Typed text that matches no item leaves the houses as they
    // are.
    if (i < 0 || cmbStreet_->itemText(i) != cmbStreet_->currentText()) return;
    const QString text = cmbHouse_->currentText();
    cmbHouse_->clear();
    if (setup_.houses) cmbHouse_->addItems(setup_.houses(cmbStreet_->itemText(i)));
    cmbHouse_->setCurrentIndex(-1);
    // The house text typed before the refill is restored. If "12" was typed and a new street is
    // chosen, the list is replaced and "12" stays.
    cmbHouse_->setEditText(text);
}

online::TFeedbackForm TfrmFeedback::form() const {
    online::TFeedbackForm f;
    for (const auto& name : online::TFeedbackForm::textFields()) {
        // A field with no control of that name, or of another type, is stored as empty text.
        auto* w = findChild<QWidget*>(QString::fromStdString(name));
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) text = c->currentText();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) text = m->toPlainText();
        f.setText(name, text.toStdString());
    }
    for (const auto& name : online::TFeedbackForm::checkBoxes())
        if (auto* c = findChild<QCheckBox*>(QString::fromStdString(name)))
            f.setChecked(name, c->isChecked());
    return f;
}

void TfrmFeedback::failAt(const online::FieldCheck& check) {
    auto* field = findChild<QWidget*>(QString::fromStdString(check.field));
    if (!field) return;
    // Scrolling first matters: ensureWidgetVisible() moves the scroll bar, whose valueChanged
    // hides the balloon. So showAt() must come after it, and place() then sees the field's
    // scrolled position.
    sbSender_->ensureWidgetVisible(field);
    field->setFocus();
    balloon_->showAt(field, TBalloonHint::Icon::Warning, QStringLiteral("Обязательное поле"),
                     u8(check.message), 5000);
}

void TfrmFeedback::setSendingEnabled(bool on) {
    btnSend_->setEnabled(on);
    btnMailType_->setEnabled(on);
}

void TfrmFeedback::send(online::SendMethod method) {
    if (sending_) return; // one send at a time
    // The form is read and checked on the GUI thread. Only the built body string goes to the
    // worker.
    const auto f = form();
    const auto check = online::CheckRequiredFields(f);
    if (!check.passed) {
        failAt(check);
        return;
    }
    const std::string body = online::BuildMessageBody(f, setup_.body);
    setSendingEnabled(false);
    sending_ = true;
    // On the worker thread the job reads setup_.addresses and setup_.senders, never the widgets.
    worker_.run([this, method, body] {
        auto outcome = online::sendFeedback(method, body, setup_.addresses, setup_.senders);
        // The result is posted back to the GUI thread, with this dialog as context. There the
        // buttons come back, a returned link is opened, a message is shown and sendFinished is
        // emitted.
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                // sending_ is cleared here rather than when the thread ends, so the next send is
                // accepted as soon as the result has been shown.
                sending_ = false;
                setSendingEnabled(true);
                if (!outcome.linkToOpen.empty())
                    shellOpen(QUrl::fromEncoded(QByteArray::fromStdString(outcome.linkToOpen),
                                                QUrl::StrictMode));
                if (!outcome.message.empty()) setup_.message(this, u8(outcome.message));
                Q_EMIT sendFinished();
            },
            Qt::QueuedConnection);
    });
}

// The wheel scrolls the form by 30 pixels a notch unless one of the list boxes has the focus:
// then that box takes it.
bool TfrmFeedback::eventFilter(QObject* watched, QEvent* event) {
    // Consumes the release over lbCall and toggles chbCall.
    if (event->type() == QEvent::MouseButtonRelease &&
        watched->objectName() == QStringLiteral("lbCall")) {
        auto* call = findChild<QCheckBox*>(QStringLiteral("chbCall"));
        call->setChecked(!call->isChecked());
        return true;
    }
    if (event->type() != QEvent::Wheel) return QDialog::eventFilter(watched, event);
    QWidget* focus = focusWidget();
    for (const char* name : kWheelCombos) {
        auto* combo = findChild<QComboBox*>(QString::fromLatin1(name));
        // If the focused widget is one of the listed combos or inside one, the wheel belongs to
        // that combo. Over the combo itself the event passes through, and elsewhere it is
        // forwarded to the combo.
        if (combo && focus && (focus == combo || combo->isAncestorOf(focus))) {
            if (watched == combo || combo->isAncestorOf(qobject_cast<QWidget*>(watched)))
                return false;
            QCoreApplication::sendEvent(combo, event);
            return true;
        }
    }
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = wheel->angleDelta().y();
    if (delta != 0) {
        auto* bar = sbSender_->verticalScrollBar();
        // Only the sign of the delta is used: any event with a nonzero delta scrolls 30 pixels,
        // down when delta is negative. angleDelta -240 also gives 30.
        bar->setValue(bar->value() + (delta < 0 ? 30 : -30));
    }
    // The balloon is hidden for every wheel event that reaches this point, even one with zero
    // delta.
    balloon_->hideBalloon();
    return true;
}

} // namespace kalvor::onlineui
