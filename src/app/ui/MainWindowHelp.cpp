// SPDX-License-Identifier: MIT
// The main window's help and article tabs: the help command and the card links to articles
// go to THelpPages, which owns the tabs it opens in MainPages.
#include "MainWindow.h"

#include "gazetteer/ui/AddressSearch.h"
#include "online/ui/HelpPages.h"
#include "online/ui/MainPages.h"

#include <QLabel>
#include <QToolBar>

namespace kalvor {

void TfrmMain::wireHelpPages() {
    onlineui::HelpPagesSetup setup;
    setup.programFolder = g_.folders.program;
    setup.programData = g_.folders.programData;
    setup.dataSet = g_.folders.dataSet;
    setup.helpSwitch = g_.edition->helpSwitch != 0;
    setup.values = g_.userValues;
    helpPages_ = new onlineui::THelpPages(*static_cast<onlineui::TMainPages*>(mainPages_),
                                          std::move(setup), this);
    connect(helpPages_, &onlineui::THelpPages::statusMessage, this, &TfrmMain::showStatus);
    helpPages_->setHideBalloons([this] { address_->HideBalloon(); });
    QAction* help = helpPages_->helpAction();
    tlbMain_->addAction(help);
    if (QWidget* button = tlbMain_->widgetForAction(help))
        button->setObjectName(QStringLiteral("btnHelp"));
}

void TfrmMain::openArticle(const std::string& link, bool activate, bool announce) {
    helpPages_->openArticle(link, activate, announce);
}

} // namespace kalvor
