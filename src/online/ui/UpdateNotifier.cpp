// SPDX-License-Identifier: MIT
#include "UpdateNotifier.h"

#include "BalloonHint.h"
#include "UpdateWindow.h"
#include "platform/ShellOpen.h"

#include <QTimer>
#include <QToolButton>

namespace kalvor::onlineui {

TUpdateNotifier::TUpdateNotifier(TfrmUpdate& window, QToolButton& button,
                                 online::UpdateEndpoint endpoint,
                                 std::filesystem::path updateFolder, QString siteAddress,
                                 QObject* parent)
    : QObject(parent), window_(window), button_(button), endpoint_(std::move(endpoint)),
      folder_(std::move(updateFolder)), site_(std::move(siteAddress)) {
    // A single-shot timer that tick() re-arms for each poll; each timeout drives one step.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TUpdateNotifier::tick);
    balloon_ = new TBalloonHint(button.window());
    balloon_->setObjectName(QStringLiteral("UpdateBalloon"));
    button_.setToolTip(QStringLiteral("Обновить Калвор"));
    button_.hide();
    connect(&button_, &QToolButton::clicked, this, &TUpdateNotifier::openFound);
    connect(balloon_, &TBalloonHint::clicked, this, &TUpdateNotifier::openFound);
}

// Sets the cancel flag so a running check stops, then waits for it before the offer_ and done_ it
// writes are destroyed.
TUpdateNotifier::~TUpdateNotifier() {
    cancel_ = true;
    worker_.join();
}

void TUpdateNotifier::start(bool automatic, int firstDelayMs, int pollMs) {
    if (!automatic) return; // "UPDATE_AUTO" off: no background check in this run
    pollMs_ = pollMs;
    timer_->start(firstDelayMs);
}

// Works in three states. With no check started it starts one; while the worker runs it polls
// again; once done_ is set it joins the worker and reports.
void TUpdateNotifier::tick() {
    if (!waiting_) {
        // Returning without re-arming the timer ends the background check for this run.
        if (window_.isVisible()) return; // the window checks for itself
        online::TUpdateSession session(folder_, endpoint_, window_.connection());
        session.setCancelFlag(&cancel_);
        waiting_ = true;
        // The session is copied into the worker. offer_ is written before done_, so the main
        // thread reads it only after it sees done_.
        worker_.run([this, session]() mutable {
            offer_ = session.backgroundCheck();
            done_ = true;
        });
        timer_->start(pollMs_);
        return;
    }
    if (!done_) {
        timer_->start(pollMs_);
        return;
    }
    worker_.join();
    waiting_ = false;
    outcome_ = offer_.outcome;
    if (outcome_ != online::UpdateOutcome::Nothing) {
        button_.show();
        // The button shows even while the main window is hidden; the balloon shows only while that
        // window is visible.
        if (button_.window()->isVisible())
            balloon_->showAt(&button_, TBalloonHint::Icon::Information,
                             QStringLiteral("Доступно обновление"),
                             QStringLiteral("Чтобы просмотреть более детальную информацию, "
                                            "запустите\rмастер обновления справочника, кликнув "
                                            "мышью по этой кнопке."),
                             9000);
    }
    // Only a package is handed to the window, so its next showing skips its own check; a page
    // outcome only leads to the site in openFound().
    if (outcome_ == online::UpdateOutcome::Package) {
        online::CheckResult known;
        known.available = true;
        known.offer = offer_;
        known.newLabel = offer_.versionStr + " (" + offer_.version + ")";
        known.sizeLabel = offer_.size;
        window_.setKnownUpdate(known);
    }
    // The outcome is sent as its int value, also when nothing was found.
    Q_EMIT checked(static_cast<int>(outcome_));
}

void TUpdateNotifier::openFound() {
    balloon_->hideBalloon();
    button_.hide();
    if (outcome_ == online::UpdateOutcome::Site)
        shellOpen(QUrl(site_, QUrl::StrictMode));
    else if (outcome_ == online::UpdateOutcome::Package)
        window_.open();
}

} // namespace kalvor::onlineui
