// SPDX-License-Identifier: MIT
#pragma once
// The background check of a run: 3000 ms after start() (only when automatic checks are on and
// the update window is not showing) the check runs on a worker thread with a copy of the
// window's connection; the main thread polls it every 1000 ms. A package or a page to fetch by
// hand shows the notification button with the balloon "Доступно обновление" for 9000 ms; a
// click on either opens the update window (package) or the web download page (page).
#include "WorkerThread.h"
#include "online/UpdateSession.h"

#include <QObject>
#include <QString>
#include <atomic>

class QTimer;
class QToolButton;

namespace kalvor::onlineui {

class TBalloonHint;
class TfrmUpdate;

class TUpdateNotifier : public QObject {
    Q_OBJECT
public:
    // `button` (hidden until an update is found) sits in the main window; `window` is the
    // update window. Both must outlive the notifier.
    TUpdateNotifier(TfrmUpdate& window, QToolButton& button, online::UpdateEndpoint endpoint,
                    std::filesystem::path updateFolder, QString siteAddress,
                    QObject* parent = nullptr);
    ~TUpdateNotifier() override;

    void start(bool automatic, int firstDelayMs = 3000, int pollMs = 1000);
    online::UpdateOutcome outcome() const { return outcome_; }
    TBalloonHint* balloon() const { return balloon_; }

Q_SIGNALS:
    void checked(int outcome); // the background check ended (0, 1 or 2)

private:
    void tick();
    void openFound();

    TfrmUpdate& window_;
    QToolButton& button_;
    online::UpdateEndpoint endpoint_;
    std::filesystem::path folder_;
    QString site_;
    QTimer* timer_;
    TBalloonHint* balloon_;
    TWorkerThread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    bool waiting_ = false;
    int pollMs_ = 1000;
    online::UpdateOffer offer_; // written by the worker, read after done_
    online::UpdateOutcome outcome_ = online::UpdateOutcome::Nothing;
};

} // namespace kalvor::onlineui
