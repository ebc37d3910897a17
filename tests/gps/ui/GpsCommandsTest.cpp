// SPDX-License-Identifier: MIT
// The GPS status bar and the module window in a main window: the edition's switch, the power
// button's hints per state with a receiver on a pseudo-terminal, the module window's controls,
// kgps.ini at the end.
#include "gps/ui/GpsCommands.h"
#include "TempDir.h"
#include "app/EditionInfo.h"
#include "app/Globals.h"
#include "gps/GpsModule.h"
#include "gps/NmeaWriter.h"
#include "gps/PseudoTerminal.h"
#include "gps/ui/ModuleGPS.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace kalvor::test {
namespace {

// Builds one main window for a test, with a GPS toolbar and the TGpsCommands under test. The
// members are destroyed in reverse order of declaration, so `main` goes before `g`, `edition` and
// `dir`, whose address and folder the constructor hands on.
struct Window {
    // Works on a copy of `editionInfo()`, so only this window sees the changed `gpsSwitch`. An
    // empty `kgps` writes no kgps.ini, and the commands then start from their defaults.
    explicit Window(std::uint8_t gpsSwitch, const std::string& kgps = {}) {
        edition = editionInfo();
        edition.gpsSwitch = gpsSwitch;
        g.edition = &edition;
        g.folders.settings = dir.path();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before TGpsCommands is constructed on the next lines.
        if (!kgps.empty()) std::ofstream(dir.path() / "kgps.ini") << kgps;
        bar = main.addToolBar(QStringLiteral("GPS"));
        commands = new gpsui::TGpsCommands(main, bar, g, [] { return nullptr; });
        // Showing the main window is needed for the `bar->isVisible()` checks: in Qt a child
        // widget counts as visible only once its top-level window is shown.
        main.show();
    }
    // Dereferences without a check, so it may be called only for a nonzero switch; at switch 0,
    // `module()` returns nullptr, as the first test shows.
    gps::TGpsModule& module() { return *commands->module(); }
    // Chooses `path` in the module window's port list, as the user does.
    void choosePort(const std::string& path) {
        QComboBox* ports = commands->window()->cmbPort();
        // If `path` is not listed, `findText` returns -1 and the selection is cleared, which is
        // why each test asserts `PortText()` after this call.
        ports->setCurrentIndex(ports->findText(QString::fromStdString(path)));
    }
    TempDir dir;
    EditionInfo edition;
    Globals g;
    QMainWindow main;
    QToolBar* bar = nullptr;
    gpsui::TGpsCommands* commands = nullptr;
};

TEST(GpsCommands, TheSwitchAtZeroDisablesTheCommandAndHidesTheBar) {
    Window w(0);
    EXPECT_FALSE(w.commands->moduleAction()->isEnabled());
    EXPECT_FALSE(w.bar->isVisible());
    EXPECT_EQ(w.commands->module(), nullptr);
    EXPECT_EQ(w.commands->window(), nullptr);
}

TEST(GpsCommands, TheSwitchAtOneShowsTheBarWithItsPlaceholders) {
    Window w(1);
    EXPECT_TRUE(w.commands->moduleAction()->isEnabled());
    EXPECT_TRUE(w.commands->moduleAction()->isChecked());
    EXPECT_TRUE(w.bar->isVisible());
    EXPECT_EQ(w.commands->latitudeLabel()->text(), QStringLiteral("< широта >"));
    EXPECT_EQ(w.commands->latitudeLabel()->toolTip(), QStringLiteral("Широта (WGS84)"));
    EXPECT_EQ(w.commands->longitudeLabel()->text(), QStringLiteral("< долгота >"));
    EXPECT_EQ(w.commands->speedLabel()->toolTip(), QStringLiteral("Скорость перемещения"));
    EXPECT_TRUE(w.commands->lockAction()->isChecked());
    w.commands->moduleAction()->trigger(); // "kGPS Модуль" hides the bar
    EXPECT_FALSE(w.bar->isVisible());
}

TEST(GpsCommands, ThePowerButtonsHintFollowsTheReceiver) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.path.empty());
    // The pseudo-terminal is not a system serial port, so it is added to the port list through
    // `GPS.ExtraPorts` in kgps.ini.
    Window w(1, "[Config]\nGPS.ExtraPorts=" + pty.path + "\n");
    const QString port = QString::fromStdString(pty.path);
    QToolButton* power = w.commands->powerButton();
    w.choosePort(pty.path); // the system may list serial ports of its own first
    ASSERT_EQ(w.module().PortText(), pty.path);
    EXPECT_EQ(power->toolTip(), QStringLiteral("Выключено (%1)").arg(port));
    EXPECT_FALSE(power->isChecked());

    // The first click switches the receiver on, and the window's On button follows the bar's
    // button.
    power->click();
    EXPECT_EQ(power->toolTip(), QStringLiteral("Включено (%1): < ожидание >").arg(port));
    EXPECT_TRUE(power->isChecked());
    EXPECT_TRUE(w.commands->window()->btnOn()->isChecked());

    // Worked numbers: latitude 57.15 is 57° plus 0.15 × 60 = 9', shown as N 57°9'0.000". A speed
    // of 10 knots × 1.852 gives 18.52 km/h.
    gps::TNmeaFixReport fix;
    fix.LatitudeDeg = 57.15;
    fix.LongitudeDeg = 65.53;
    fix.SpeedKnots = 10;
    ASSERT_TRUE(pty.send(gps::ggaSentence(fix) + gps::rmcSentence(fix)));
    // The sentences arrive through the terminal and are handled asynchronously, so both values are
    // polled until the module has taken them in, and only then are the labels compared.
    ASSERT_TRUE(waitUntil([&] { return w.module().Indicator() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return w.module().SpeedText() != "< скорость >"; }));
    EXPECT_EQ(power->toolTip(), QStringLiteral("Включено (%1): < прием данных >").arg(port));
    EXPECT_EQ(w.commands->latitudeLabel()->text(), QStringLiteral("N 57°9'0.000\""));
    EXPECT_EQ(w.commands->speedLabel()->text(), QStringLiteral("18.52 км/ч"));

    // A second click switches the receiver off, and the hint drops its status part again.
    power->click();
    EXPECT_EQ(power->toolTip(), QStringLiteral("Выключено (%1)").arg(port));
    EXPECT_TRUE(w.commands->window()->btnOff()->isChecked());
}

