// SPDX-License-Identifier: MIT
#include "SplashWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvor {

SplashWindow::SplashWindow(QWidget* parent, int autoCloseMs) : QDialog(parent) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("frmSplash"));
    auto* layout = new QVBoxLayout(this);
    city_ = new QLabel(this);
    city_->setObjectName(QStringLiteral("lbCity"));
    QFont big = city_->font();
    big.setPointSize(20);
    big.setBold(true);
    city_->setFont(big);
    editionLabel_ = new QLabel(this);
    editionLabel_->setObjectName(QStringLiteral("lbEdition"));
    go_ = new QPushButton(QStringLiteral("Войти в справочник"), this);
    go_->setObjectName(QStringLiteral("btnGo"));
    go_->setEnabled(false);
    layout->addWidget(city_, 0, Qt::AlignHCenter);
    layout->addWidget(editionLabel_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(go_, 0, Qt::AlignHCenter);
    resize(560, 360);
    connect(go_, &QPushButton::clicked, this, &SplashWindow::tryClose);
    autoClose_.setSingleShot(true);
    autoClose_.setInterval(autoCloseMs);
    connect(&autoClose_, &QTimer::timeout, this, &SplashWindow::tryClose);
    autoClose_.start();
}

void SplashWindow::setCityLabel(const QString& text) {
    city_->setText(text);
}
void SplashWindow::setEditionLabel(const QString& text) {
    editionLabel_->setText(text);
}

void SplashWindow::setLoadingFinished() {
    loaded_ = true;
    go_->setEnabled(true);
    go_->setDefault(true);
}

void SplashWindow::tryClose() {
    if (loaded_) close();
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tryClose();
        return;
    }
    if (event->key() == Qt::Key_Escape) return; // only the go button, Enter or the timer close it
    QDialog::keyPressEvent(event);
}

void SplashWindow::reject() {
    tryClose();
}

void SplashWindow::closeEvent(QCloseEvent* event) {
    if (!loaded_) {
        event->ignore();
        return;
    }
    autoClose_.stop();
    event->accept();
    Q_EMIT splashClosed();
}

} // namespace kalvor
