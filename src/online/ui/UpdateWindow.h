// SPDX-License-Identifier: MIT
#pragma once
// TfrmUpdate, "Система обновления": the foreground check, the download and verification of a
// package and its hand-over to the desktop, the connection settings and the quality
// programme. Transfers run on a worker thread; the window stays responsive and its history
// list, file label and progress strip follow them. Closing the window aborts a transfer and
// keeps nothing partial.
#include "WorkerThread.h"
#include "app/MainSettings.h"
#include "online/Connection.h"
#include "online/UpdateSession.h"

#include <QDialog>
#include <filesystem>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace kalvor {
class UserValues;
}

namespace kalvor::onlineui {

struct UpdateWindowSetup {
    online::UpdateEndpoint endpoint;
    std::filesystem::path updateFolder;  // settings folder + "Update"
    std::filesystem::path programFolder; // Friends.rtf, Friends_Privacy.rtf
    QString currentLabel;                // lbCurrent
    QString siteAddress;                 // the edition's web download page
    online::TransferLimits limits;
};

class TfrmUpdate : public QDialog {
    Q_OBJECT
public:
    // `settings` is read now and kept up to date with the controls; `values` holds the
    // quality programme's "Feedback" value. Both must outlive the window.
    TfrmUpdate(UpdateWindowSetup setup, MainSettings& settings, UserValues& values,
               QWidget* parent = nullptr);
    ~TfrmUpdate() override;

    // The connection the controls describe (the background check copies it).
    online::Connection connection() const;
    // The background check found a package: fill the labels and skip the next check.
    void setKnownUpdate(const online::CheckResult& result);
    bool updateKnown() const { return known_.has_value(); }
    bool busy() const { return worker_.busy(); }

Q_SIGNALS:
    void installStarted(); // the desktop took the package: the program should end
    void jobFinished();    // a check or install ended (for tests and the busy cursor)

public Q_SLOTS:
    // "Закрыть": aborts a transfer and forgets the offer, so the next showing checks again.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildUpdatePage();
    QWidget* buildSettingsPage();
    QWidget* buildFriendsPage();
    void applySettings();
    void storeSettings();
    void applyProxyChoice();
    void addHistory(int kind, const QString& text);
    online::TUpdateSession makeSession();
    void runCheck();
    void runInstall();
    void showResult(const online::CheckResult& r);

    UpdateWindowSetup setup_;
    MainSettings& settings_;
    UserValues& values_;
    std::optional<online::CheckResult> known_;
    std::atomic<bool> cancel_{false};
    TWorkerThread worker_;

    QTabWidget* tabs_ = nullptr;
    QTreeWidget* history_ = nullptr;
    QLabel* lbCurrent_ = nullptr;
    QLabel* lbNew_ = nullptr;
    QLabel* lbSize_ = nullptr;
    QLabel* lbFile_ = nullptr;
    QProgressBar* pbInternet_ = nullptr;
    QPushButton* btnUpdate_ = nullptr;
    QRadioButton* rbUseDirect_ = nullptr;
    QRadioButton* rbUseDefault_ = nullptr;
    QRadioButton* rbUseProxy_ = nullptr;
    QLineEdit* edHost_ = nullptr;
    QLineEdit* edPort_ = nullptr;
    QCheckBox* chbProxyAuth_ = nullptr;
    QLineEdit* edProxyLogin_ = nullptr;
    QLineEdit* edProxyPassword_ = nullptr;
    QCheckBox* chbAutoUpdate_ = nullptr;
};

} // namespace kalvor::onlineui
