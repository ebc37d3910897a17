// SPDX-License-Identifier: MIT
#pragma once
// TGpsModule: the GPS module without its windows. It owns the NMEA manager with its serial
// port, the module's settings (kgps.ini), the port list, the UTM projection for positions, the
// indicator state of the main window's power button and the texts of the GPS status bar, and
// places the position marker on the city map at every fix.
//
// Ports are device paths: those of "GPS.ExtraPorts" (";" between them; for a pseudo-terminal
// standing in for a receiver), then the serial devices present, each listed when it can be
// opened (or is the module's open port); the placeholder "< не найдено >" when there is none.
//
// Only sentences parsed with nrSuccess act: a GGA (of any talker: the name's last three
// letters) shows the position and places the marker; an RMC shows the speed. A receiver
// without a fix, a malformed sentence or a wrong checksum changes nothing. A position the
// projection refuses (outside the zone) still updates the labels; the marker stays.
//
// Texts are UTF-8. Single-threaded: the port hands its events to the thread that made it.
#include "app/Config.h"
#include "geo/ProjectionUTM.h"
#include "gps/NMEAManager.h"
#include "platform/Result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kalvor::citymap {
class TtrCityMap;
}

namespace kalvor::gps {

class TGpsMarker;

inline constexpr const char* kNoPortText = "< не найдено >";

// Where the port list comes from; tests give their own.
struct TPortProbe {
    std::function<std::vector<std::string>()> Available;
    std::function<bool(const std::string& path)> CanOpen;
    static TPortProbe System(); // TkvComPort's list and open test
};

// Where the edition puts positions: map X = easting - OffsetX, map Y = -(northing - OffsetY).
struct TGpsPlacement {
    int Zone = 0; // UTM zone; 0: fixed by the first position converted
    double OffsetX = 0;
    double OffsetY = 0;
};

// One marker placement, as the command line reports it.
struct TGpsFix {
    double LatitudeDeg = 0, LongitudeDeg = 0;
    double Easting = 0, Northing = 0; // metres in the zone
    float X = 0, Y = 0;               // map point, as stored in the marker
};

class TGpsModule {
public:
    // `port` null: a parser only (fed through Nmea().Feed). The zone is set at once (a zone
    // outside 0..60 leaves it to the first position).
    TGpsModule(std::unique_ptr<TkvSerialLink> port, const TGpsPlacement& placement,
               TPortProbe probe = TPortProbe::System());
    ~TGpsModule();
    TGpsModule(const TGpsModule&) = delete;
    TGpsModule& operator=(const TGpsModule&) = delete;

    // --- Settings (kgps.ini) ---
    // "GPS.Visible" (true), "GPS.Lock" (true), "GPS.BaudRate" (5 = 4800, clamped to 0..13),
    // "GPS.ExtraPorts" ("").
    TConfig& Settings() { return settings_; }
    // Loads the file and applies it (Visible, Lock, the speed); a missing file keeps defaults.
    Status LoadSettings(const std::filesystem::path& file);
    // Writes the speed, Lock and Visible into the store and saves it.
    Status SaveSettings(const std::filesystem::path& file);
    bool Visible = true; // the GPS status bar is shown
    bool Lock = true;    // "Привязать камеру": the map follows the marker

    // Loads the settings, logs "[~] kGPS Module initialized", refreshes the ports.
    Status Start(const std::filesystem::path& settingsFile);

    // --- Ports and speed ---
    void RefreshPorts(); // then the port change for the first one
    const std::vector<std::string>& Ports() const { return ports_; }
    int PortIndex() const { return portIndex_; }
    std::string PortText() const;
    // Selects a port of the list and runs the port change: the placeholder switches off and
    // disables switching on; a device becomes the port (reopened when on).
    void SelectPort(int index);
    bool CanSwitchOn() const { return canSwitchOn_; }
    int BaudRateIndex() const { return baudIndex_; }
    void SetBaudRateIndex(int index); // clamped to 0..13; logs the change
    // True when the port is a device that can be opened now.
    bool PortAvailable() const;

    // --- Switching ---
    bool Active() const { return nmea_.Active(); }
    // Opens the port; an Error with the message for the user when it stays closed.
    Status SwitchOn();
    void SwitchOff();
    enum class TPowerResult { SwitchedOff, SwitchedOn, ShowWindow };
    // The power button: off when on; else on when the port is available; else the window.
    Result<TPowerResult> Power();
    // "Закрыть модуль": off, the marker removed, the status bar hidden.
    void CloseModule();

    // --- Indicator and labels ---
    int Indicator() const { return indicator_; } // 0 off, 1 waiting, 2 receiving
    const std::string& IndicatorHint() const { return hint_; }
    void UpdateIndicator(int state, bool force);
    const std::string& LatitudeText() const { return latitude_; }
    const std::string& LongitudeText() const { return longitude_; }
    const std::string& SpeedText() const { return speed_; }

    // --- Map ---
    // The map the marker goes on (not owned; null: none). The marker follows a new map.
    void AttachMap(citymap::TtrCityMap* map);
    // Asked at every fix and at "Закрыть модуль" for the map to use (the window's map may be
    // loaded after the module is made); a different map is attached.
    std::function<citymap::TtrCityMap*()> MapSource;
    TGpsMarker* Marker() { return marker_.get(); }
    int MarkerIndex();

    TkvNMEAManager& Nmea() { return nmea_; }
    geo::TkvProjectionUTM& Utm() { return utm_; }
    const TGpsPlacement& Placement() const { return placement_; }

    // --- Events ---
    std::function<void()> OnChanged;                 // indicator, labels, ports, switch state
    std::function<void(const TGpsFix&)> OnPlacement; // after the marker was placed

private:
    void applyBaudRate(int index);
    void message(const std::string& name, TkvNMEAResult result);
    void position();
    void syncMap();
    void changed();

    TkvNMEAManager nmea_;
    TGpsPlacement placement_;
    TPortProbe probe_;
    TConfig settings_;
    geo::TkvProjectionUTM utm_;
    std::vector<std::string> ports_;
    int portIndex_ = 0;
    bool canSwitchOn_ = false;
    int baudIndex_ = 5;
    int indicator_ = 0;
    std::string hint_;
    std::string latitude_ = "< широта >";
    std::string longitude_ = "< долгота >";
    std::string speed_ = "< скорость >";
    citymap::TtrCityMap* map_ = nullptr;
    std::unique_ptr<TGpsMarker> marker_;
};

} // namespace kalvor::gps
