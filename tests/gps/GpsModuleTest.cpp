// SPDX-License-Identifier: MIT
// The GPS module without windows: texts and marker of a fix, which sentences act, the camera
// lock, ports and switching, the indicator's hints, kgps.ini.
#include "GpsTestWorld.h"
#include "TempDir.h"

#include "gps/GpsLog.h"
#include "gps/GpsMarker.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kalvor::test {
namespace {

using gps::TGpsModule;

struct Module {
    // Defaults to zone 43 with no offsets and one listed device.
    explicit Module(gps::TGpsPlacement placement = {43, 0, 0},
                    std::vector<std::string> ports = {"/dev/ttyUSB0"})
        : present(std::move(ports)) {
        auto fake = std::make_unique<FakeLink>();
        // The module owns the fake link; the raw pointer lets the tests inspect what the module
        // did to it.
        link = fake.get();
        // The probe reads present and refused through this at call time, so a test may change them
        // later; a Module must therefore stay where it was built.
        gps::TPortProbe probe{[this] { return present; },
                              [this](const std::string& p) { return p != refused; }};
        module = std::make_unique<TGpsModule>(std::move(fake), placement, probe);
        module->AttachMap(&world.city);
        // Camera lock is off by default, so fixes leave the view alone unless a test sets it.
        module->Lock = false;
    }
    // Bypasses the link and hands the text straight to the NMEA manager.
    void feed(const std::string& text) { module->Nmea().Feed(text); }
    const map::TORXMapZametka* marker() {
        const int i = module->MarkerIndex();
        return i < 0 ? nullptr : world.objects()[std::size_t(i)].zametka();
    }
    // Declared before module, so the module is destroyed while the map it is attached to still
    // exists.
    GpsCity world;
    std::vector<std::string> present; // the devices the system lists
    FakeLink* link = nullptr;
    std::string refused;
    std::unique_ptr<TGpsModule> module;
};

TEST(GpsModuleFix, ShowsTheTextsAndPlacesTheMarkerAtEastingAndMinusNorthing) {
    Module m;
    m.feed(fixAt(61.25, 73.5, 10));
    // 0.25° is 15 minutes, giving 61°15'0.000"; 0.5° gives 73°30'.
    EXPECT_EQ(m.module->LatitudeText(), "N 61°15'0.000\"");
    EXPECT_EQ(m.module->LongitudeText(), "E 73°30'0.000\"");
    // 18.52 is 10 × 1.852, the number of km/h in one knot.
    EXPECT_EQ(m.module->SpeedText(), "18.52 км/ч");
    EXPECT_EQ(m.module->Indicator(), 2);
    const auto* note = m.marker();
    ASSERT_NE(note, nullptr);
    EXPECT_NEAR(note->X, 419514.572, 0.05);
    EXPECT_NEAR(note->Y, -6791557.758, 0.5); // a float holds this to half a metre
    const map::TORXMapObjectMem& o = m.world.objects()[std::size_t(m.module->MarkerIndex())];
    EXPECT_EQ(o.Class, 33);
    EXPECT_EQ(o.Plane, 10);
    EXPECT_EQ(note->Library.view(), "DEFAULT");
    EXPECT_EQ(note->Icon.view(), "GPSMARKER");
    EXPECT_TRUE(note->Text.empty());
}

TEST(GpsModuleFix, SubtractsTheEditionOffsets) {
    // The placement's second and third values are the X and Y offsets: 419514.572 - 400000 =
    // 19514.572, and -(6791557.758 - 6800000) = 8442.242.
    Module m({43, 400000, 6800000});
    m.feed(fixAt(61.25, 73.5));
    ASSERT_NE(m.marker(), nullptr);
    EXPECT_NEAR(m.marker()->X, 19514.572, 0.01);
    EXPECT_NEAR(m.marker()->Y, 8442.242, 0.01);
}

TEST(GpsModuleFix, TheEditionZoneHoldsAgainstAStaleFirstFix) {
    Module m({43, 0, 0});
    // Longitude 11.67 falls in zone floor((11.67 + 180) / 6) + 1 = 32, so the zone-43 edition does
    // not place it.
    m.feed(fixAt(48.26, 11.67)); // a fix from zone 32, refused in zone 43
    EXPECT_EQ(m.marker(), nullptr);
    EXPECT_EQ(m.module->LatitudeText(), "N 48°15'36.000\""); // the labels still follow
    m.feed(fixAt(61.25, 73.5));
    ASSERT_NE(m.marker(), nullptr);
    EXPECT_EQ(m.module->Utm().Zone(), 43);
    // Back outside the zone: the marker stays where it was, the module goes on.
    const float x = m.marker()->X;
    // Longitude 40 falls in zone 37: the labels follow it, the marker stays put and the zone stays
    // 43.
    m.feed(fixAt(61.25, 40.0));
    EXPECT_EQ(m.marker()->X, x);
    EXPECT_EQ(m.module->LongitudeText(), "E 40°0'0.000\"");
}

TEST(GpsModuleFix, OnlySuccessfulGgaAndRmcOfAnyTalkerAct) {
    struct Row {
        const char* what;
        std::string text;
        bool placed;
    } rows[] = {
        {"GN talker", gps::withChecksum("$GNGGA,123519,6115.000,N,07330.000,E,1,08,0.9,5,M,4,M,,"),
         true},
        {"GL talker", gps::withChecksum("$GLGGA,123519,6115.000,N,07330.000,E,1,08,0.9,5,M,4,M,,"),
         true},
        {"quality 0", gps::withChecksum("$GPGGA,123519,6115.000,N,07330.000,E,0,00,,,M,,M,,"),
         false},
        {"wrong checksum", "$GPGGA,123519,6115.000,N,07330.000,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n",
         false},
        {"malformed", gps::withChecksum("$GPGGA,123519,61x5.000,N"), false},
    };
    for (const Row& row : rows) {
        // A fresh module for each row, so one row's fix cannot carry over into the next.
        Module m;
        m.feed(row.text);
        EXPECT_EQ(m.marker() != nullptr, row.placed) << row.what;
        // The latitude text leaves its placeholder only for a sentence that is accepted.
        EXPECT_EQ(m.module->LatitudeText() != "< широта >", row.placed) << row.what;
    }
}

TEST(GpsModuleFix, AReceiverWithoutAFixLeavesEverythingAsItWas) {
    Module m;
    m.module->RefreshPorts();
    ASSERT_TRUE(m.module->SwitchOn());
    EXPECT_EQ(m.module->Indicator(), 1);
    gps::TNmeaFixReport none;
    none.Quality = 0;
    none.ZeroPosition = true;
    // Quality 0 with zeroed fields, as a receiver sends while it searches; neither sentence may
    // change the state.
    m.feed(gps::ggaSentence(none) + gps::rmcSentence(none));
    EXPECT_EQ(m.module->Indicator(), 1);
    EXPECT_EQ(m.module->IndicatorHint(), "Включено (/dev/ttyUSB0): < ожидание >");
    EXPECT_EQ(m.module->SpeedText(), "< скорость >");
    EXPECT_EQ(m.marker(), nullptr);
    m.feed(fixAt(61.25, 73.5));
    // The hint switches from waiting to receiving on the first real fix.
    EXPECT_EQ(m.module->IndicatorHint(), "Включено (/dev/ttyUSB0): < прием данных >");
}

TEST(GpsModuleLock, OnCentresKeepingTheScaleOffLeavesTheView) {
    for (bool lock : {false, true}) {
        Module m({43, 400000, 6800000});
        m.module->Lock = lock;
        auto& view = m.world.view.View();
        // Neither setting may change the user's zoom; only the lock moves the centre, onto the
        // marker.
        view.SetScale(250); // the user's zoom
        float cx0 = 0, cy0 = 0;
        view.ViewCentre(cx0, cy0);
        m.feed(fixAt(61.25, 73.5));
        float cx = 0, cy = 0;
        view.ViewCentre(cx, cy);
        EXPECT_DOUBLE_EQ(view.Scale(), 250) << lock;
        if (lock) {
            EXPECT_NEAR(cx, m.marker()->X, 1);
            EXPECT_NEAR(cy, m.marker()->Y, 1);
        } else {
            EXPECT_EQ(cx, cx0);
            EXPECT_EQ(cy, cy0);
        }
    }
}

TEST(GpsModulePorts, NoPortGivesThePlaceholderAndNoSwitchingOn) {
    Module m({43, 0, 0}, {});
    m.module->RefreshPorts();
    // With nothing listed, the list holds only the placeholder entry, and it cannot be switched
    // on.
    ASSERT_EQ(m.module->Ports(), std::vector<std::string>{"< не найдено >"});
    EXPECT_FALSE(m.module->CanSwitchOn());
    EXPECT_EQ(m.module->IndicatorHint(), "Выключено");
    auto power = m.module->Power();
    ASSERT_TRUE(power);
    // Power without a usable port asks for the window rather than switching on.
    EXPECT_EQ(*power, TGpsModule::TPowerResult::ShowWindow);
}

TEST(GpsModulePorts, ExtraPortsLeadTheListWhenTheyOpen) {
    Module m({43, 0, 0}, {"/dev/ttyS0"});
    m.refused = "/dev/gone";
    // Entries are trimmed and empty ones dropped; /dev/gone is dropped because the probe refuses
    // it, and extra ports come before the system ports.
    m.module->Settings().set("GPS.ExtraPorts", ConfigValue::text(" /dev/pts/7 ;/dev/gone;"));
    m.module->RefreshPorts();
    EXPECT_EQ(m.module->Ports(), (std::vector<std::string>{"/dev/pts/7", "/dev/ttyS0"}));
}

TEST(GpsModulePorts, APortThatLeftTheListGivesThePlaceholderAndSwitchesOff) {
    Module m;
    m.module->RefreshPorts();
    ASSERT_TRUE(m.module->SwitchOn());
    m.module->RefreshPorts(); // open (so not openable again), it stays in the list
    EXPECT_EQ(m.module->PortText(), "/dev/ttyUSB0");
    EXPECT_TRUE(m.link->active);
    m.present.clear(); // unplugged
    // Refreshing after the device has gone closes the link and falls back to the placeholder,
    // which turns the indicator off.
    m.module->RefreshPorts();
    EXPECT_EQ(m.module->PortText(), "< не найдено >");
    EXPECT_FALSE(m.link->active);
    EXPECT_FALSE(m.module->CanSwitchOn());
    EXPECT_EQ(m.module->Indicator(), 0);
    EXPECT_EQ(m.module->IndicatorHint(), "Выключено");
}

TEST(GpsModulePorts, AnotherPortWhileOnReopensAndNamesItInTheHint) {
    Module m({43, 0, 0}, {"/dev/ttyUSB0", "/dev/ttyUSB7"});
    m.module->RefreshPorts();
    ASSERT_TRUE(m.module->SwitchOn());
    ASSERT_EQ(m.link->opens, 1);
    // Choosing another port while on reopens the link on it, counted as a second open.
    m.module->SelectPort(1);
    EXPECT_EQ(m.link->path, "/dev/ttyUSB7");
    EXPECT_EQ(m.link->opens, 2);
    EXPECT_EQ(m.module->IndicatorHint(), "Включено (/dev/ttyUSB7): < ожидание >");
}

TEST(GpsModuleSwitch, AFailedSwitchOnSaysWhichPortAndStaysOff) {
    Module m;
    m.module->RefreshPorts();
    // The fake link is made to fail its open; the log sink is swapped only around the call and
    // restored at once.
    m.link->CanOpen = false;
    std::vector<std::string> log;
    auto previous = gps::setGpsLogSink([&](const std::string& l) { log.push_back(l); });
    Status on = m.module->SwitchOn();
    gps::setGpsLogSink(previous);
    ASSERT_FALSE(on);
    // The error message names the port that could not be opened.
    EXPECT_EQ(on.error().message,
              "Невозможно открыть порт /dev/ttyUSB0. Убедитесь, что устройство подключено именно "
              "к этому порту и функционирует правильно.");
    EXPECT_FALSE(m.module->Active());
    EXPECT_EQ(m.module->Indicator(), 0);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("[~] Active changing (Turn On)..."), std::string::npos);
}

