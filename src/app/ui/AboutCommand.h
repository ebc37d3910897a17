// SPDX-License-Identifier: MIT
#pragma once
// TAboutCommand: the main window's "О программе" command. Each use creates an about box
// (TfrmAbout) filled from the edition and the directory, shows it modally over the window and
// destroys it when it closes.
#include "app/Globals.h"

#include <QObject>

#include <functional>

class QAction;
class QWidget;

namespace kalvor {

class TfrmAbout;
namespace directory {
class TDataBase;
}

class TAboutCommand : public QObject {
    Q_OBJECT
public:
    // `window` owns the command; `globals` must outlive it.
    TAboutCommand(QWidget& window, const Globals& globals);

    QAction* action() const { return action_; }
    // The directory whose counts the box shows (null: zeros); it must outlive the command.
    void setDirectory(directory::TDataBase* db) { db_ = db; }
    // Runs the command.
    void show();

    // Shows the box modally (exec unless replaced).
    std::function<void(TfrmAbout& box)> ShowModal;

private:
    QWidget& window_;
    const Globals& g_;
    QAction* action_;
    directory::TDataBase* db_ = nullptr;
};

} // namespace kalvor
