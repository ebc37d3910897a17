// SPDX-License-Identifier: MIT
#pragma once
// The help and article tabs of the main window's MainPages: opening a tab (OpenPageTab) with
// its TframeHTML, the bold caption of a tab opened in the background and the SoftHint that
// announces it, loading a tab's page when it is first shown, closing tabs, and the help
// command ("Справочная информация", F1; hidden when the edition has no help).
//
// The window creates one object, hands it MainPages, adds helpAction() to its bars and sends
// card article links to openArticle(). The picture setting is read when the object is created
// and put back at the end of the run when the object is destroyed.
#include "online/HelpContents.h"
#include "online/InlineImages.h"
#include "online/ui/HtmlFrame.h"
#include "platform/UserValues.h"

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;

namespace kalvor::onlineui {

class TMainPages;
class TSoftHint;

struct HelpPagesSetup {
    std::filesystem::path programFolder; // kalvor.chm
    std::filesystem::path programData;   // Help.ktv
    std::filesystem::path dataSet;       // Info/<article>.chm
    bool helpSwitch = false;             // the edition's help switch
    UserValues* values = nullptr;        // picture setting; null: pictures always allowed
};

class THelpPages : public QObject {
    Q_OBJECT
public:
    // `pages` and `window` must outlive the object.
    THelpPages(TMainPages& pages, HelpPagesSetup setup, QWidget* window);
    ~THelpPages() override;

    QAction* helpAction() const { return help_; }
    TSoftHint* softHint() const { return softHint_; }

    // Opens (or finds) the tab of `name` with caption `title`.
    void OpenPageTab(const QString& title, const std::string& name, FrameMode kind, bool activate,
                     bool announce);
    // The help command: the help tab, or the message that the help file is missing.
    void openHelp();
    // A card's article (name CP1251 from the directory): refused names open nothing and say
    // so through statusMessage.
    void openArticle(const std::string& name, bool activate, bool announce);

    // The frame of tab `index`, or null.
    TframeHTML* frameAt(int index) const;
    // Read once per run, on the first help tab.
    const online::HelpContents& contents();

    // Tests and the window replace these: how a message is shown (default: a message box),
    // which balloons go when a page shows its main page and whenever the main pages switch
    // (the map's balloon).
    void setMessageBox(std::function<void(const QString&)> show) { message_ = std::move(show); }
    void setHideBalloons(std::function<void()> hide) { hideBalloons_ = std::move(hide); }

Q_SIGNALS:
    void statusMessage(const QString& text);

private:
    void tabActivated(int index);
    void closeTab(QWidget* page);

    TMainPages& pages_;
    HelpPagesSetup setup_;
    QWidget* window_;
    QAction* help_;
    TSoftHint* softHint_;
    std::unique_ptr<UserValues> ownValues_; // when the setup names none
    std::unique_ptr<online::TInlineImages> images_;
    std::optional<online::HelpContents> contents_;
    std::function<void(const QString&)> message_;
    std::function<void()> hideBalloons_;
};

} // namespace kalvor::onlineui