TEST(GpsModuleSwitch, PowerTogglesAndCloseRemovesTheMarker) {
    Module m;
    m.module->RefreshPorts();
    // Power toggles: the first call switches on, the second off.
    EXPECT_EQ(*m.module->Power(), TGpsModule::TPowerResult::SwitchedOn);
    m.feed(fixAt(61.25, 73.5));
    EXPECT_EQ(*m.module->Power(), TGpsModule::TPowerResult::SwitchedOff);
    EXPECT_NE(m.marker(), nullptr); // switching off keeps the marker
    const std::size_t count = m.world.objects().size();
    m.module->CloseModule();
    EXPECT_EQ(m.marker(), nullptr);
    // CloseModule deletes the marker object from the map, so the object count falls by exactly
    // one.
    EXPECT_EQ(m.world.objects().size(), count - 1);
    EXPECT_FALSE(m.module->Visible);
}

TEST(GpsModuleSettings, DefaultsLoadClampAndSave) {
    TempDir dir;
    const auto file = dir.path() / "kgps.ini";
    struct Row {
        const char* rate;
        int index;
    } rows[] = {{"99", 13}, {"-4", 0}, {"9", 9}, {"junk", 5}};
    for (const Row& row : rows) {
        // The file is rewritten for each row and read by a new module, so the rows do not affect
        // one another.
        std::ofstream(file) << "[Config]\nGPS.BaudRate=" << row.rate
                            << "\nGPS.Lock=False\nGPS.Visible=False\n";
        Module m;
        ASSERT_TRUE(m.module->LoadSettings(file));
        EXPECT_EQ(m.module->BaudRateIndex(), row.index) << row.rate;
        // The loaded index reaches the link too, not only the module's setting.
        EXPECT_EQ(m.link->rate, row.index) << row.rate;
        EXPECT_FALSE(m.module->Lock);
        EXPECT_FALSE(m.module->Visible);
    }
    Module m;
    // A missing file is not an error; the defaults are index 5 with the lock on.
    EXPECT_TRUE(m.module->LoadSettings(dir.path() / "none.ini")); // missing: the defaults
    EXPECT_EQ(m.module->BaudRateIndex(), 5);
    EXPECT_TRUE(m.module->Lock);
    m.module->SetBaudRateIndex(11);
    m.module->Lock = false;
    ASSERT_TRUE(m.module->SaveSettings(file));
    Module again;
    ASSERT_TRUE(again.module->LoadSettings(file));
    EXPECT_EQ(again.module->BaudRateIndex(), 11);
    EXPECT_FALSE(again.module->Lock);
    // Visible was never changed from its default, so it is saved and read back as true.
    EXPECT_TRUE(again.module->Visible);
}

} // namespace
} // namespace kalvor::test
