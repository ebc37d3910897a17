// SPDX-License-Identifier: MIT
#include "UpdateWindow.h"

#include "platform/Cp1251Qt.h"
#include "platform/ShellOpen.h"
#include "platform/UserValues.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvor::onlineui {
namespace {

// Wraps the escaped text in a link to "#". The callers act on linkActivated whatever the target,
// so the target is never opened.
QLabel* link(const QString& text, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

// Put back into lbFile_ at each new showing, and shown before any transfer.
const QString kFileUnknown = QStringLiteral("Загрузка файла: < неизвестно >");

} // namespace

// The pages are built before applySettings(), which needs every settings control. btnUpdate_ stays
// disabled until a check or the background check finds an update.
TfrmUpdate::TfrmUpdate(UpdateWindowSetup setup, MainSettings& settings, UserValues& values,
                       QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), settings_(settings), values_(values) {
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Система обновления"));
    setModal(true);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildUpdatePage(), QStringLiteral("Обновление"));
    tabs_->addTab(buildSettingsPage(), QStringLiteral("Настройки"));
    tabs_->addTab(buildFriendsPage(), QStringLiteral("Друзья"));
    btnUpdate_ = new QPushButton(QStringLiteral("Обновить"), this);
    btnUpdate_->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate_->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(btnUpdate_, &QPushButton::clicked, this, &TfrmUpdate::runInstall);
    connect(close, &QPushButton::clicked, this, &TfrmUpdate::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnUpdate_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    applySettings();
    resize(460, 420);
}

// Sets the cancel flag and waits for the worker, whose queued calls and events capture this
// window.
TfrmUpdate::~TfrmUpdate() {
    cancel_ = true;
    worker_.join();
}

QWidget* TfrmUpdate::buildUpdatePage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout;
    lbCurrent_ = new QLabel(setup_.currentLabel, page);
    lbCurrent_->setObjectName(QStringLiteral("lbCurrent"));
    lbNew_ = new QLabel(QStringLiteral("< неизвестно >"), page);
    lbNew_->setObjectName(QStringLiteral("lbNew"));
    lbSize_ = new QLabel(QStringLiteral("< неизвестно >"), page);
    lbSize_->setObjectName(QStringLiteral("lbSize"));
    form->addRow(QStringLiteral("Установленный выпуск:"), lbCurrent_);
    form->addRow(QStringLiteral("Новый выпуск:"), lbNew_);
    form->addRow(QStringLiteral("Размер обновления:"), lbSize_);
    history_ = new QTreeWidget(page);
    history_->setObjectName(QStringLiteral("HistoryList"));
    history_->setColumnCount(3);
    history_->setHeaderLabels({QString(), QStringLiteral("Время"), QStringLiteral("Событие")});
    history_->setHeaderHidden(true);
    history_->setRootIsDecorated(false);
    history_->setColumnWidth(0, 24);
    history_->setColumnWidth(1, 70);
    history_->setColumnWidth(2, 310);
    lbFile_ = new QLabel(kFileUnknown, page);
    lbFile_->setObjectName(QStringLiteral("lbFile"));
    pbInternet_ = new QProgressBar(page);
    pbInternet_->setObjectName(QStringLiteral("pbInternet"));
    // A range of 0 to 1 at value 0 shows an empty, idle strip. A transfer switches it to 0 to 0,
    // Qt's busy indicator, and back.
    pbInternet_->setRange(0, 1);
    pbInternet_->setValue(0);
    auto* site = link(QStringLiteral("Возникли проблемы с обновлением? Скачайте последнюю версию с "
                                     "нашего сайта."),
                      page);
    site->setObjectName(QStringLiteral("lbSite"));
    site->setWordWrap(true);
    // Opens the edition's download page, with the address parsed in strict mode.
    connect(site, &QLabel::linkActivated, this,
            [this] { shellOpen(QUrl(setup_.siteAddress, QUrl::StrictMode)); });
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(history_, 1);
    layout->addWidget(lbFile_);
    layout->addWidget(pbInternet_);
    layout->addWidget(site);
    return page;
}

