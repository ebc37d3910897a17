// SPDX-License-Identifier: MIT
// kalvor-cli tm: Transverse Mercator and UTM conversions on WGS 84, one point from the
// command line or many from standard input. Angles are decimal degrees on the command line
// and in the output; grid values are metres. Numbers print with full precision (the shortest
// text that reads back to the same double).
#include "CommandRegistry.h"

#include "geo/CoordinateText.h"
#include "geo/Geodesy.h"
#include "geo/KvException.h"
#include "geo/ProjectionList.h"
#include "geo/ProjectionTransverseMercator.h"
#include "geo/ProjectionUTM.h"
#include "platform/Cp1251.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalvor::cli {
namespace {
using namespace kalvor::geo;

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// The product and quotient are worked in long double, because kPi is long double, and rounded to
// double only once; for example, 180 gives π.
double toRadians(double degrees) {
    return static_cast<double>(degrees * kPi / 180);
}
double toDegrees(double radians) {
    return static_cast<double>(radians * 180 / kPi);
}

// 400 bytes hold the longest fixed-form double, since a tiny subnormal runs past 320 characters
// after the point; the result of to_chars is not checked.
std::string number(double value) {
    char buffer[400];
    // Shortest round-trip digits, never in exponent form ("500000", not "5e+05").
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, r.ptr);
}

// A finite decimal number making up the whole text ("+" allowed in front).
std::optional<double> parseReal(std::string text) {
    // std::from_chars rejects a leading '+', so it is stripped before parsing.
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects empty text, trailing characters ("12abc"), out-of-range values (error code set) and
    // "inf" or "nan", which from_chars accepts but isfinite does not.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A separate type lets runTm report bad arguments with exit code 2, apart from projection errors
// (EkvException, exit code 1).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    bool inverse = false;
    // UTM is the default; parseOptions clears it as soon as any plain Transverse Mercator option
    // appears.
    bool utm = true;
    int zone = 0; // UTM: 0 = chosen from each point (or from the first, with latch)
    bool southern = false;
    // With --latch, forward stops resetting the zone to 0 before each point.
    bool latch = false;
    bool json = false;
    bool dms = false;
    bool fromStdin = false;
    TkvProjectionParameters tm;
};

// Passed to positional() as the options that take a value.
const std::vector<std::string> kValueOptions = {"--zone", "--lon0", "--lat0",   "--k0",
                                                "--fe",   "--fn",   "--edition"};

// The fallback applies only when the option is absent altogether. "--k0" with no value, or with
// "abc", throws instead of defaulting.
double requiredReal(const std::vector<std::string>& args, const std::string& option,
                    double fallback) {
    if (!hasFlag(args, option) && optionValue(args, option).empty()) return fallback;
    auto value = parseReal(optionValue(args, option));
    if (!value) throw UsageError(option + " needs a number");
    return *value;
}

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    const bool forward = hasFlag(args, "--forward");
    o.inverse = hasFlag(args, "--inverse");
    // Exactly one direction is required: both flags, or neither, is a usage error.
    if (forward == o.inverse) throw UsageError("give either --forward or --inverse");
    o.json = hasFlag(args, "--json");
    o.dms = hasFlag(args, "--dms");
    o.latch = hasFlag(args, "--latch");
    o.fromStdin = hasFlag(args, "--stdin");

    // Any of the five options, even given without a value, selects plain Transverse Mercator;
    // --zone is not among them.
    const bool tmGiven = [&] {
        for (const char* opt : {"--lon0", "--lat0", "--k0", "--fe", "--fn"})
            if (!optionValue(args, opt).empty() || hasFlag(args, opt)) return true;
        return false;
    }();
    const std::string zoneText = optionValue(args, "--zone");
    if (tmGiven) {
        if (!zoneText.empty()) throw UsageError("--zone is for UTM; leave it out with --lon0");
        o.utm = false;
        // The projection takes radians. Scale factor defaults to 1 and the false origin to 0, so
        // "--lon0 9" alone is a meridian-9 projection at scale 1.
        o.tm.CentralMeridian = toRadians(requiredReal(args, "--lon0", 0));
        o.tm.OriginLatitude = toRadians(requiredReal(args, "--lat0", 0));
        o.tm.ScaleFactor = requiredReal(args, "--k0", 1.0);
        o.tm.FalseEasting = requiredReal(args, "--fe", 0);
        o.tm.FalseNorthing = requiredReal(args, "--fn", 0);
    } else if (!zoneText.empty()) {
        // zoneText is non-empty here, so back() is valid. "33s" gives zone 33 in the south; "S"
        // alone leaves no digits and is rejected.
        std::string digits = zoneText;
        const char last =
            static_cast<char>(std::toupper(static_cast<unsigned char>(digits.back())));
        if (last == 'N' || last == 'S') {
            o.southern = last == 'S';
            digits.pop_back();
        }
        int zone = 0;
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), zone);
        // Leading zeros pass ("033" is 33), but a sign other than '-' does not. The value must be
        // 1..60.
        if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
            zone < 1 || zone > 60)
            throw UsageError("--zone needs a zone number 1..60, optionally followed by N or S");
        o.zone = zone;
    } else if (hasFlag(args, "--zone")) {
        throw UsageError("--zone needs a zone number 1..60, optionally followed by N or S");
    } else if (o.inverse) {
        throw UsageError("--inverse needs --zone (UTM) or --lon0 (Transverse Mercator)");
    }
    return o;
}

