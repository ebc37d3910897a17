// SPDX-License-Identifier: MIT
// demo-drive.nmea beside the program: a receiver's log of a drive along a few streets of the
// city, for trying the GPS module (kalvor-cli nmea --replay). GGA and RMC once a second, led
// by a few quality-0 GGAs with zero positions, as receivers send while they search. Map
// points become positions through the edition's UTM zone and offsets (inverse projection).
#include "EditionStep.h"
#include "app/EditionInfo.h"
#include "geo/ProjectionUTM.h"
#include "gps/NmeaWriter.h"

#include <cmath>
#include <fstream>
#include <numbers>

namespace kalvor::edition {
namespace {

constexpr double kSpeed = 10;           // metres a second (36 km/h)
constexpr double kLegMetres = 500;      // driven along a street before turning at a crossing
constexpr int kStreets = 4;             // streets driven
constexpr double kStartTime = 8 * 3600; // 08:00:00 UTC

using Key = std::pair<long, long>;
Key key(Point p) {
    return {std::lround(p.x * 10), std::lround(p.y * 10)};
}

double length(Point a, Point b) {
    return std::hypot(double(b.x - a.x), double(b.y - a.y));
}

// A street's line: its segments joined in the street's direction.
std::vector<Point> streetLine(const Street& s) {
    std::vector<Point> line;
    for (const StreetSegment& seg : s.segments)
        for (const Point& p : seg.line)
            if (line.empty() || key(line.back()) != key(p)) line.push_back(p);
    return line;
}

// Streets other than `street` with a vertex within 3 m of `p`, with that vertex's position.
std::vector<std::pair<int, std::size_t>> crossings(const std::vector<std::vector<Point>>& lines,
                                                   int street, Point p) {
    std::vector<std::pair<int, std::size_t>> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (int(i) == street) continue;
        for (std::size_t k = 0; k < lines[i].size(); ++k)
            if (length(lines[i][k], p) < 3) {
                out.push_back({int(i), k});
                break;
            }
    }
    return out;
}

// The drive's points: along the longest street that is not a ring, turning at a crossing
// into the longer way of the crossing street, kStreets times.
std::vector<Point> drivePath(const City& city) {
    std::vector<std::vector<Point>> lines;
    for (const Street& s : city.streets)
        lines.push_back(streetLine(s));
    int street = -1;
    double best = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() < 2 || length(lines[i].front(), lines[i].back()) < 100) continue;
        double l = 0;
        for (std::size_t k = 1; k < lines[i].size(); ++k)
            l += length(lines[i][k - 1], lines[i][k]);
        if (l > best) best = l, street = int(i);
    }
    std::vector<Point> path;
    if (street < 0) return path;
    std::vector<Point> line = lines[std::size_t(street)];
    std::size_t from = 0;
    for (int leg = 0; leg < kStreets; ++leg) {
        double driven = 0;
        path.push_back(line[from]);
        int turnStreet = -1;
        std::size_t turnAt = 0;
        for (std::size_t k = from; k + 1 < line.size(); ++k) {
            driven += length(line[k], line[k + 1]);
            path.push_back(line[k + 1]);
            if (leg + 1 == kStreets) { // the last street: a little further, then stop
                if (driven >= 2 * kLegMetres) break;
                continue;
            }
            if (driven < kLegMetres) continue;
            for (auto [other, at] : crossings(lines, street, line[k + 1]))
                if (lines[std::size_t(other)].size() >= 2) turnStreet = other, turnAt = at;
            if (turnStreet >= 0) break;
        }
        if (turnStreet < 0) break;
        // Into the crossing street, the way that has more of it ahead.
        const std::vector<Point>& next = lines[std::size_t(turnStreet)];
        if (turnAt < next.size() / 2) {
            line = next;
            from = turnAt;
        } else {
            line.assign(next.rbegin(), next.rend());
            from = next.size() - 1 - turnAt;
        }
        street = turnStreet;
        path.pop_back(); // the crossing starts the next leg
    }
    return path;
}

Status writeDrive(const City& city, const EditionFolders& folders) {
    int zone = 0;
    double a = 0, b = 0;
    if (city.source) {
        zone = city.source->utmZone;
        a = city.source->offsetEasting;
        b = city.source->offsetNorthing;
    } else {
        const EditionInfo& e = editionInfo();
        zone = e.utmZone;
        a = e.gpsOffsetX;
        b = e.gpsOffsetY;
    }
    if (zone < 1 || zone > 60) return Ok{}; // an edition without a place on the Earth
    const std::vector<Point> path = drivePath(city);
    if (path.size() < 2) return Ok{};

    geo::TkvProjectionUTM utm;
    utm.SetZone(zone);
    std::string log;
    gps::TNmeaFixReport fix;
    fix.Quality = 0;
    fix.ZeroPosition = true;
    double t = kStartTime;
    for (int i = 0; i < 3; ++i, t += 1) {
        fix.SecondsOfDay = t;
        log += gps::ggaSentence(fix) + gps::rmcSentence(fix);
    }
    fix.Quality = 1;
    fix.ZeroPosition = false;
    fix.SpeedKnots = kSpeed * 3.6 / 1.852;
    constexpr double toDeg = 180.0 / std::numbers::pi;
    // One report a second at kSpeed along the path.
    std::size_t k = 0;
    double along = 0; // metres from path[k]
    while (k + 1 < path.size()) {
        const Point p = path[k], q = path[k + 1];
        const double seg = length(p, q);
        if (along > seg) {
            along -= seg;
            ++k;
            continue;
        }
        const double f = seg > 0 ? along / seg : 0;
        const double x = p.x + (q.x - p.x) * f, y = p.y + (q.y - p.y) * f;
        try {
            const geo::TkvTriple g = utm.Inverse({x + a, b - y, 0});
            fix.LongitudeDeg = g.X * toDeg;
            fix.LatitudeDeg = g.Y * toDeg;
        } catch (const std::exception& e) {
            return Error{1,
                         std::string("demo drive: the map lies outside its UTM zone: ") + e.what()};
        }
        // Course from north, clockwise; map Y points south.
        fix.CourseDeg = std::fmod(std::atan2(q.x - p.x, -(q.y - p.y)) * toDeg + 360, 360);
        fix.SecondsOfDay = t;
        log += gps::ggaSentence(fix) + gps::rmcSentence(fix);
        t += 1;
        along += kSpeed;
    }
    std::ofstream out(folders.program / "demo-drive.nmea", std::ios::binary | std::ios::trunc);
    out << log;
    if (!out) return Error{1, "cannot write demo-drive.nmea"};
    return Ok{};
}

const bool registered = registerStep({900, "gps drive", &writeDrive});

} // namespace
} // namespace kalvor::edition
