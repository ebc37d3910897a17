// SPDX-License-Identifier: MIT
// kalvor-cli nmea on a log with comments, noise, binary, a cut-off line and a corrupt sentence.
#include "TempDir.h"

#include "NmeaText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kalvor::gps {
namespace {

struct Output {
    int status = -1;
    std::string text;
};

// Runs the nmea subcommand with the given arguments, captures stdout and stderr together, and maps
// a signal-ended or unstartable run to -1.
Output cli(const std::string& arguments) {
    Output out;
    FILE* pipe =
        ::popen((std::string(KALVOR_CLI_PATH) + " nmea " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.text.append(buf, n);
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Reads the number that follows the first "name": in the JSON text and returns -999 when the key
// is absent; the offset name.size() + 3 skips the two quotes and the colon.
double member(const std::string& json, const std::string& name) {
    const auto at = json.find("\"" + name + "\":");
    // strtod on a non-number such as null gives 0, so only the -999 result marks a missing key.
    return at == std::string::npos ? -999
                                   : std::strtod(json.c_str() + at + name.size() + 3, nullptr);
}

TEST(CliNmea, SurvivesNoiseAndAppliesOnlySoundSentences) {
    kalvor::test::TempDir dir;
    std::string log = "# Name: test receiver\n";
    // The explicit length of 15 keeps the embedded NUL byte, which would otherwise end the literal
    // at its first character.
    log += std::string("\x00\xff\xb5\x62\x01\x07garbage\r\n", 15);
    log += "$GPGGA,123519,4807.0\n"; // cut off
    // 5000.000 N and 00100.000 W are degrees and minutes, 50°0' and 1°0' west, which appear as lat
    // 50 and lon -1 below.
    log += test::withChecksum("GPGGA,1,5000.000,N,00100.000,W,1,08,0.9,5,M,1,M,,");
    log += test::withChecksum("GPGSV,1,1,02,11,72,160,41,28,07,321,");
    std::string corrupt = test::withChecksum("GPGGA,1,6000.000,N,00100.000,W,1,08,0.9,5,M,1,M,,");
    // Flipping the low bit of a character near the end makes the stated checksum disagree with the
    // body, while the position in the sentence still reads 60° north.
    corrupt[corrupt.size() - 3] ^= 1;
    log += corrupt;
    const auto file = dir.write("receiver.log", log);

    const auto checked = cli(file.string() + " --check-crc --json");
    ASSERT_EQ(checked.status, 0) << checked.text;
    EXPECT_NEAR(member(checked.text, "lat"), 50.0, 1e-9);
    EXPECT_NEAR(member(checked.text, "lon"), -1.0, 1e-9);
    // Two CRC errors are expected: the corrupt sentence and the cut-off line.
    EXPECT_EQ(member(checked.text, "error_crc"), 2); // the cut-off line has no checksum
    EXPECT_EQ(member(checked.text, "satellites_in_view"), 2);
    // The second satellite's SNR field is empty, and it must come out as JSON null rather than 0.
    EXPECT_NE(checked.text.find("\"prn\":\"28\",\"elevation\":7,\"azimuth\":321,\"snr\":null"),
              std::string::npos);
    // In the C++ source each backslash is doubled twice; the output text holds \\x00\\xFF, the
    // JSON escaping of the tool's \x00\xFF.
    EXPECT_NE(checked.text.find("\\\\x00\\\\xFF"), std::string::npos); // binary shown escaped
    EXPECT_EQ(checked.text.find("test receiver"), std::string::npos);  // comments skipped

    // Without the check the corrupt sentence is taken as it stands.
    const auto unchecked = cli(file.string() + " --json");
    // Without the check, the later corrupt sentence overrides the sound one, so the position
    // becomes 60°.
    EXPECT_NEAR(member(unchecked.text, "lat"), 60.0, 1e-9);

    const auto text = cli(file.string() + " --check-crc");
    EXPECT_NE(text.text.find("Position: 50.000000000 -1.000000000"), std::string::npos)
        << text.text;
    // The plain-text mode reports the rejected sentence by its type and the error name.
    EXPECT_NE(text.text.find(": sentence GPGGA error-crc"), std::string::npos);
}

TEST(CliNmea, AMissingFileIsAnError) {
    const auto out = cli("/nonexistent/receiver.log");
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.text.find("cannot read"), std::string::npos);
    // A directory is refused with the same status 1 as a missing file.
    EXPECT_EQ(cli("/tmp").status, 1);
    // An empty path gives status 2, kept apart from the read errors.
    EXPECT_EQ(cli("").status, 2);
}

} // namespace
} // namespace kalvor::gps
