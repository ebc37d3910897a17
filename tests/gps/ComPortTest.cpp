// SPDX-License-Identifier: MIT
// The serial port reader end to end: a pseudo-terminal pair stands in for the receiver. The
// test writes on the master side; the port opens the slave side by its path.
#include "gps/ComPort.h"
#include "gps/GpsLog.h"
#include "gps/NMEAManager.h"
#include "gps/TermiosSpeed.h"

#include "NmeaText.h"
#include "gps/PseudoTerminal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace kalvor::gps {
namespace {
using namespace std::chrono_literals;

// A sound GGA sentence at 48°07.038' N, 11°31.000' E, complete with checksum and CR LF.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

using ::kalvor::test::waitUntil;
using Pty = ::kalvor::test::PseudoTerminal;

class ComPortTest : public ::testing::Test {
protected:
    // Qt needs one application object for its event loop; argc and argv are static because
    // QCoreApplication keeps references to them for its whole life.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "kalvor_gps_port_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    // Each test starts with the manager pointed at the slave side but still closed, and with log
    // lines and events counted by the fixture.
    void SetUp() override {
        ASSERT_FALSE(pty.path.empty()) << "openpty failed";
        // The previous sink is saved so that TearDown can restore it and later suites do not write
        // into a destroyed vector.
        previous = setGpsLogSink([this](const std::string& line) { log.push_back(line); });
        nmea.SetComPort(pty.path);
        nmea.OnActivate = [this](TkvNMEAManager&) { ++activated; };
        nmea.OnDeactivate = [this](TkvNMEAManager&) { ++deactivated; };
        nmea.OnMessageNMEA = [this](TkvNMEAManager&, const std::string&,
                                    const std::vector<std::string>&,
                                    TkvNMEAResult r) { successes += r == nrSuccess; };
    }
    void TearDown() override { setGpsLogSink(previous); }

    // The log texts without their time stamps.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        // Everything up to and including the first "] " is cut, the closing of the time stamp,
        // which leaves texts such as "[*] COM Port Opened".
        for (const auto& l : log)
            out.push_back(l.substr(l.find("] ") + 2));
        return out;
    }
    bool logged(const std::string& text) const {
        for (const auto& t : texts())
            if (t == text) return true;
        return false;
    }

    // Declared before nmea, so the pseudo-terminal outlives the manager and its port: members are
    // destroyed in reverse order.
    Pty pty;
    TkvGpsLogSink previous;
    std::vector<std::string> log;
    TkvNMEAManager nmea{std::make_unique<TkvComPort>()};
    int activated = 0, deactivated = 0, successes = 0;
};

TEST_F(ComPortTest, OpensRawAt4800AndReceivesLive) {
    nmea.SetActive(true);
    ASSERT_TRUE(nmea.Active());
    EXPECT_EQ(activated, 1);
    // Opening logs exactly one line.
    EXPECT_EQ(texts(), std::vector<std::string>{"[*] COM Port Opened"});
    EXPECT_EQ(log[0].front(), '[');

    termios t{};
    ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
    // The port defaults to 4800 baud; the remaining checks require 8 data bits, no parity, one
    // stop bit, no hardware flow control, raw non-canonical input without echo or signals, and no
    // software flow control, CR translation or parity checking.
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B4800));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u);

    // A sentence in two pieces, as a slow line delivers it.
    ASSERT_TRUE(pty.send(kGga.substr(0, 30)));
    // Half a sentence must produce no result, because the manager waits for the end of the line
    // before parsing.
    EXPECT_FALSE(waitUntil([&] { return successes > 0; }, 50ms));
    ASSERT_TRUE(pty.send(kGga.substr(30)));
    ASSERT_TRUE(waitUntil([&] { return successes == 1; }));
    // State().Latitude is in radians: 48 + 7.038/60 = 48.1173°, times π/180 ≈ 0.8398.
    EXPECT_NEAR(nmea.State().Latitude, 0.8398, 1e-4);
}

TEST_F(ComPortTest, ChangingTheSpeedReopensWithBothLogLines) {
    nmea.SetActive(true);
    ASSERT_TRUE(nmea.Active());
    log.clear();
    // Changing the speed of an open port closes and reopens it, and both steps are logged.
    nmea.SetBaudRate(br2500);
    EXPECT_TRUE(nmea.Active());
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"[*] COM Port Closed (Action)", "[*] COM Port Opened"}));
    // 2500 is not a standard termios speed; terminalSpeed reads back the rate the terminal
    // actually has.
    EXPECT_EQ(terminalSpeed(pty.slave), 2500u);
    EXPECT_EQ(activated, 1); // reopening inside the port fires neither event
    EXPECT_EQ(deactivated, 0);

    // Nothing changes, nothing is logged.
    log.clear();
    // Setting the same speed, the same path and the same state again must neither reopen the port
    // nor log anything.
    nmea.SetBaudRate(br2500);
    nmea.SetComPort(pty.path);
    nmea.SetActive(true);
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(pty.send(kGga));
    ASSERT_TRUE(waitUntil([&] { return successes == 1; }));
}

