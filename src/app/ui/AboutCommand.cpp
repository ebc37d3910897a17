// SPDX-License-Identifier: MIT
#include "AboutCommand.h"

#include "AboutBox.h"

#include <QAction>

namespace kalvor {

TAboutCommand::TAboutCommand(QWidget& window, const Globals& globals)
    : QObject(&window), window_(window), g_(globals) {
    action_ = new QAction(QStringLiteral("О программе"), this);
    action_->setObjectName(QStringLiteral("nAbout"));
    connect(action_, &QAction::triggered, this, &TAboutCommand::show);
    // Tests may replace ShowModal to inspect the box without running its event loop.
    ShowModal = [](TfrmAbout& box) { box.exec(); };
}

void TAboutCommand::show() {
    // The facts are gathered anew on each use, so the counts follow the current db_. The box lives
    // on the stack and is destroyed when ShowModal returns.
    TfrmAbout box(aboutFacts(*g_.edition, db_, g_.folders.program, g_.folders.dataSet), &window_);
    ShowModal(box);
}

} // namespace kalvor
