// SPDX-License-Identifier: MIT
#pragma once
// TfrmModuleGPS, "kGPS - Модуль навигации": the module's configuration window. It shows the
// module's port list, speed list and switch, and the protocol log (the GPS log's sink while
// the window exists). Every control forwards to the module (TGpsModule), which it holds by
// reference. A fixed-size modal dialog; hidden between showings.
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kalvor::gps {
class TGpsModule;
}

namespace kalvor::gpsui {

class TfrmModuleGPS : public QDialog {
    Q_OBJECT
public:
    // `module` must outlive the window. Installs the log sink and writes the first line.
    explicit TfrmModuleGPS(gps::TGpsModule& module, QWidget* parent = nullptr);
    ~TfrmModuleGPS() override; // removes the log sink

    // Shows the module's state in the controls (after any change of the module).
    void showState();
    // "Включено" / "Выключено" as the user clicks them; a failed switch-on reports through
    // ShowError (a message box unless replaced).
    void switchOn();
    void switchOff();
    std::function<void(const QString& message)> ShowError;

    QComboBox* cmbPort() const { return cmbPort_; }
    QComboBox* cmbBaudRate() const { return cmbBaudRate_; }
    QPushButton* btnOn() const { return btnOn_; }
    QPushButton* btnOff() const { return btnOff_; }
    QPlainTextEdit* mmLog() const { return mmLog_; }
    QCheckBox* chbChecksum() const { return chbChecksum_; }

private:
    gps::TGpsModule& module_;
    QComboBox* cmbPort_ = nullptr;
    QToolButton* refresh_ = nullptr;
    QCheckBox* chbShowActive_ = nullptr;
    QComboBox* cmbBaudRate_ = nullptr;
    QPushButton* btnOn_ = nullptr;
    QPushButton* btnOff_ = nullptr;
    QPlainTextEdit* mmLog_ = nullptr;
    QCheckBox* chbChecksum_ = nullptr;
    bool showing_ = false; // filling the controls: their change signals do nothing
};

} // namespace kalvor::gpsui
