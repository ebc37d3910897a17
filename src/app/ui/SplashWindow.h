// SPDX-License-Identifier: MIT
#pragma once
// The splash window shown while the edition loads. Until loading has finished it refuses to
// close and ignores its buttons; afterwards the go button, Enter or the auto-close timer
// (60000 ms after creation) close it.
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace kalvor {

class SplashWindow : public QDialog {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr, int autoCloseMs = 60000);

    void setCityLabel(const QString& text);
    void setEditionLabel(const QString& text);
    void setLoadingFinished();
    bool loadingFinished() const { return loaded_; }
    QPushButton* goButton() const { return go_; }

Q_SIGNALS:
    void splashClosed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void tryClose();
    QLabel* city_ = nullptr;
    QLabel* editionLabel_ = nullptr;
    QPushButton* go_ = nullptr;
    QTimer autoClose_;
    bool loaded_ = false;
};

} // namespace kalvor
