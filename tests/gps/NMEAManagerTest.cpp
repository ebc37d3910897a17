// SPDX-License-Identifier: MIT
#include "gps/NMEAManager.h"
#include "gps/GpsLog.h"

#include "NmeaText.h"

#include <gtest/gtest.h>

#include <numbers>
#include <regex>
#include <stdexcept>

namespace kalvor::gps {
namespace {
using test::withChecksum;

// Expected coordinates are written in degrees and scaled to the radians the state holds.
constexpr double kDeg = std::numbers::pi / 180.0;
// A GGA line with its correct checksum and CR LF ending. Several tests feed it and compare against
// its fields.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// One OnMessageNMEA call: the sentence name, all split fields and the outcome.
struct Message {
    std::string name;
    std::vector<std::string> params;
    TkvNMEAResult result;
};

// A parser with its events recorded.
struct Recorder {
    TkvNMEAManager nmea;
    std::vector<std::string> lines;
    std::vector<Message> messages;

    // The handlers capture `this`, so a Recorder must stay where it was built. A copy would still
    // write into the original's vectors.
    Recorder() {
        nmea.OnNewLine = [this](TkvNMEAManager&, const std::string& l) { lines.push_back(l); };
        nmea.OnMessageNMEA = [this](TkvNMEAManager&, const std::string& name,
                                    const std::vector<std::string>& params, TkvNMEAResult result) {
            messages.push_back({name, params, result});
        };
    }
    const TkvReceiverState& state() const { return nmea.State(); }
    // Each call must produce exactly one message. When none arrives, nrErrorStruct is returned so
    // the caller's comparison still has a defined value.
    TkvNMEAResult feed(const std::string& text) {
        const auto before = messages.size();
        nmea.Feed(text);
        EXPECT_EQ(messages.size(), before + 1) << text;
        return messages.size() > before ? messages.back().result : nrErrorStruct;
    }
};

TEST(NMEAManager, ParsesTheTextbookGgaWithItsChecksum) {
    Recorder r;
    ASSERT_TRUE(r.nmea.CheckCRC()); // on unless the user switches it off
    EXPECT_EQ(r.feed(kGga), nrSuccess);
    const auto& s = r.state();
    EXPECT_DOUBLE_EQ(s.Latitude, (48 + 7.038 / 60) * kDeg);
    EXPECT_DOUBLE_EQ(s.Longitude, (11 + 31.0 / 60) * kDeg);
    EXPECT_TRUE(s.HasPosition);
    EXPECT_EQ(s.FixQuality, 1);
    EXPECT_EQ(s.SatelliteCount, 8);
    EXPECT_EQ(s.HDOP, 0.9);
    EXPECT_EQ(s.Altitude, 545.4);
    EXPECT_EQ(s.AltitudeUnit, "M");
    EXPECT_EQ(s.GeoidSeparation, 46.9);
    EXPECT_FALSE(s.DGPSAge); // empty: unknown
    EXPECT_NE(s.FixTime, std::chrono::system_clock::time_point{});
    // OnNewLine gets the line without its CR LF, hence the two characters dropped from kGga.
    ASSERT_EQ(r.lines, std::vector<std::string>{kGga.substr(0, kGga.size() - 2)});
    const auto& m = r.messages.back();
    EXPECT_EQ(m.name, "GPGGA");
    // Index 0 holds the name, so field k of the sentence is params[k], and the last entry is the
    // checksum text without its "*".
    ASSERT_EQ(m.params.size(), 16u); // name, 14 fields, checksum text
    EXPECT_EQ(m.params[2], "4807.038");
    EXPECT_EQ(m.params.back(), "47");
}

TEST(NMEAManager, SouthAndWestAreNegative) {
    Recorder r;
    // "S" negates the latitude, and the eastern longitude stays positive.
    r.feed(withChecksum("GPGGA,123519,4807.038,S,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_DOUBLE_EQ(r.state().Latitude, -(48 + 7.038 / 60) * kDeg);
    EXPECT_GT(r.state().Longitude, 0);
    EXPECT_EQ(r.feed(withChecksum("GPRMC,081500,A,5312.50,S,07215.75,W,010.0,054.7,141226,,")),
              nrSuccess);
    EXPECT_DOUBLE_EQ(r.state().Latitude, -(53 + 12.50 / 60) * kDeg);
    EXPECT_DOUBLE_EQ(r.state().Longitude, -(72 + 15.75 / 60) * kDeg);
    // 10.0 knots times 1.852 gives 18.52 km/h.
    EXPECT_NEAR(*r.state().Speed, 18.52, 1e-12); // knots to km/h
    EXPECT_EQ(r.state().Course, 54.7);
    // Status "A" is stored as 0. Status "V" gives 1, as shown further down.
    EXPECT_EQ(r.state().RMCStatus, 0);
}

TEST(NMEAManager, EveryTalkerGivesAPosition) {
    // Each talker prefix is accepted for GGA and RMC, and the reported name keeps the prefix.
    for (const char* talker : {"GP", "GN", "GL", "GA", "GB", "BD", "QZ", "IN"}) {
        SCOPED_TRACE(talker);
        Recorder r;
        EXPECT_EQ(r.feed(withChecksum(std::string(talker) +
                                      "GGA,1,5000.000,N,00100.000,W,1,08,0.9,5,M,1,M,,")),
                  nrSuccess);
        EXPECT_DOUBLE_EQ(r.state().Latitude, 50 * kDeg);
        EXPECT_EQ(r.feed(withChecksum(std::string(talker) + "RMC,1,A,5100.000,N,00100.000,W,,,,,")),
                  nrSuccess);
        EXPECT_DOUBLE_EQ(r.state().Latitude, 51 * kDeg);
        EXPECT_EQ(r.messages.back().name, std::string(talker) + "RMC");
    }
}

// Three framing failures: a checksum one off from the correct 47, no "*" at all, and non-hex
// digits. None of them may touch the state.
TEST(NMEAManager, AWrongOrMissingChecksumIsReportedAndAppliedToNothing) {
    Recorder r;
    const std::string bad = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n";
    EXPECT_EQ(r.feed(bad), nrErrorCRC);
    EXPECT_EQ(r.feed("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n"),
              nrErrorCRC);
    EXPECT_EQ(r.feed("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*ZZ\r\n"),
              nrErrorCRC);
    EXPECT_FALSE(r.state().HasPosition);
    EXPECT_EQ(r.state().FixQuality, 0);

    // With checking off, the same line with the wrong checksum is applied in full.
    r.nmea.SetCheckCRC(false); // the user's choice: the checksum is not looked at
    EXPECT_EQ(r.feed(bad), nrSuccess);
    EXPECT_TRUE(r.state().HasPosition);
}

// Sentence types without a handler still reach OnMessageNMEA under their own name, but as
// structure errors.
TEST(NMEAManager, OtherTypesAreReportedAsStructErrors) {
    Recorder r;
    EXPECT_EQ(r.feed(withChecksum("GPVTG,054.7,T,,M,5.5,N,10.2,K,A")), nrErrorStruct);
    EXPECT_EQ(r.feed(withChecksum("PGRME,12.0,M,30.0,M,20.0,M")), nrErrorStruct);
    EXPECT_EQ(r.messages[0].name, "GPVTG");
    // With a bad checksum even an unhandled type is reported as a checksum error, so the checksum
    // is judged before the type.
    r.nmea.Feed("$GPVTG,054.7,T,,M,5.5,N,10.2,K,A*30\r\n");
    EXPECT_EQ(r.messages.back().result, nrErrorCRC);
}

// A no-fix sentence still updates FixQuality and SatelliteCount, but the last position is kept.
TEST(NMEAManager, NoFixSentencesKeepThePosition) {
    Recorder r;
    r.feed(kGga);
    const double lat = r.state().Latitude;
    EXPECT_EQ(r.feed(withChecksum("GPGGA,072040.000,,,,,0,00,,,M,0.0,M,,0000")), nrNoFix);
    EXPECT_EQ(r.state().FixQuality, 0);
    EXPECT_EQ(r.state().SatelliteCount, 0);
    EXPECT_EQ(r.state().Latitude, lat);
    // A receiver that still repeats its last position while it has lost the fix.
    EXPECT_EQ(r.feed(withChecksum("GPGGA,1,1000.000,N,01000.000,E,0,00,,,M,,M,,")), nrNoFix);
    // Status "V" gives nrNoFix even when position fields are present, and sets RMCStatus to 1.
    EXPECT_EQ(r.feed(withChecksum("GPRMC,123519.00,V,1000.000,N,01000.000,E,,,230394,,")), nrNoFix);
    EXPECT_EQ(r.state().RMCStatus, 1);
    // Mode "N" (NMEA 2.3) marks the data as not valid even with status "A".
    EXPECT_EQ(r.feed(withChecksum("GPRMC,123519.00,A,1000.000,N,01000.000,E,,,230394,,,N")),
              nrNoFix);
    EXPECT_EQ(r.state().Latitude, lat);
    EXPECT_TRUE(r.state().HasPosition);
}

TEST(NMEAManager, EmptyOptionalFieldsAreUnknownAndTheRestApplies) {
    Recorder r;
    // Quality 2 with empty altitude and satellite count: the position applies, and the empty
    // fields become empty optionals.
    EXPECT_EQ(r.feed(withChecksum("GPGGA,1,4807.038,N,01131.000,E,2,,,,M,,M,2.5,0123")), nrSuccess);
    EXPECT_TRUE(r.state().HasPosition);
    EXPECT_FALSE(r.state().Altitude);
    EXPECT_FALSE(r.state().SatelliteCount);
    EXPECT_EQ(r.state().DGPSAge, 2.5); // fractional ages are common
    EXPECT_EQ(r.state().DGPSStation, "0123");
    // A receiver standing still sends no course; older ones stop after the course.
    EXPECT_EQ(r.feed(withChecksum("GPRMC,1,A,4807.038,N,01131.000,E,0.0,,230394,,")), nrSuccess);
    EXPECT_EQ(r.state().Speed, 0.0);
    EXPECT_FALSE(r.state().Course);
    // An RMC cut right after an empty speed and course still succeeds, and it clears Speed.
    EXPECT_EQ(r.feed(withChecksum("GPRMC,1,A,4807.038,N,01131.000,E,,")), nrSuccess);
    EXPECT_FALSE(r.state().Speed);
}

TEST(NMEAManager, GsaStoresModeFixTypeUsedSatellitesAndDops) {
    Recorder r;
    EXPECT_EQ(r.feed(withChecksum("GPGSA,A,3,03,,,08,,11,19,27,,,,,1.8,1.4,1.1")), nrSuccess);
    // `s` is a reference, so after the second feed it shows the new values.
    const auto& s = r.state();
    // Selection "A" maps to 1 and "M" to 0. Fix type field 3 is stored as 2, and field 1 as 0.
    EXPECT_EQ(s.SelectionMode, 1);
    EXPECT_EQ(s.FixType, 2);
    // Only the non-empty slots of the twelve are kept, in order, and their count also sets
    // SatelliteCount.
    EXPECT_EQ(s.UsedSatellites, (std::vector<std::string>{"03", "08", "11", "19", "27"}));
    EXPECT_EQ(s.SatelliteCount, 5);
    EXPECT_EQ(s.PDOP, 1.8);
    EXPECT_EQ(s.HDOP, 1.4);
    EXPECT_EQ(s.VDOP, 1.1);
    // Fifteen commas give twelve empty satellite slots and three empty DOPs, which clear the used
    // list and PDOP.
    EXPECT_EQ(r.feed(withChecksum("GPGSA,M,1" + std::string(15, ','))), nrSuccess);
    EXPECT_EQ(s.SelectionMode, 0);
    EXPECT_EQ(s.FixType, 0);
    EXPECT_TRUE(s.UsedSatellites.empty());
    EXPECT_FALSE(s.PDOP);
}

// Each line is well framed (right checksum) but its content is broken: it is reported as a
// structure error and changes nothing.
TEST(NMEAManager, MalformedSentencesChangeNothing) {
    // withChecksum makes each checksum right, so only the content can make these fail.
    const char* bodies[] = {
        "GPGGA,1,,,,,1,08,0.9,545.4,M,46.9,M,,",                     // fix without a position
        "GPGGA,1,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",  // hemisphere letter
        "GPGGA,1,4807.038,N,01131.000,,1,08,0.9,545.4,M,46.9,M,,",   // hemisphere missing
        "GPGGA,1,4867.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",  // 67 minutes
        "GPGGA,1,9107.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",  // beyond the pole
        "GPGGA,1,4807.038,N,01131.000,E,9,08,0.9,545.4,M,46.9,M,,",  // quality digit
        "GPGGA,1,4807.038,N,01131.000,E,1,8.5,0.9,545.4,M,46.9,M,,", // satellite count
        "GPGGA,1,4807.038,N,01131.000,E,1,08,0.9,54x.4,M,46.9,M,,",  // altitude
        "GPGGA,1,4807.038,N,01131.000,E,1",                          // cut off
        "GPRMC,1,,4807.038,N,01131.000,E,,,230394,,",                // empty status
        "GPRMC,1,A,4807.038,N,01131.000,E,fast,,230394,,",           // speed
        "GPGSA,X,3,03,,,08,,11,19,27,,,,,1.8,1.4,1.1",               // selection mode
        "GPGSA,A,4,03,,,08,,11,19,27,,,,,1.8,1.4,1.1",               // fix type
        "GPGSA,A,3,02,07",                                           // cut off
        "GPGSV,3,4,09,21,05,050,20",                                 // message 4 of 3
        "GPGSV,1,1,09,21,05,050",                                    // cut-off block
        "GPGSV,1,1,09,21,05,050,2x",                                 // SNR
        "GPGGA",                                                     // name only
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // A fresh parser for each body, so no earlier sentence can mask a partial update.
        Recorder r;
        EXPECT_EQ(r.feed(withChecksum(body)), nrErrorStruct);
        EXPECT_FALSE(r.state().HasPosition);
        EXPECT_EQ(r.state().FixQuality, 0);
        EXPECT_FALSE(r.state().SatelliteCount);
        EXPECT_FALSE(r.state().HDOP);
        // Broken GSV lines must not leave even part of a satellite table behind.
        EXPECT_TRUE(r.nmea.Satellites().Satellites().empty());
    }
}

TEST(NMEAManager, LineAssemblyKeepsTheRawLineAndSplitsOnlyAfterTheDollar) {
    Recorder r;
    // A line without "$" is reported only as a raw line and never as a message.
    r.nmea.Feed("no sentence here\r\n");
    EXPECT_EQ(r.lines.back(), "no sentence here");
    EXPECT_TRUE(r.messages.empty());

    r.nmea.Feed("noise" + kGga);
    // Text before "$" stays in the raw line, but splitting starts at the "$", so the name is
    // clean.
    EXPECT_EQ(r.lines.back(), "noise" + kGga.substr(0, kGga.size() - 2));
    EXPECT_EQ(r.messages.back().params[0], "GPGGA");
    EXPECT_EQ(r.messages.back().result, nrSuccess);

    // CR alone does not end a line; a second "$" is text of the current field, which the
    // checksum then rejects.
    r.nmea.Feed("$GPGGA,1,48\r$GPRMC,1,A*00\r\n");
    EXPECT_EQ(r.lines.back(), "$GPGGA,1,48$GPRMC,1,A*00");
    // The second "$" lands in field 2 as plain text.
    EXPECT_EQ(r.messages.back().params[2], "48$GPRMC");
    EXPECT_EQ(r.messages.back().result, nrErrorCRC);

    // Byte by byte gives the same as at once.
    Recorder slow;
    // Line assembly keeps its state across Feed calls, so single characters, CR LF included, add
    // up to one message.
    for (char c : kGga)
        slow.nmea.Feed(c);
    EXPECT_EQ(slow.messages.size(), 1u);
    EXPECT_EQ(slow.state().Latitude, r.state().Latitude);
}

// Index 0 is '$', so the noise starts like a sentence and has no line end in 100000 bytes.
TEST(NMEAManager, OverlongLinesAreCutAndTheStreamRecovers) {
    Recorder r;
    // A receiver at the wrong speed: noise with the odd "$" and no line end for a long time.
    std::string noise;
    for (int i = 0; i < 100000; ++i)
        noise.push_back(static_cast<char>(i % 7 == 0 ? '$' : 'a' + i % 26));
    r.nmea.Feed(noise);
    r.nmea.Feed("\n" + kGga);
    ASSERT_EQ(r.lines.size(), 2u);
    // The line is cut at kMaxLineLength and reported at once as a structure error. The rest of the
    // noise is dropped up to the "\n", which itself produces no extra line, so only two lines
    // appear.
    EXPECT_EQ(r.lines[0].size(), TkvNMEAManager::kMaxLineLength);
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].result, nrErrorStruct);
    EXPECT_EQ(r.messages[1].result, nrSuccess);
}

TEST(NMEAManager, AThrowingHandlerIsLoggedAndTheStreamGoesOn) {
    std::vector<std::string> log;
    // setGpsLogSink returns the previous sink, which is put back once the feed is done.
    auto previous = setGpsLogSink([&](const std::string& line) { log.push_back(line); });
    TkvNMEAManager nmea;
    int calls = 0;
    nmea.OnMessageNMEA = [&](TkvNMEAManager&, const std::string&, const std::vector<std::string>&,
                             TkvNMEAResult) {
        ++calls;
        throw std::runtime_error("handler broke");
    };
    nmea.Feed(kGga + kGga);
    setGpsLogSink(previous);
    // Both sentences reach the handler, so an exception from the first does not stop the second.
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("] [-] [TkvNMEAManager.OnMessageNMEA] <handler broke>"),
              std::string::npos);
    // Each log line starts with a bracketed day.month.year hour:minute:second stamp.
    EXPECT_TRUE(std::regex_search(log[0], std::regex(R"(^\[\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\] )")))
        << log[0];
    // The position is applied even though every handler call threw.
    EXPECT_TRUE(nmea.State().HasPosition);
}

TEST(NMEAManager, WithoutAPortItStaysInactive) {
    TkvNMEAManager nmea;
    int deactivated = 0;
    nmea.OnDeactivate = [&](TkvNMEAManager&) { ++deactivated; };
    // With no port the open fails, Active stays false, and OnDeactivate fires once to report the
    // closed state.
    nmea.SetActive(true);
    EXPECT_FALSE(nmea.Active());
    EXPECT_EQ(deactivated, 1); // a failed open reports the closed state
    nmea.SetActive(false);
    // Deactivating an already inactive parser fires no further event.
    EXPECT_EQ(deactivated, 1);
}

} // namespace
} // namespace kalvor::gps