// One converter serves every point of a run; anyFailed gathers failures from all stdin lines for
// the exit code.
struct Converter {
    Options options;
    std::shared_ptr<TkvProjectionAbstract> projection;
    bool anyFailed = false;

    explicit Converter(Options o) : options(std::move(o)) {
        // Fresh objects: the program-wide ones keep state (a chosen zone) between callers.
        if (options.utm) {
            auto utm = std::make_shared<TkvProjectionUTM>();
            utm->SetZone(options.zone);
            utm->SetSouthernHemisphere(options.southern);
            projection = utm;
        } else {
            projection = std::make_shared<TkvProjectionTransverseMercator>();
            projection->SetParameters(0, options.tm);
            // A corrected parameter is reported once, before any point.
            if (!projection->Warnings().empty())
                std::fprintf(stderr, "kalvor-cli tm: warning: %s\n",
                             projection->Warnings().c_str());
        }
    }

    // Converts one pair (latitude, longitude in degrees, or easting, northing in metres) and
    // prints the result line; returns false on a conversion error.
    bool convert(double first, double second, const std::string& where) {
        std::string line;
        try {
            if (options.inverse) {
                line = inverse(first, second);
            } else {
                line = forward(first, second);
            }
        } catch (const EkvException& e) {
            // In JSON mode the error becomes an object on stdout. With --stdin it is a plain line
            // on stdout among the results. A single command-line point reports to stderr.
            anyFailed = true;
            if (options.json) {
                std::printf("{\"error\":{\"number\":%d,\"message\":%s}}\n", e.Number(),
                            jsonString(e.what()).c_str());
            } else if (options.fromStdin) {
                std::printf("error: %s\n", e.what());
            } else {
                std::fprintf(stderr, "kalvor-cli tm: %s\n", e.what());
            }
            return false;
        }
        std::printf("%s\n", line.c_str());
        const std::string& warning = projection->Warnings();
        if (!warning.empty() && !options.json)
            std::fprintf(stderr, "kalvor-cli tm: warning%s: %s\n", where.c_str(), warning.c_str());
        return true;
    }

    // Returns either nothing or a leading-comma "warning" member, ready to append before an
    // object's closing brace.
    std::string warningMember() const {
        const std::string& w = projection->Warnings();
        return w.empty() ? std::string() : ",\"warning\":" + jsonString(w);
    }

    // CoordinateText yields CP1251 text, re-encoded here to UTF-8 for output.
    std::string angleText(double radians, TkvCoordinateKind kind) const {
        return cp1251::toUtf8(CoordinateText(radians, kind));
    }

    std::string forward(double lat, double lon) {
        // With automatic zones and no --latch, clearing the zone before each point lets each point
        // get its own zone.
        if (options.utm && options.zone == 0 && !options.latch)
            static_cast<TkvProjectionUTM&>(*projection).SetZone(0);
        // Forward takes (longitude, latitude, height) in radians and returns easting in X and
        // northing in Y.
        const TkvTriple grid = projection->Forward({toRadians(lon), toRadians(lat), 0});
        if (options.json) {
            std::string out = "{\"lat\":" + number(lat) + ",\"lon\":" + number(lon);
            if (options.utm) {
                out += ",\"zone\":" +
                       std::to_string(static_cast<TkvProjectionUTM&>(*projection).Zone()) +
                       ",\"hemisphere\":\"" + (lat < 0 ? "S" : "N") + "\"";
            }
            return out + ",\"easting\":" + number(grid.X) + ",\"northing\":" + number(grid.Y) +
                   warningMember() + "}";
        }
        std::string out;
        if (options.utm) {
            out = std::to_string(static_cast<TkvProjectionUTM&>(*projection).Zone()) +
                  (lat < 0 ? "S " : "N ");
        }
        return out + number(grid.X) + " " + number(grid.Y);
    }

    std::string inverse(double easting, double northing) {
        const TkvTriple geo = projection->Inverse({easting, northing, 0});
        double lonDeg = toDegrees(geo.X);
        // For example, 350° becomes −10°.
        if (lonDeg > 180) lonDeg -= 360; // the projection may answer in (180, 360]
        const double latDeg = toDegrees(geo.Y);
        if (options.json) {
            std::string out = "{\"easting\":" + number(easting) +
                              ",\"northing\":" + number(northing) + ",\"lat\":" + number(latDeg) +
                              ",\"lon\":" + number(lonDeg);
            if (options.dms) {
                // The longitude text is built from the wrapped value turned back to radians, so it
                // agrees with the decimal "lon".
                out += ",\"latText\":" + jsonString(angleText(geo.Y, TkvCoordinateKind::Latitude)) +
                       ",\"lonText\":" +
                       jsonString(angleText(toRadians(lonDeg), TkvCoordinateKind::Longitude));
            }
            return out + warningMember() + "}";
        }
        if (options.dms)
            return angleText(geo.Y, TkvCoordinateKind::Latitude) + " " +
                   angleText(toRadians(lonDeg), TkvCoordinateKind::Longitude);
        return number(latDeg) + " " + number(lonDeg);
    }
};

