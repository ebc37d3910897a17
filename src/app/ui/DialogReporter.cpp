// SPDX-License-Identifier: MIT
#include "DialogReporter.h"

#include <QApplication>
#include <QMessageBox>

namespace kalvor {

// Shows a warning box with Yes and No buttons and no parent window; it returns true only for Yes,
// so No or any other way of closing the box counts as false.
bool DialogReporter::askYesNo(const std::string& caption, const std::string& text) {
    return QMessageBox::warning(nullptr, QString::fromStdString(caption),
                                QString::fromStdString(text),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void DialogReporter::warning(const std::string& caption, const std::string& text) {
    QMessageBox::warning(nullptr, QString::fromStdString(caption), QString::fromStdString(text));
}

// The caption is the application's name, since this call gets no caption of its own.
void DialogReporter::message(const std::string& text) {
    QMessageBox::information(nullptr, QApplication::applicationName(),
                             QString::fromStdString(text));
}

} // namespace kalvor
