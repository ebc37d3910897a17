// SPDX-License-Identifier: MIT
// Real receiver material from outside the project: gpsd's receiver logs with gpsd's own decodes,
// and pynmea2's test sentences with what its tests expect.
#include "gps/NMEAFields.h"
#include "gps/NMEAManager.h"

#include "TempDir.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <regex>
#include <sstream>

namespace kalvor::gps {
namespace {
namespace fs = std::filesystem;

// A trailing CR is removed, so CR LF and LF files split the same way. A last line without an
// ending is still returned, and empty input gives no lines.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// A text search rather than JSON parsing: the first `"name":` is found, and the +3 skips its two
// quotes and the colon. strtod yields 0 when no number follows.
std::optional<double> jsonMember(const std::string& json, const std::string& name) {
    const auto at = json.find("\"" + name + "\":");
    if (at == std::string::npos) return std::nullopt;
    return std::strtod(json.c_str() + at + name.size() + 3, nullptr);
}

// gpsd's last report of a kind (a "TPV" with a position, a "SKY" with satellites) and the
// input line that made gpsd send it (the n-th time that line occurs). gpsd reports at the end
// of a receiver's cycle, so a log may go on after its last report; comparisons are made at
// that point.
struct GpsdReport {
    std::string json;
    std::string trigger;
    int occurrence = 0;
};

// Lines not starting with '{' are input lines echoed into the check file. A matching report is
// paired with the latest echoed line, and later matches replace earlier ones, so the last one
// wins. Reports that come before any echoed line are skipped.
std::optional<GpsdReport> lastGpsdReport(const std::vector<std::string>& chk,
                                         const std::string& kind, const std::string& member) {
    std::optional<GpsdReport> report;
    std::vector<std::string> echoed;
    for (const auto& line : chk) {
        if (line.empty()) continue;
        if (line[0] != '{') {
            echoed.push_back(line);
            continue;
        }
        if (line.find("\"class\":\"" + kind + "\"") == std::string::npos || echoed.empty() ||
            line.find("\"" + member + "\":") == std::string::npos)
            continue;
        GpsdReport r{line, echoed.back(), 0};
        // If the trigger line was echoed three times up to the report, occurrence is 3, and
        // feedLog stops at its third appearance.
        for (const auto& e : echoed)
            r.occurrence += e == r.trigger;
        report = r;
    }
    return report;
}

// Feeds a log, "#" lines skipped, up to the line that triggered `report` (all of it without).
void feedLog(TkvNMEAManager& nmea, const fs::path& log, const std::optional<GpsdReport>& report) {
    // Lines come back without endings, so each is fed with CR LF. Feeding stops right after the
    // trigger's n-th occurrence is fed.
    int seen = 0;
    for (const auto& line : splitLines(test::readFile(log))) {
        if (!line.empty() && line[0] == '#') continue;
        nmea.Feed(line + "\r\n");
        if (report && line == report->trigger && ++seen == report->occurrence) break;
    }
}

// With error_code, a missing folder gives an empty list, and the tests skip instead of throwing.
// Sorting keeps the order stable between runs.
std::vector<fs::path> gpsdLogs() {
    std::vector<fs::path> logs;
    const auto folder = test::sharedTestData() / "nmea" / "gpsd";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".log") logs.push_back(entry.path());
    std::sort(logs.begin(), logs.end());
    return logs;
}

TEST(ReceiverLogs, FinalPositionAgreesWithGpsd) {
    KALVOR_NEED_TESTDATA("nmea/gpsd");
    const auto logs = gpsdLogs();
    if (logs.empty()) GTEST_SKIP() << "gpsd logs are not installed";
    int compared = 0;
    for (const auto& log : logs) {
        SCOPED_TRACE(log.filename().string());
        // Only a TPV report that carries "lat" counts as a position.
        const auto fix =
            lastGpsdReport(splitLines(test::readFile(log.string() + ".chk")), "TPV", "lat");
        TkvNMEAManager nmea; // checksums checked
        feedLog(nmea, log, fix);
        const auto& s = nmea.State();
        // A log where gpsd reported no position must not give one here either.
        if (!fix) {
            EXPECT_FALSE(s.HasPosition); // gpsd found no position in it either
            continue;
        }
        ASSERT_TRUE(s.HasPosition);
        // Positions are compared in degrees to 1e-6.
        EXPECT_NEAR(degrees(s.Latitude), *jsonMember(fix->json, "lat"), 1e-6);
        EXPECT_NEAR(degrees(s.Longitude), *jsonMember(fix->json, "lon"), 1e-6);
        ++compared;
    }
    // The minimum count makes the test fail if most logs silently stop being compared.
    EXPECT_GE(compared, 40);
}

// gpsd shows an unknown elevation, azimuth or SNR as 0, and renumbers satellites of systems
// other than GPS, GLONASS and QZSS (BeiDou 201 becomes 401); those are compared by count only.
TEST(ReceiverLogs, SatelliteTableAgreesWithGpsd) {
    KALVOR_NEED_TESTDATA("nmea/gpsd");
    const auto logs = gpsdLogs();
    if (logs.empty()) GTEST_SKIP() << "gpsd logs are not installed";
    // Captures the PRN, then el, az and ss in that order, each optional. An absent one reads as 0,
    // which matches gpsd's 0 for unknown.
    const std::regex satellite(
        R"re(\{"PRN":(\d+)(?:,"el":(-?[\d.]+))?(?:,"az":(-?[\d.]+))?(?:,"ss":(-?[\d.]+))?)re");
    int compared = 0;
    for (const auto& log : logs) {
        SCOPED_TRACE(log.filename().string());
        const auto sky =
            lastGpsdReport(splitLines(test::readFile(log.string() + ".chk")), "SKY", "PRN");
        if (!sky) continue;
        TkvNMEAManager nmea;
        feedLog(nmea, log, sky);
        const auto& ours = nmea.Satellites().Satellites();
        std::size_t theirs = 0;
        for (std::sregex_iterator it(sky->json.begin(), sky->json.end(), satellite), end; it != end;
             ++it, ++theirs) {
            const auto& m = *it;
            const int prn = std::stoi(m[1]);
            auto value = [&](int i) { return m[i].matched ? std::stod(m[i]) : 0.0; };
            const auto found = std::find_if(ours.begin(), ours.end(), [&](const TkSatellite& t) {
                // Satellites are matched on the numeric value of Number, so "03" matches PRN 3.
                return nmeaInteger(t.Number) == prn;
            });
            if (found == ours.end()) {
                // Only renumbered satellites above 200 may be missing here. They are then checked
                // only through the total count.
                EXPECT_GT(prn, 200) << "PRN " << prn << " missing";
                continue;
            }
            SCOPED_TRACE("PRN " + m[1].str());
            EXPECT_EQ(found->Elevation.value_or(0), value(2));
            EXPECT_EQ(found->Azimuth.value_or(0), value(3));
            EXPECT_EQ(found->SNR.value_or(0), value(4));
        }
        // The total counts must agree, renumbered satellites included.
        EXPECT_EQ(ours.size(), theirs);
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

TEST(ReceiverLogs, WholeLogsWithAndWithoutChecksumsParseWithoutFault) {
    KALVOR_NEED_TESTDATA("nmea/gpsd");
    const auto logs = gpsdLogs();
    if (logs.empty()) GTEST_SKIP() << "gpsd logs are not installed";
    // Every whole file is fed once with checksum checking on and once with it off. The only
    // demands are some message and no satellite with an empty number.
    for (bool check : {true, false}) {
        for (const auto& log : logs) {
            TkvNMEAManager nmea;
            nmea.SetCheckCRC(check);
            int sentences = 0;
            nmea.OnMessageNMEA = [&](TkvNMEAManager&, const std::string&,
                                     const std::vector<std::string>&,
                                     TkvNMEAResult) { ++sentences; };
            nmea.Feed(test::readFile(log)); // binary, "#" lines and all
            EXPECT_GT(sentences, 0) << log.filename();
            for (const auto& sat : nmea.Satellites().Satellites())
                EXPECT_FALSE(sat.Number.empty()) << log.filename();
        }
    }
}

// pynmea2's sentences: the checksum status column, and the outcomes its tests assert except
// the ones marked as that library's own choice.
TEST(ReceiverLogs, PynmeaSentencesMeetTheirExpectations) {
    KALVOR_NEED_TESTDATA("nmea/pynmea2/sentences.tsv");
    KALVOR_NEED_TESTDATA("nmea/pynmea2/expected.tsv");
    const auto folder = test::sharedTestData() / "nmea" / "pynmea2";
    const auto sentences = splitLines(test::readFile(folder / "sentences.tsv"));
    const auto expected = splitLines(test::readFile(folder / "expected.tsv"));
    if (sentences.empty() || expected.empty()) GTEST_SKIP() << "pynmea2 tables are not installed";

    // Each sentence goes to a fresh parser. The last reported result is returned, or nullopt if
    // none came, together with the state.
    auto run = [](const std::string& text) {
        TkvNMEAManager nmea;
        std::optional<TkvNMEAResult> result;
        nmea.OnMessageNMEA = [&](TkvNMEAManager&, const std::string&,
                                 const std::vector<std::string>&, TkvNMEAResult r) { result = r; };
        nmea.Feed(text + "\r\n");
        return std::make_pair(result, nmea.State());
    };

    for (const auto& row : sentences) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> c;
        std::stringstream cs(row);
        for (std::string cell; std::getline(cs, cell, '\t');)
            c.push_back(cell);
        // Four tab-separated columns, of which c[2] is the checksum status and c[3] the sentence
        // text.
        ASSERT_EQ(c.size(), 4u) << row;
        SCOPED_TRACE(c[3]);
        const auto [result, state] = run(c[3]);
        if (c[3].find('$') == std::string::npos) {
            EXPECT_FALSE(result); // only a line
        } else if (c[2] == "none" || c[3].back() == '\\') {
            EXPECT_EQ(result, nrErrorCRC);
        } else {
            EXPECT_NE(result, nrErrorCRC);
        }
    }

    const std::regex position("lat (-?[0-9.]+); lon (-?[0-9.]+)");
    int checked = 0;
    for (const auto& row : expected) {
        const auto tab = row.find('\t');
        if (row.empty() || row[0] == '#' || tab == std::string::npos) continue;
        const std::string text = row.substr(0, tab);
        const std::string what = row.substr(tab + 1);
        if (what.find("[pynmea2") != std::string::npos) continue;
        SCOPED_TRACE(text);
        const auto [result, state] = run(text);
        // Assumes "$" plus a two-letter talker, so "$GPGGA,..." gives "GGA".
        const std::string type = text.size() > 6 ? text.substr(3, 3) : "";
        const bool handled = type == "GGA" || type == "RMC" || type == "GSA" || type == "GSV";
        std::smatch m;
        const bool hasPosition = std::regex_search(what, m, position);
        // The rules are tried in order: a checksum error first, then any mark of invalid, error or
        // corrupt must not succeed, then a handled type with a position or a "valid" mark must
        // succeed. Other rows are skipped and not counted.
        if (what.rfind("checksum error", 0) == 0) {
            EXPECT_EQ(result, nrErrorCRC);
        } else if (what.rfind("not valid", 0) == 0 || what.find("error") != std::string::npos ||
                   what.rfind("corrupt", 0) == 0) {
            EXPECT_NE(result, nrSuccess);
        } else if (handled && (hasPosition || what.rfind("valid", 0) == 0 ||
                               what.find("sentence valid") != std::string::npos ||
                               what.find("; valid") != std::string::npos)) {
            EXPECT_EQ(result, nrSuccess);
        } else {
            continue;
        }
        if (hasPosition) {
            // Positions taken from the expected text are compared in degrees to 1e-9.
            EXPECT_NEAR(degrees(state.Latitude), std::stod(m[1]), 1e-9);
            EXPECT_NEAR(degrees(state.Longitude), std::stod(m[2]), 1e-9);
        }
        ++checked;
    }
    // At least ten rows must have been checked, so a table missing most rows still fails.
    EXPECT_GE(checked, 10);
}

} // namespace
} // namespace kalvor::gps
