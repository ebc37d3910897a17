// SPDX-License-Identifier: MIT
#include "gps/ui/ModuleGPS.h"

#include "gps/GpsLog.h"
#include "gps/GpsModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvor::gpsui {
namespace {

QLabel* stepLabel(const QString& title, const QString& text, QWidget* parent) {
    // The title appears in bold, with the text below it as word-wrapped rich text.
    auto* label = new QLabel(QStringLiteral("<b>%1</b><br>%2").arg(title, text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TfrmModuleGPS::TfrmModuleGPS(gps::TGpsModule& module, QWidget* parent)
    : QDialog(parent), module_(module) {
    setObjectName(QStringLiteral("frmModuleGPS"));
    setWindowTitle(QStringLiteral("kGPS - Модуль навигации"));
    setModal(true);
    // ShowError is a public function object; TGpsCommands::power and switchOn check it for null
    // before calling it.
    ShowError = [this](const QString& message) {
        QMessageBox::critical(this, QApplication::applicationName(), message);
    };

    auto* config = new QGroupBox(QStringLiteral(" Конфигурация "), this);
    auto* configLayout = new QVBoxLayout(config);
    configLayout->addWidget(stepLabel(
        QStringLiteral("1. Порт подключения устройства"),
        QStringLiteral("Выберите COM-порт, к которому подключен ваш GPS-приемник, убедитесь, "
                       "что приемник включен и работоспособен."),
        config));
    auto* portRow = new QHBoxLayout;
    cmbPort_ = new QComboBox(config);
    cmbPort_->setObjectName(QStringLiteral("cmbPort"));
    cmbPort_->setMinimumWidth(200);
    refresh_ = new QToolButton(config);
    refresh_->setObjectName(QStringLiteral("SpeedButton1"));
    refresh_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    chbShowActive_ = new QCheckBox(QStringLiteral("Показывать только активные порты"), config);
    chbShowActive_->setObjectName(QStringLiteral("chbShowActive"));
    chbShowActive_->setChecked(true);
    chbShowActive_->setEnabled(false);
    portRow->addWidget(cmbPort_, 1);
    portRow->addWidget(refresh_);
    configLayout->addLayout(portRow);
    configLayout->addWidget(chbShowActive_);
    configLayout->addWidget(
        stepLabel(QStringLiteral("2. Скорость подключения устройства"),
                  QStringLiteral("Выберите скорость обмена данными с GPS-приемником. Лучше выбрать "
                                 "максимально доступную. Смотрите руководство."),
                  config));
    cmbBaudRate_ = new QComboBox(config);
    cmbBaudRate_->setObjectName(QStringLiteral("cmbBaudRate"));
    // Entries follow kBaudRateSpeeds in order, so a combo index is passed unchanged to
    // SetBaudRateIndex and read back with BaudRateIndex.
    for (std::uint32_t speed : gps::kBaudRateSpeeds)
        cmbBaudRate_->addItem(QString::number(speed));
    configLayout->addWidget(cmbBaudRate_);
    configLayout->addWidget(stepLabel(
        QStringLiteral("3. Установка соединения"),
        QStringLiteral("Когда связь настроена, используйте соответствующие кнопки для включения "
                       "и выключения обмена данными с приемником."),
        config));
    auto* switchRow = new QHBoxLayout;
    btnOn_ = new QPushButton(QStringLiteral("Включено"), config);
    btnOn_->setObjectName(QStringLiteral("btnOn"));
    btnOff_ = new QPushButton(QStringLiteral("Выключено"), config);
    btnOff_->setObjectName(QStringLiteral("btnOff"));
    // The two buttons are checkable, and autoDefault is off on both, so Enter triggers the default
    // OK button rather than switching the link.
    for (QPushButton* b : {btnOn_, btnOff_}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
        switchRow->addWidget(b);
    }
    // This is only the starting look; showState at the end of the constructor sets both buttons
    // from the module.
    btnOff_->setChecked(true);
    configLayout->addLayout(switchRow);

    auto* protocol = new QGroupBox(QStringLiteral(" Протокол "), this);
    auto* protocolLayout = new QVBoxLayout(protocol);
    mmLog_ = new QPlainTextEdit(protocol);
    mmLog_->setObjectName(QStringLiteral("mmLog"));
    mmLog_->setReadOnly(true);
    mmLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont terminal(QStringLiteral("Terminal"));
    // If the "Terminal" font is absent, the TypeWriter hint makes Qt fall back to a monospace
    // font.
    terminal.setStyleHint(QFont::TypeWriter);
    mmLog_->setFont(terminal);
    mmLog_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: white; }"));
    mmLog_->setPlainText(QStringLiteral("[!] kGPS Engine v1.3"));
    protocolLayout->addWidget(mmLog_);
    chbChecksum_ = new QCheckBox(QStringLiteral("Проверять контрольную сумму"), protocol);
    chbChecksum_->setObjectName(QStringLiteral("chbChecksum"));
    chbChecksum_->setChecked(true);
    protocolLayout->addWidget(chbChecksum_);

    auto* info = new QLabel(QStringLiteral("kGPS модуль находится в стадии тестирования, новые "
                                           "функции появятся в следующем выпуске."),
                            this);
    info->setObjectName(QStringLiteral("lbGPSInfo"));
    info->setWordWrap(true);
    info->setStyleSheet(QStringLiteral("color: grey;"));
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);

    auto* columns = new QHBoxLayout;
    columns->addWidget(config, 1);
    columns->addWidget(protocol, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(info, 1);
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    setFixedSize(760, 420);

    // The sink is process-wide and captures this dialog. Each line is appended, then the view
    // scrolls to the bottom. The destructor removes the sink again.
    gps::setGpsLogSink([this](const std::string& line) {
        mmLog_->appendPlainText(QString::fromUtf8(line.data(), qsizetype(line.size())));
        mmLog_->verticalScrollBar()->setValue(mmLog_->verticalScrollBar()->maximum());
    });

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // While showState sets the combos, showing_ stops those changes from going back to the module.
    // Index -1, which clear() emits, is ignored too.
    connect(cmbPort_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_ && index >= 0) module_.SelectPort(index);
    });
    // The refresh button and the check box both re-enumerate the ports; the combo shows the new
    // list at the next showState.
    const auto refresh = [this] { module_.RefreshPorts(); };
    connect(refresh_, &QToolButton::clicked, this, refresh);
    connect(chbShowActive_, &QCheckBox::clicked, this, refresh);
    connect(cmbBaudRate_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_ && index >= 0) module_.SetBaudRateIndex(index);
    });
    connect(btnOn_, &QPushButton::clicked, this, &TfrmModuleGPS::switchOn);
    connect(btnOff_, &QPushButton::clicked, this, &TfrmModuleGPS::switchOff);
    // Every later toggle, by the user or by code, goes to the parser's checksum setting.
    connect(chbChecksum_, &QCheckBox::toggled, this,
            [this](bool on) { module_.Nmea().SetCheckCRC(on); });
    // Fills the combos and buttons from the module before the dialog is first shown.
    showState();
}

