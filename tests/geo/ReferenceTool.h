// SPDX-License-Identifier: MIT
#pragma once
// Running an outside program (the reference tools, kalvor-cli) with text on standard input.
#include <optional>
#include <string>
#include <vector>

namespace kalvor::test {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// True when an executable of that name is on PATH.
bool hasProgram(const std::string& name);

// Runs a shell command line (fixed text of the test, no outside input) with `input` on its
// standard input.
ToolRun runTool(const std::string& commandLine, const std::string& input = {});

// The numbers of each line of the text; words that are not numbers are skipped.
std::vector<std::vector<double>> numbersPerLine(const std::string& text);

// The geodesic-free distance, metres, between two nearby points (degrees) on WGS 84: the
// latitude difference along the meridian and the longitude difference along the parallel.
double groundDistance(double lat1, double lon1, double lat2, double lon2);

// What the series may differ from the exact projection at that distance from the central
// meridian (degrees): 3e-5 m within 4 degrees, 1e-3 m within 6, 2e-2 m within 9.
double seriesTolerance(double degreesFromCentralMeridian);

} // namespace kalvor::test