QWidget* TfrmUpdate::buildSettingsPage() {
    auto* page = new QWidget(this);
    // Gives a control its object name for lookup and returns it.
    auto named = [page](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    rbUseDirect_ = new QRadioButton(QStringLiteral("Использовать прямое подключение"), page);
    rbUseDefault_ = new QRadioButton(
        QStringLiteral("Использовать параметры прокси из свойств обозревателя"), page);
    rbUseProxy_ = new QRadioButton(QStringLiteral("Использовать следующий прокси-сервер:"), page);
    named(rbUseDirect_, "rbUseDirect");
    named(rbUseDefault_, "rbUseDefault");
    named(rbUseProxy_, "rbUseProxy");
    // One group makes the three choices exclusive.
    auto* group = new QButtonGroup(page);
    for (auto* rb : {rbUseDirect_, rbUseDefault_, rbUseProxy_})
        group->addButton(rb);
    edHost_ = new QLineEdit(page);
    edPort_ = new QLineEdit(page);
    chbProxyAuth_ = new QCheckBox(QStringLiteral("Мой прокси-сервер требует авторизацию"), page);
    edProxyLogin_ = new QLineEdit(page);
    edProxyPassword_ = new QLineEdit(page);
    edProxyPassword_->setEchoMode(QLineEdit::Password);
    named(edHost_, "edHost");
    named(edPort_, "edPort");
    named(chbProxyAuth_, "chbProxyAuth");
    named(edProxyLogin_, "edProxyLogin");
    named(edProxyPassword_, "edProxyPassword");
    chbAutoUpdate_ =
        new QCheckBox(QStringLiteral("Проверять наличие обновлений при запуске"), page);
    named(chbAutoUpdate_, "chbAutoUpdate");

    auto* proxy = new QFormLayout;
    proxy->addRow(QStringLiteral("Сервер:"), edHost_);
    proxy->addRow(QStringLiteral("Порт:"), edPort_);
    proxy->addRow(chbProxyAuth_);
    proxy->addRow(QStringLiteral("Имя пользователя:"), edProxyLogin_);
    proxy->addRow(QStringLiteral("Пароль:"), edProxyPassword_);
    proxy->setContentsMargins(24, 0, 0, 0);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(rbUseDirect_);
    layout->addWidget(rbUseDefault_);
    layout->addWidget(rbUseProxy_);
    layout->addLayout(proxy);
    layout->addSpacing(12);
    layout->addWidget(chbAutoUpdate_);
    layout->addStretch();

    // toggled fires both for the button losing the check and for the one gaining it. Only the
    // gaining one reacts, so each switch stores once.
    for (auto* rb : {rbUseDirect_, rbUseDefault_, rbUseProxy_})
        connect(rb, &QRadioButton::toggled, this, [this, rb](bool on) {
            if (!on) return;
            applyProxyChoice();
            // Choosing the named proxy puts the cursor in its host field.
            if (rb == rbUseProxy_) edHost_->setFocus();
            storeSettings();
        });
    connect(chbProxyAuth_, &QCheckBox::toggled, this, [this](bool on) {
        applyProxyChoice();
        if (on) edProxyLogin_->setFocus();
        storeSettings();
    });
    // Every edit is stored into settings_ at once; there is no separate save step.
    for (auto* ed : {edHost_, edPort_, edProxyLogin_, edProxyPassword_})
        connect(ed, &QLineEdit::textChanged, this, &TfrmUpdate::storeSettings);
    connect(chbAutoUpdate_, &QCheckBox::toggled, this, &TfrmUpdate::storeSettings);
    return page;
}

QWidget* TfrmUpdate::buildFriendsPage() {
    auto* page = new QWidget(this);
    auto* yes = new QRadioButton(
        QStringLiteral("Да, я хочу анонимно участвовать в программе улучшения качества ПО."), page);
    auto* no = new QRadioButton(QStringLiteral("Нет, я не хочу участвовать."), page);
    yes->setObjectName(QStringLiteral("rbFriendsYes"));
    no->setObjectName(QStringLiteral("rbFriendsNo"));
    (values_.readInt("Feedback").value_or(0) == 1 ? yes : no)->setChecked(true);
    // Only yes is connected. The two buttons are exclusive, so choosing no unchecks yes and writes
    // 0.
    connect(yes, &QRadioButton::toggled, this,
            [this](bool on) { values_.writeInt("Feedback", on ? 1 : 0); });
    auto* programme = link(QStringLiteral("Программа по улучшению качества ПО"), page);
    auto* privacy = link(QStringLiteral("Заявление о защите конфиденциальности"), page);
    programme->setObjectName(QStringLiteral("lbFriends"));
    privacy->setObjectName(QStringLiteral("lbFriendsPrivacy"));
    // Returns one handler per file name. The name is a string literal, so the captured pointer
    // stays valid, and each handler opens programFolder/name on the desktop.
    auto openFile = [this](const char* name) {
        return [this, name] {
            shellOpen(QUrl::fromLocalFile(
                QString::fromStdString((setup_.programFolder / name).string())));
        };
    };
    connect(programme, &QLabel::linkActivated, this, openFile("Friends.rtf"));
    connect(privacy, &QLabel::linkActivated, this, openFile("Friends_Privacy.rtf"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(yes);
    layout->addWidget(no);
    layout->addSpacing(12);
    layout->addWidget(programme);
    layout->addWidget(privacy);
    layout->addStretch();
    return page;
}

void TfrmUpdate::applySettings() {
    const MainSettings s = settings_; // the handlers below write back as they fire
    edHost_->setText(cp1251::toQString(s.proxyHost));
    edPort_->setText(cp1251::toQString(s.proxyPort));
    edProxyLogin_->setText(cp1251::toQString(s.proxyLogin));
    edProxyPassword_->setText(cp1251::toQString(s.proxyPassword));
    chbProxyAuth_->setChecked(s.proxyAuth);
    chbAutoUpdate_->setChecked(s.updateAuto);
    // A value outside 1 to 3 leaves every radio button unchecked, and connection() then reports
    // the system proxy.
    if (s.updateProxy == 1) rbUseDirect_->setChecked(true);
    if (s.updateProxy == 2) rbUseDefault_->setChecked(true);
    if (s.updateProxy == 3) rbUseProxy_->setChecked(true);
    // Needed when no radio button was checked above, since then no toggled handler ran to set the
    // fields' enabled state.
    applyProxyChoice();
    // Restores the snapshot over what the handlers stored part-way through. For example, filling
    // edHost_ makes storeSettings() copy the port field while it is still empty, overwriting the
    // stored port.
    settings_ = s;
}

// Reads every control back into settings_, storing the texts in cp1251. If no radio button is
// checked, updateProxy keeps its old value.
void TfrmUpdate::storeSettings() {
    if (rbUseDirect_->isChecked()) settings_.updateProxy = 1;
    if (rbUseDefault_->isChecked()) settings_.updateProxy = 2;
    if (rbUseProxy_->isChecked()) settings_.updateProxy = 3;
    settings_.proxyHost = cp1251::fromQString(edHost_->text());
    settings_.proxyPort = cp1251::fromQString(edPort_->text());
    settings_.proxyAuth = chbProxyAuth_->isChecked();
    settings_.proxyLogin = cp1251::fromQString(edProxyLogin_->text());
    settings_.proxyPassword = cp1251::fromQString(edProxyPassword_->text());
    settings_.updateAuto = chbAutoUpdate_->isChecked();
}

// The named proxy's fields are open only while it is chosen; its login only while asked for.
void TfrmUpdate::applyProxyChoice() {
    const bool named = rbUseProxy_->isChecked();
    edHost_->setEnabled(named);
    edPort_->setEnabled(named);
    chbProxyAuth_->setEnabled(named);
    // For example, choosing the named proxy without the check box leaves host and port open and
    // login and password closed.
    edProxyLogin_->setEnabled(named && chbProxyAuth_->isChecked());
    edProxyPassword_->setEnabled(named && chbProxyAuth_->isChecked());
}

// Any choice other than direct or named, including no choice at all, falls back to the system
// proxy. Host and port are trimmed, while login and password are kept as typed; all four are
// converted with toStdString().
online::Connection TfrmUpdate::connection() const {
    online::Connection c;
    c.mode = rbUseDirect_->isChecked()  ? online::ProxyMode::Direct
             : rbUseProxy_->isChecked() ? online::ProxyMode::Named
                                        : online::ProxyMode::System;
    c.host = edHost_->text().trimmed().toStdString();
    c.port = edPort_->text().trimmed().toStdString();
    c.auth = chbProxyAuth_->isChecked();
    c.login = edProxyLogin_->text().toStdString();
    c.password = edProxyPassword_->text().toStdString();
    return c;
}

// Only Failure gets the critical icon; any other kind shows the information icon. The full text
// also goes into the tooltip, and the list scrolls to the new line.
void TfrmUpdate::addHistory(int kind, const QString& text) {
    auto* item = new QTreeWidgetItem(history_);
    item->setIcon(0, style()->standardIcon(kind == online::HistoryLine::Failure
                                               ? QStyle::SP_MessageBoxCritical
                                               : QStyle::SP_MessageBoxInformation));
    item->setText(1, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    item->setText(2, text);
    item->setToolTip(2, text);
    history_->scrollToItem(item);
}

// Built from the controls as they are now, so a proxy change takes effect at the next check or
// install. The session shares cancel_ with the window.
online::TUpdateSession TfrmUpdate::makeSession() {
    online::TUpdateSession session(setup_.updateFolder, setup_.endpoint, connection(),
                                   setup_.limits);
    session.setCancelFlag(&cancel_);
    // The worker's events are posted to the window's thread.
    online::UpdateEvents events;
    // The line is captured by value, so the queued call does not depend on the worker's reference.
    events.history = [this](const online::HistoryLine& line) {
        QMetaObject::invokeMethod(
            this, [this, line] { addHistory(line.kind, u8(line.text)); }, Qt::QueuedConnection);
    };
    events.transfer = [this](bool running) {
        QMetaObject::invokeMethod(
            this,
            [this, running] {
                lbFile_->setText(running ? QStringLiteral("Загрузка файла: < выполняется >. "
                                                          "Дождитесь завершения операции.")
                                         : QStringLiteral("Загрузка файла: < завершена >"));
                // A range of 0 to 0 is Qt's busy indicator during a transfer; at the end the strip
                // is set full at 1 of 1.
                pbInternet_->setRange(0, running ? 0 : 1);
                pbInternet_->setValue(running ? 0 : 1);
            },
            Qt::QueuedConnection);
    };
    events.progress = [this](std::int64_t done, std::int64_t total) {
        QMetaObject::invokeMethod(
            this,
            [this, done, total] {
                if (total <= 0) return; // the strip keeps running while the length is unknown
                pbInternet_->setRange(0, 1000);
                // Scales to tenths of a percent: 3 MB of 12 MB gives 250 out of 1000. The product
                // is formed in 64 bits before the division.
                pbInternet_->setValue(static_cast<int>(done * 1000 / total));
            },
            Qt::QueuedConnection);
    };
    session.setEvents(std::move(events));
    return session;
}

// Each new showing waits for any earlier job, clears the cancel flag and the file label, then
// either offers a known update at once or clears the history and checks.
void TfrmUpdate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return; // restored from the task bar: not a new showing
    worker_.join();                   // a transfer aborted by the last closing ends first
    cancel_ = false;
    btnUpdate_->setEnabled(false);
    lbFile_->setText(kFileUnknown);
    // With an offer already known, such as one from the background check, no check runs and the
    // history is kept.
    if (known_) {
        btnUpdate_->setEnabled(true);
        return;
    }
    history_->clear();
    runCheck();
}

void TfrmUpdate::runCheck() {
    // The session lives in a shared_ptr held by the worker's closure, so it survives until the job
    // ends.
    auto session = std::make_shared<online::TUpdateSession>(makeSession());
    worker_.run([this, session] {
        auto result = session->foregroundCheck();
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                // After a close the result is dropped, but jobFinished still fires.
                if (!cancel_) showResult(result);
                Q_EMIT jobFinished();
            },
            Qt::QueuedConnection);
    });
}

// A failed check keeps the labels as they were. known_ follows availability, and the update button
// follows it too.
void TfrmUpdate::showResult(const online::CheckResult& r) {
    if (!r.failed) {
        lbNew_->setText(u8(r.newLabel));
        lbSize_->setText(u8(r.sizeLabel));
    }
    if (r.available)
        known_ = r;
    else
        known_.reset();
    btnUpdate_->setEnabled(r.available);
}

void TfrmUpdate::setKnownUpdate(const online::CheckResult& result) {
    showResult(result);
}

// Waits for any earlier job, clears the cancel flag and disables the button, so a second click
// cannot start another install while this one runs.
void TfrmUpdate::runInstall() {
    worker_.join();
    cancel_ = false;
    btnUpdate_->setEnabled(false);
    auto session = std::make_shared<online::TUpdateSession>(makeSession());
    auto known = known_;
    known_.reset(); // an install forgets the offer: the next one checks again
    worker_.run([this, session, known] {
        auto result = session->install(known ? &*known : nullptr);
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                Q_EMIT jobFinished();
                // jobFinished fires for every outcome; a failed or cancelled install adds nothing
                // more here.
                if (!result.ok || cancel_) return;
                addHistory(online::HistoryLine::Information,
                           QStringLiteral("Запуск обновления..."));
                const QString file = QString::fromStdString(result.file.string());
                // When the desktop opens the package, the window closes with accept() before
                // installStarted is sent. Otherwise it stays open, with the package path in the
                // history and the update button off.
                if (shellOpen(QUrl::fromLocalFile(file))) {
                    accept();
                    Q_EMIT installStarted();
                } else {
                    addHistory(online::HistoryLine::Failure,
                               QStringLiteral("Не удалось открыть пакет обновления. Установите "
                                              "его вручную: %1")
                                   .arg(file));
                }
            },
            Qt::QueuedConnection);
    });
}

// Does not wait for the worker; the next showing or the destructor joins it.
void TfrmUpdate::reject() {
    cancel_ = true; // a transfer in progress ends and keeps nothing
    known_.reset();
    QDialog::reject();
}

} // namespace kalvor::onlineui
