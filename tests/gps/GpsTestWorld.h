// SPDX-License-Identifier: MIT
#pragma once
// What the GPS module tests stand on: a city map over a small map (one building, one street)
// in a 400 × 300 view, a serial link that opens or refuses on demand, and sentences built for
// any position.
#include "citymap/CityMap.h"
#include "gps/GpsModule.h"
#include "gps/NmeaWriter.h"
#include "gps/SerialLink.h"
#include "map/MapFixture.h"

#include <memory>
#include <string>

namespace kalvor::test {

struct GpsCity {
    GpsCity() {
        MapFixture fx = oneBuildingOneStreet();
        view.Map() = fx.data();
        view.MapReplaced();
        view.Resize(400, 300);
        view.View().RestoreView(100, 0, 0);
    }
    map::TOrxMapList& objects() { return view.Map().Objects; }
    render::TMapView view;
    citymap::TtrCityMap city{view};
};

// A port that opens when `CanOpen` says so; counts its opens.
struct FakeLink : gps::TkvSerialLink {
    bool CanOpen = true;
    bool active = false;
    std::string path;
    gps::TkvBaudRate rate = gps::br4800;
    int opens = 0;
    bool Active() const override { return active; }
    void SetActive(bool value) override {
        if (value == active || (value && !CanOpen)) return;
        active = value;
        opens += value;
    }
    const std::string& DevicePath() const override { return path; }
    void SetDevicePath(const std::string& p) override {
        path = p;
        opens += active; // reopened on the new device
    }
    gps::TkvBaudRate BaudRate() const override { return rate; }
    void SetBaudRate(gps::TkvBaudRate r) override { rate = r; }
    int Read(char*, int) override { return 0; }
};

inline std::string fixAt(double latDeg, double lonDeg, double knots = 0) {
    gps::TNmeaFixReport f;
    f.SecondsOfDay = 12 * 3600;
    f.LatitudeDeg = latDeg;
    f.LongitudeDeg = lonDeg;
    f.SpeedKnots = knots;
    return gps::ggaSentence(f) + gps::rmcSentence(f);
}

} // namespace kalvor::test