TfrmModuleGPS::~TfrmModuleGPS() {
    // Removes the sink so later log lines never reach the destroyed log pane.
    gps::setGpsLogSink({});
}

void TfrmModuleGPS::showState() {
    // Set for the whole update, so the combos' currentIndexChanged handlers do not echo these
    // changes back to the module.
    showing_ = true;
    QStringList ports;
    for (const std::string& p : module_.Ports())
        ports << QString::fromStdString(p);
    QStringList shown;
    for (int i = 0; i < cmbPort_->count(); ++i)
        shown << cmbPort_->itemText(i);
    // Rebuilds only when the names differ; e.g. an unchanged ["/dev/ttyUSB0"] leaves the combo and
    // its popup alone.
    if (shown != ports) {
        cmbPort_->clear();
        cmbPort_->addItems(ports);
    }
    cmbPort_->setCurrentIndex(module_.PortIndex());
    cmbBaudRate_->setCurrentIndex(module_.BaudRateIndex());
    // The speed combo and the On button are enabled only while CanSwitchOn() holds.
    cmbBaudRate_->setEnabled(module_.CanSwitchOn());
    btnOn_->setEnabled(module_.CanSwitchOn());
    // A click toggles the button it hits. Setting both buttons from Active() keeps them a pair, so
    // a failed switch-on leaves On unchecked and Off checked.
    btnOn_->setChecked(module_.Active());
    btnOff_->setChecked(!module_.Active());
    showing_ = false;
}

void TfrmModuleGPS::switchOn() {
    Status on = module_.SwitchOn();
    // The state is refreshed before the error box opens, so the dialog already shows the port as
    // off while the modal message is up.
    showState();
    if (!on && ShowError) ShowError(QString::fromStdString(on.error().message));
}

void TfrmModuleGPS::switchOff() {
    // Switching off reports no error; only the buttons and combos are refreshed.
    module_.SwitchOff();
    showState();
}

} // namespace kalvor::gpsui