TEST(GpsCommands, TheModuleWindowForwardsItsControlsAndLogs) {
    Window w(1);
    gpsui::TfrmModuleGPS* window = w.commands->window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("kGPS - Модуль навигации"));
    const QString log = window->mmLog()->toPlainText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("[!] kGPS Engine v1.3\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("] [~] kGPS Module initialized")));
    EXPECT_EQ(window->cmbBaudRate()->count(), 14);
    EXPECT_EQ(window->cmbBaudRate()->currentText(), QStringLiteral("4800"));
    // Index 7 of the 14 entries is 14400, which the log line below confirms. The change reaches
    // the module's `BaudRateIndex` at once.
    window->cmbBaudRate()->setCurrentIndex(7);
    EXPECT_EQ(w.module().BaudRateIndex(), 7);
    EXPECT_TRUE(
        window->mmLog()->toPlainText().contains(QStringLiteral("BaudRate changing (14400)")));
    // The checkbox is wired straight to the NMEA parser's CRC check.
    window->chbChecksum()->setChecked(false);
    EXPECT_FALSE(w.module().Nmea().CheckCRC());
}

TEST(GpsCommands, AFailedSwitchOnShowsTheMessageAndStaysOff) {
    PseudoTerminal pty;
    Window w(1, "[Config]\nGPS.ExtraPorts=" + pty.path + "\n");
    gpsui::TfrmModuleGPS* window = w.commands->window();
    QString shown;
    // Takes the error text instead of showing it, so the test can read it.
    window->ShowError = [&](const QString& m) { shown = m; };
    w.choosePort(pty.path);
    ASSERT_EQ(w.module().PortText(), pty.path);
    // Hanging up and closing the slave side leave nothing to open. Setting the descriptor to -1
    // marks it as already closed.
    pty.hangUp(); // the terminal is gone: opening fails
    ::close(pty.slave);
    pty.slave = -1;
    window->btnOn()->click();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Невозможно открыть порт ")));
    EXPECT_TRUE(window->btnOff()->isChecked());
    EXPECT_FALSE(window->btnOn()->isChecked());
}

TEST(GpsCommands, ClosingTheMainWindowSavesKgpsIni) {
    // 99 is beyond the list of 14 entries, and it is saved back as 13, the last index. Unchecking
    // the lock saves "False", and switch 1 keeps the bar visible ("True").
    Window w(1, "[Config]\nGPS.BaudRate=99\n");
    w.commands->lockAction()->setChecked(false);
    // Closing the main window is what writes kgps.ini; nothing is saved before it.
    w.main.close();
    auto ini = IniFile::load(w.dir.path() / "kgps.ini");
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->value("Config", "GPS.BaudRate"), "13");
    EXPECT_EQ(ini->value("Config", "GPS.Lock"), "False");
    EXPECT_EQ(ini->value("Config", "GPS.Visible"), "True");
}

} // namespace
} // namespace kalvor::test
