// SPDX-License-Identifier: MIT
#pragma once
// The main window's online commands in one place: "Обновить Калвор" with the update window
// and its background check (notification button and balloon), "Добавить фирму в справочник"
// with the organisation form, and the four mail shortcuts. The main window creates one after
// loading its settings, adds the actions where it shows commands, and starts the check.
#include "app/Globals.h"
#include "app/MainSettings.h"
#include "online/Connection.h"

#include <QObject>
#include <QStringList>
#include <memory>

class QAction;
class QMainWindow;
class QToolButton;

namespace kalvor {
class UserValues;
namespace gazetteer {
class TGazetteer;
}
} // namespace kalvor

namespace kalvor::onlineui {

class TfrmUpdate;
class TUpdateNotifier;

class TOnlineCommands : public QObject {
    Q_OBJECT
public:
    // `settings` are the main window's (the update window keeps them current); `gazetteer`
    // gives the form's streets and houses. All must outlive this object.
    TOnlineCommands(QMainWindow& main, Globals& globals, MainSettings& settings,
                    const gazetteer::TGazetteer& gazetteer, QObject* parent = nullptr);
    ~TOnlineCommands() override;

    // Starts the background check when "UPDATE_AUTO" is on.
    void startBackgroundCheck();

    QAction* updateAction() const { return update_; }            // "Обновить Калвор"
    QAction* addFirmAction() const { return addFirm_; }          // mFBAdd
    const QList<QAction*>& mailActions() const { return mail_; } // mFBMap … mFBIdeas
    QToolButton* notifyButton() const { return notify_; }        // btnUpdNotify
    TfrmUpdate* updateWindow() const { return window_; }
    TUpdateNotifier* notifier() const { return notifier_; }
    void showFeedbackForm();

private:
    QMainWindow& main_;
    Globals& g_;
    MainSettings& settings_;
    const gazetteer::TGazetteer& gazetteer_;
    std::unique_ptr<UserValues> values_;
    TfrmUpdate* window_ = nullptr;
    TUpdateNotifier* notifier_ = nullptr;
    QToolButton* notify_ = nullptr;
    QAction* update_ = nullptr;
    QAction* addFirm_ = nullptr;
    QList<QAction*> mail_;
};

} // namespace kalvor::onlineui