TEST_F(ComPortTest, EveryListedSpeedIsSetExactly) {
    TkvComPort port;
    port.SetDevicePath(pty.path);
    // Every ordinal is opened and closed once in turn, and the terminal must report the exact rate
    // that belongs to it.
    for (int i = 0; i < kBaudRateCount; ++i) {
        const auto rate = *baudRateFromOrdinal(i);
        SCOPED_TRACE(baudRateSpeed(rate));
        port.SetBaudRate(rate);
        port.SetActive(true);
        ASSERT_TRUE(port.Active());
        EXPECT_EQ(terminalSpeed(pty.slave), baudRateSpeed(rate));
        port.SetActive(false);
    }
    EXPECT_EQ(baudRateSpeed(br2500), 2500u);
}

TEST_F(ComPortTest, HangUpClosesThePort) {
    nmea.SetActive(true);
    ASSERT_TRUE(pty.send(kGga));
    ASSERT_TRUE(waitUntil([&] { return successes == 1; }));
    // The hang-up on the master side must be noticed by the reader, which closes the port and
    // fires OnDeactivate once.
    pty.hangUp();
    ASSERT_TRUE(waitUntil([&] { return !nmea.Active(); }));
    EXPECT_EQ(deactivated, 1);
    EXPECT_TRUE(logged("[*] COM Port Closed (Hang-up)"));
    // Stays closed: no endless readiness, no second close.
    EXPECT_FALSE(waitUntil([&] { return deactivated > 1; }, 100ms));
}

TEST_F(ComPortTest, AMissingDeviceLogsAndStaysInactive) {
    nmea.SetComPort("/dev/kalvor-no-such-port");
    nmea.SetActive(true);
    EXPECT_FALSE(nmea.Active());
    EXPECT_EQ(activated, 0);
    // A failed open fires OnDeactivate even though the port was never active.
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "[-] [TkvComPort.SetActive / open] <No such file or directory>"});
    log.clear();
    nmea.SetActive(false); // already closed: nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(ComPortTest, AFailedReopenReportsTheClosedPort) {
    nmea.SetActive(true);
    ASSERT_TRUE(nmea.Active());
    log.clear();
    // Changing the path of an open port closes it first; the failed open of the new path then
    // leaves the manager inactive.
    nmea.SetComPort("/dev/kalvor-no-such-port");
    EXPECT_FALSE(nmea.Active());
    EXPECT_EQ(deactivated, 1); // the owner learns that the port is closed now
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "[*] COM Port Closed (Action)",
                           "[-] [TkvComPort.SetActive / open] <No such file or directory>"}));
}

TEST_F(ComPortTest, TheDeviceIsHeldExclusively) {
    nmea.SetActive(true);
    ASSERT_TRUE(nmea.Active());
    // The first port holds an flock on the device, so CanOpen fails and a second port is refused
    // with EAGAIN.
    EXPECT_FALSE(TkvComPort::CanOpen(pty.path));
    TkvComPort second;
    second.SetDevicePath(pty.path);
    log.clear();
    second.SetActive(true);
    EXPECT_FALSE(second.Active());
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "[-] [TkvComPort.SetActive / flock] <Resource temporarily unavailable>",
                           "[*] COM Port Closed (Exception)"}));
    nmea.SetActive(false);
    // Once the first port is closed the lock is released, and the same second port object can
    // open.
    EXPECT_TRUE(TkvComPort::CanOpen(pty.path));
    second.SetActive(true);
    EXPECT_TRUE(second.Active());
}

TEST_F(ComPortTest, ABurstArrivesWhole) {
    nmea.SetActive(true);
    std::string burst;
    // 400 sentences are sent in one write; every one of them must parse, so the reader may not
    // drop or split any data across reads.
    for (int i = 0; i < 400; ++i)
        burst += kGga;
    ASSERT_TRUE(pty.send(burst));
    ASSERT_TRUE(waitUntil([&] { return successes == 400; })) << successes;
}

TEST_F(ComPortTest, ClosingWithEventsInFlightAndReopeningIsClean) {
    nmea.SetActive(true);
    ASSERT_TRUE(pty.send(kGga));
    // Close before the queued received-characters event is handled: it must be dropped.
    std::this_thread::sleep_for(20ms);
    nmea.SetActive(false);
    EXPECT_FALSE(waitUntil([&] { return successes > 0; }, 100ms));
    nmea.SetActive(true);
    ASSERT_TRUE(pty.send(kGga));
    ASSERT_TRUE(waitUntil([&] { return successes >= 1; }));
    // Two activations and one deactivation: the explicit close and the reopen, with no extra
    // events from the dropped data.
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(deactivated, 1);
}

} // namespace
} // namespace kalvor::gps
