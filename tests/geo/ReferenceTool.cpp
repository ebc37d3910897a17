// SPDX-License-Identifier: MIT
#include "ReferenceTool.h"

#include "TempDir.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

namespace kalvor::test {

bool hasProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Without PATH only the two standard folders are searched.
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::error_code ec;
        // The error_code form turns an unreadable folder into a miss instead of an exception; only
        // existence is checked, not whether the file can be run.
        if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / name, ec))
            return true;
    }
    return false;
}

ToolRun runTool(const std::string& commandLine, const std::string& input) {
    TempDir dir;
    const auto in = dir.write("in.txt", input);
    const auto err = dir / "err.txt";
    // Standard input comes from a file in the temporary folder and standard error goes to another,
    // both quoted for the shell, so only standard output goes through the pipe.
    const std::string full = commandLine + " < '" + in.string() + "' 2> '" + err.string() + "'";
    ToolRun run;
    FILE* pipe = ::popen(full.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // A command ended by a signal reports -1, as does a failed popen above.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readFile(err);
    return run;
}

std::vector<std::vector<double>> numbersPerLine(const std::string& text) {
    std::vector<std::vector<double>> lines;
    std::stringstream all(text);
    std::string line;
    while (std::getline(all, line)) {
        std::vector<double> values;
        std::stringstream words(line);
        std::string word;
        while (words >> word) {
            char* end = nullptr;
            const double v = std::strtod(word.c_str(), &end);
            // Only words read to their end count, so "12abc" is skipped; a line with no numbers
            // still adds an empty vector, keeping indices equal to line numbers.
            if (end && *end == '\0' && end != word.c_str()) values.push_back(v);
        }
        lines.push_back(std::move(values));
    }
    return lines;
}

double groundDistance(double lat1, double lon1, double lat2, double lon2) {
    // WGS 84 semi-major axis in metres and squared eccentricity.
    const double a = 6378137.0, e2 = 0.0066943799901413;
    const double phi = (lat1 + lat2) / 2 * M_PI / 180;
    const double w = std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    // Radii of curvature along the meridian and the prime vertical at the mean latitude.
    const double meridian = a * (1 - e2) / (w * w * w), prime = a / w;
    double dlon = lon2 - lon1;
    // Wraps the longitude difference into -180..180: 179 to -179 gives -358, then 2.
    if (dlon > 180) dlon -= 360;
    if (dlon < -180) dlon += 360;
    const double dy = (lat2 - lat1) * M_PI / 180 * meridian;
    const double dx = dlon * M_PI / 180 * prime * std::cos(phi);
    return std::hypot(dx, dy);
}

double seriesTolerance(double degreesFromCentralMeridian) {
    const double d = std::fabs(degreesFromCentralMeridian);
    // The 1e-9 keeps a distance of exactly 4 or 6 that picked up rounding in the lower band.
    if (d <= 4 + 1e-9) return 3e-5;
    if (d <= 6 + 1e-9) return 1e-3;
    return 2e-2;
}

} // namespace kalvor::test