// Splits a line of standard input into fields at blanks, tabs, commas and semicolons.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::string current;
    for (char c : line) {
        // Runs of separators collapse, so "1,,2" gives two fields; '\r' is dropped so CRLF input
        // works.
        if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r') {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

int runStdin(Converter& converter) {
    std::string line;
    long lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        auto f = fields(line);
        // Each field is non-empty, so f[0][0] exists; a line is a comment only when its first
        // field starts with '#'.
        if (f.empty() || f[0][0] == '#') continue; // blank lines and comments print nothing
        std::optional<double> a, b;
        // Anything but exactly two fields leaves a and b empty and falls into the error below.
        if (f.size() == 2) {
            a = parseReal(f[0]);
            b = parseReal(f[1]);
        }
        if (!a || !b) {
            converter.anyFailed = true;
            // Line numbers count every input line, blank and comment lines included; JSON reports
            // these input errors with number 0.
            const std::string message =
                "line " + std::to_string(lineNumber) + ": expected two numbers";
            if (converter.options.json)
                std::printf("{\"error\":{\"number\":0,\"message\":%s}}\n",
                            jsonString(message).c_str());
            else
                std::printf("error: %s\n", message.c_str());
            continue;
        }
        converter.convert(*a, *b, " (line " + std::to_string(lineNumber) + ")");
    }
    // Exit code 1 if any line failed, otherwise 0, including for empty input.
    return converter.anyFailed ? 1 : 0;
}

int runTm(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> numbers = positional(args, kValueOptions);
    try {
        options = parseOptions(args);
        // --stdin forbids positional coordinates; otherwise exactly two are needed.
        if (options.fromStdin ? !numbers.empty() : numbers.size() != 2)
            throw UsageError(options.fromStdin ? "no coordinates with --stdin"
                                               : "expected two coordinates");
    } catch (const UsageError& e) {
        std::fprintf(stderr, "kalvor-cli tm: %s (see 'kalvor-cli help')\n", e.what());
        return 2;
    }
    try {
        // Constructing the converter sits inside the try, because a projection that refuses its
        // parameters throws EkvException here, which gives exit code 1.
        Converter converter(options);
        if (options.fromStdin) return runStdin(converter);
        auto a = parseReal(numbers[0]), b = parseReal(numbers[1]);
        // Unparsable coordinates get exit code 2, like a usage error.
        if (!a || !b) {
            std::fprintf(stderr, "kalvor-cli tm: coordinates must be numbers\n");
            return 2;
        }
        return converter.convert(*a, *b, "") ? 0 : 1;
    } catch (const EkvException& e) { // parameters the projection refuses
        std::fprintf(stderr, "kalvor-cli tm: %s\n", e.what());
        return 1;
    }
}

// The bool exists so that registration runs during static initialization.
const bool registered = registerCommand(
    {"tm",
     "tm --forward LAT LON [--zone Z] | --inverse E N --zone Z[N|S]\n"
     "      UTM on WGS 84 (degrees <-> metres); without --zone each point gets its own zone\n"
     "      (--latch: the first point's zone for all). For a plain Transverse Mercator give\n"
     "      --lon0 DEG [--lat0 DEG] [--k0 K] [--fe M] [--fn M] instead of --zone.\n"
     "      --stdin reads one \"LAT LON\" or \"E N\" pair a line; --json prints one object a\n"
     "      point; --dms shows inverse results as degrees, minutes and seconds",
     &runTm});

// The text line names only the WGS 84 datum, while the JSON lists every datum code; both list
// every projection code.
const bool registeredInfo = registerInfoSection(
    {80, "geodesy", [](const EditionPaths&, InfoOutput& out) {
         std::string datums, projections;
         for (std::size_t i = 0; i < kvDatums().Count(); ++i)
             datums += (i ? "," : "") + jsonString(kvDatums().At(i)->Code);
         for (std::size_t i = 0; i < kvProjections().Count(); ++i)
             projections += (i ? "," : "") + jsonString(kvProjections().At(i)->GetCode());
         const auto wgs = kvWgs84Datum();
         out.text = "geodesy:         datum " + wgs->Code + " (" + wgs->Name + "), projections";
         for (std::size_t i = 0; i < kvProjections().Count(); ++i)
             out.text += " " + kvProjections().At(i)->GetCode();
         out.text += "\n";
         out.json = "{\"datums\":[" + datums + "],\"projections\":[" + projections + "]}";
     }});

} // namespace
} // namespace kalvor::cli
