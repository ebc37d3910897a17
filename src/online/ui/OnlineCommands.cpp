// SPDX-License-Identifier: MIT
#include "OnlineCommands.h"

#include "FeedbackWindow.h"
#include "UpdateNotifier.h"
#include "UpdateWindow.h"
#include "directory/rubrics/RubricList.h"
#include "gazetteer/Gazetteer.h"
#include "online/DesktopMail.h"
#include "online/MailLinks.h"
#include "online/SmtpSender.h"
#include "platform/Cp1251Qt.h"
#include "platform/FileLookup.h"
#include "platform/ShellOpen.h"
#include "platform/UserValues.h"

#include <QAction>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolButton>

namespace kalvor::onlineui {
namespace {

// Decodes each CP1251 string, keeping the order.
QStringList toQStrings(const std::vector<std::string>& cp1251) {
    QStringList out;
    for (const auto& s : cp1251)
        out << cp1251::toQString(s);
    return out;
}

} // namespace

TOnlineCommands::TOnlineCommands(QMainWindow& main, Globals& globals, MainSettings& settings,
                                 const gazetteer::TGazetteer& gazetteer, QObject* parent)
    : QObject(parent), main_(main), g_(globals), settings_(settings), gazetteer_(gazetteer),
      values_(std::make_unique<IniUserValues>(
          IniUserValues::defaultFile(std::string(globals.edition->registrySubkey)))) {
    const EditionInfo& e = *g_.edition;
    UpdateWindowSetup setup;
    // The endpoint holds the update information address, the current version and the public key
    // used by the update code.
    setup.endpoint = {std::string(e.updateInfoAddress), std::string(e.version),
                      std::string(e.updatePublicKey)};
    setup.updateFolder = g_.folders.settingsFile("Update");
    setup.programFolder = g_.folders.program;
    setup.currentLabel =
        u8(online::currentEditionLabel(e.editionNumber, e.editionMonth, e.version));
    setup.siteAddress = u8(e.secondWebAddress);
    window_ = new TfrmUpdate(setup, settings, *values_, &main);
    // Queued, so the main window closes from the event loop after the installStarted emission has
    // returned.
    connect(window_, &TfrmUpdate::installStarted, &main, &QMainWindow::close, Qt::QueuedConnection);

    notify_ = new QToolButton(&main);
    notify_->setObjectName(QStringLiteral("btnUpdNotify"));
    notify_->setText(QStringLiteral("Обновить Калвор"));
    notify_->setAutoRaise(true);
    // As a permanent widget the button sits at the right of the status bar and is not covered by
    // temporary messages.
    main.statusBar()->addPermanentWidget(notify_);
    notifier_ = new TUpdateNotifier(*window_, *notify_, setup.endpoint, setup.updateFolder,
                                    setup.siteAddress, this);

    update_ = new QAction(QStringLiteral("Обновить Калвор"), this);
    update_->setObjectName(QStringLiteral("mUpdate"));
    // QDialog::open shows the window modally without running a nested event loop.
    connect(update_, &QAction::triggered, window_, &QDialog::open);
    addFirm_ = new QAction(QStringLiteral("Добавить фирму в справочник"), this);
    addFirm_->setObjectName(QStringLiteral("mFBAdd"));
    connect(addFirm_, &QAction::triggered, this, &TOnlineCommands::showFeedbackForm);
    const struct {
        const char* name;
        const char* caption;
        online::FeedbackShortcut which;
    } shortcuts[] = {
        {"mFBMap", "Сообщить об ошибке на карте", online::FeedbackShortcut::Map},
        {"mFBOrg", "Сообщить об ошибке в справочнике", online::FeedbackShortcut::Organisation},
        {"mFBSoft", "Сообщить об ошибке в программе", online::FeedbackShortcut::Program},
        {"mFBIdeas", "Предложения и пожелания", online::FeedbackShortcut::Ideas},
    };
    for (const auto& s : shortcuts) {
        auto* a = new QAction(QString::fromUtf8(s.caption), this);
        a->setObjectName(QString::fromLatin1(s.name));
        // The link is computed once per shortcut and captured by value in the slot.
        const std::string link = online::feedbackShortcutLink(s.which, e);
        connect(a, &QAction::triggered, this, [link] {
            // The link is parsed as already encoded text, in strict mode.
            shellOpen(QUrl::fromEncoded(QByteArray::fromStdString(link), QUrl::StrictMode));
        });
        mail_ << a;
    }
}

TOnlineCommands::~TOnlineCommands() = default;

// Passes the auto-update setting; the notifier decides whether to check.
void TOnlineCommands::startBackgroundCheck() {
    notifier_->start(settings_.updateAuto);
}

void TOnlineCommands::showFeedbackForm() {
    const EditionInfo& e = *g_.edition;
    FeedbackSetup s;
    s.telephone = u8(e.telephone);
    s.cities = {u8(e.cityName)};
    s.city = u8(e.cityName);
    s.streets = toQStrings(gazetteer_.streetList());
    // Every line of the rubric list is a rubric: all of them are offered.
    if (auto names = rubrics::readRubricList(resolveNoCase(g_.folders.database, "Rubrics.klst")))
        s.rubrics = toQStrings(*names);
    // The house lookup keeps a pointer to the gazetteer, so the gazetteer must outlive the form.
    const gazetteer::TGazetteer* gz = &gazetteer_;
    s.houses = [gz](const QString& street) {
        gazetteer::StringList houses;
        // Street names are converted back to CP1251 for the gazetteer, and the houses are decoded
        // on the way out.
        gz->houses().housesOf(cp1251::fromQString(street), houses);
        return toQStrings(houses);
    };
    s.body = {std::string(e.cityName), std::string(e.editionMonth), std::string(e.version),
              g_.uniqueId};
    s.addresses = {std::string(e.mailInformation), std::string(e.mailSales2),
                   std::string(e.mailSales)};
    s.senders.smtp = [](const online::MailMessage& m) {
        online::SmtpOptions options;
        options.overall = 30;
        return online::sendSmtp(m, options);
    };
    s.senders.mailProgram = [](const std::string& to, const std::string& subject,
                               const std::string& body) {
        return online::sendWithMailProgram(to, subject, body);
    };
    // The form is parented to the main window, deletes itself when closed, and open() returns at
    // once.
    auto* form = new TfrmFeedback(std::move(s), &main_);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->open();
}

} // namespace kalvor::onlineui
