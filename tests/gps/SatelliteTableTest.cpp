// SPDX-License-Identifier: MIT
#include "gps/NMEAManager.h"

#include "NmeaText.h"

#include <gtest/gtest.h>

namespace kalvor::gps {
namespace {
using test::withChecksum;

// One GPS cycle of three messages for nine satellites; two are in view without a signal.
const std::string kCycle =
    withChecksum("GPGSV,3,1,09,03,41,071,38,06,15,299,29,11,72,160,41,17,33,118,35") +
    withChecksum("GPGSV,3,2,09,19,52,233,30,22,11,318,22,28,07,321,,30,06,289,") +
    withChecksum("GPGSV,3,3,09,32,04,042,");

std::vector<std::string> numbers(const TkSatelliteManager& sky) {
    std::vector<std::string> out;
    for (const auto& s : sky.Satellites())
        out.push_back(s.Talker + s.Number);
    return out;
}

TEST(SatelliteTable, ACycleListsEverySatelliteInView) {
    TkvNMEAManager nmea;
    int successes = 0;
    nmea.OnMessageNMEA = [&](TkvNMEAManager&, const std::string&, const std::vector<std::string>&,
                             TkvNMEAResult r) { successes += r == nrSuccess; };
    nmea.Feed(kCycle);
    EXPECT_EQ(successes, 3);
    const auto& sky = nmea.Satellites();
    EXPECT_EQ(sky.SatellitesInView, 9);
    EXPECT_EQ(sky.TotalMessages, 3);
    EXPECT_EQ(sky.MessageNumber, 3);
    EXPECT_EQ(numbers(sky), (std::vector<std::string>{"GP03", "GP06", "GP11", "GP17", "GP19",
                                                      "GP22", "GP28", "GP30", "GP32"}));
    const auto* s11 = sky.Find("GP", "11");
    ASSERT_TRUE(s11);
    EXPECT_EQ(s11->Elevation, 72);
    EXPECT_EQ(s11->Azimuth, 160);
    EXPECT_EQ(s11->SNR, 41);
    const auto* s28 = sky.Find("GP", "28");
    ASSERT_TRUE(s28);
    EXPECT_EQ(s28->Elevation, 7);
    EXPECT_FALSE(s28->SNR); // in view, not tracked
}

TEST(SatelliteTable, MessageOneReplacesOnlyItsTalkersEntries) {
    TkvNMEAManager nmea;
    nmea.Feed(kCycle);
    nmea.Feed(withChecksum("GLGSV,1,1,02,65,10,100,30,66,20,200,"));
    EXPECT_EQ(nmea.Satellites().Satellites().size(), 11u);
    EXPECT_EQ(nmea.Satellites().SatellitesInView, 11);

    // The next GPS cycle starts: its first message drops the old GPS entries, GLONASS stays.
    nmea.Feed(withChecksum("GPGSV,1,1,02,11,73,161,43,05,10,010,11"));
    EXPECT_EQ(numbers(nmea.Satellites()),
              (std::vector<std::string>{"GL65", "GL66", "GP11", "GP05"}));
    EXPECT_EQ(nmea.Satellites().Find("GP", "11")->SNR, 43);
    EXPECT_EQ(nmea.Satellites().SatellitesInView, 4);

    // A later message of a cycle overwrites a satellite listed again.
    nmea.Feed(withChecksum("GPGSV,2,2,02,05,11,011,12"));
    EXPECT_EQ(nmea.Satellites().Find("GP", "05")->SNR, 12);
    EXPECT_EQ(nmea.Satellites().Satellites().size(), 4u);
}

TEST(SatelliteTable, PaddingAndSignalIdsAreAccepted) {
    TkvNMEAManager nmea;
    // Empty padding blocks at the end of a cycle, and the NMEA 4.10 signal id after the last block.
    nmea.Feed(withChecksum("GPGSV,1,1,02,11,72,160,41,14" + std::string(7, ',')));
    nmea.Feed(withChecksum("GAGSV,1,1,01,07,45,120,40,7"));
    EXPECT_EQ(numbers(nmea.Satellites()), (std::vector<std::string>{"GP11", "GP14", "GA07"}));
    EXPECT_FALSE(nmea.Satellites().Find("GP", "14")->Elevation);
}

} // namespace
} // namespace kalvor::gps
