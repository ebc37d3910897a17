// SPDX-License-Identifier: MIT
#include "gps/GpsModule.h"

#include "citymap/CityMap.h"
#include "geo/CoordinateText.h"
#include "gps/ComPort.h"
#include "gps/GpsLog.h"
#include "gps/GpsMarker.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <charconv>
#include <numbers>

namespace kalvor::gps {
namespace {

// Keys of the settings file; LoadSettings and SaveSettings handle the first three, kExtraPorts is
// read only by RefreshPorts.
const std::string kVisible = "GPS.Visible";
const std::string kLock = "GPS.Lock";
const std::string kBaudRate = "GPS.BaudRate";
const std::string kExtraPorts = "GPS.ExtraPorts";

// "%.2f км/ч" with a decimal point whatever the locale.
std::string speedText(double kmh) {
    char buf[64];
    // to_chars uses no locale, so the separator is always a point: 12.5 gives "12.50 км/ч".
    const auto r = std::to_chars(buf, buf + sizeof buf, kmh, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr) + " км/ч";
}

std::string coordinateText(double radians, geo::TkvCoordinateKind kind) {
    // CoordinateText returns CP1251 text, converted here to UTF-8 for display.
    return cp1251::toUtf8(geo::CoordinateText(radians, kind));
}

std::vector<std::string> splitPaths(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    // The <= takes the piece after the last ';' as well; " /dev/ttyUSB0 ; ;x" gives "/dev/ttyUSB0"
    // and "x", the blank item being dropped.
    while (pos <= text.size()) {
        std::size_t end = text.find(';', pos);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(pos, end - pos);
        // For an all-blank item find_first_not_of gives npos, which erases it whole; the next line
        // then erases nothing.
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty()) out.push_back(item);
        pos = end + 1;
    }
    return out;
}

} // namespace

TPortProbe TPortProbe::System() {
    // The probe backed by TkvComPort's device listing and its exclusive-lock check.
    return {&TkvComPort::AvailablePorts, &TkvComPort::CanOpen};
}

TGpsModule::TGpsModule(std::unique_ptr<TkvSerialLink> port, const TGpsPlacement& placement,
                       TPortProbe probe)
    : nmea_(std::move(port)), placement_(placement), probe_(std::move(probe)) {
    // Defaults before any file is read: visible, locked, speed index 5 (4800 bit/s), no extra
    // ports.
    settings_.append(kVisible, ConfigValue::boolean(true));
    settings_.append(kLock, ConfigValue::boolean(true));
    settings_.append(kBaudRate, ConfigValue::integer(5));
    settings_.append(kExtraPorts, ConfigValue::text(""));
    // The edition's zone from the start: a stale first fix from elsewhere must not choose it.
    if (placement_.Zone > 0 && placement_.Zone <= 60) utm_.SetZone(placement_.Zone);
    nmea_.SetBaudRate(br4800);
    // Opening shows state 1 (waiting), closing state 0; state 2 comes from received GGA or RMC
    // sentences.
    nmea_.OnActivate = [this](TkvNMEAManager&) { UpdateIndicator(1, false); };
    nmea_.OnDeactivate = [this](TkvNMEAManager&) { UpdateIndicator(0, false); };
    nmea_.OnMessageNMEA = [this](TkvNMEAManager&, const std::string& name,
                                 const std::vector<std::string>&,
                                 TkvNMEAResult result) { message(name, result); };
    UpdateIndicator(0, true);
}

TGpsModule::~TGpsModule() {
    // The handlers capture this; cleared because nmea_ is destroyed after this body and must not
    // call into the module then.
    nmea_.OnActivate = nullptr;
    nmea_.OnDeactivate = nullptr;
    nmea_.OnMessageNMEA = nullptr;
}

void TGpsModule::changed() {
    if (OnChanged) OnChanged();
}

// --- Settings ---

Status TGpsModule::LoadSettings(const std::filesystem::path& file) {
    Status loaded = settings_.load(file);
    // value_or keeps the defaults when a value cannot be read as the needed type; the load Status
    // is returned, not acted on.
    Visible = settings_.get(kVisible).toBool().value_or(true);
    Lock = settings_.get(kLock).toBool().value_or(true);
    // An index from the file is clamped into the speed list.
    applyBaudRate(settings_.get(kBaudRate).toInt().value_or(5));
    return loaded;
}

Status TGpsModule::SaveSettings(const std::filesystem::path& file) {
    settings_.set(kBaudRate, ConfigValue::integer(baudIndex_));
    settings_.set(kLock, ConfigValue::boolean(Lock));
    settings_.set(kVisible, ConfigValue::boolean(Visible));
    return settings_.save(file);
}

Status TGpsModule::Start(const std::filesystem::path& settingsFile) {
    Status loaded = LoadSettings(settingsFile);
    GpsLog("[~] kGPS Module initialized");
    // Ports are listed after loading, so the extra paths from the file are included.
    RefreshPorts();
    return loaded;
}

// --- Ports and speed ---

void TGpsModule::RefreshPorts() {
    ports_.clear();
    // The paths the user named come first: they are the receiver meant.
    std::vector<std::string> candidates = splitPaths(settings_.get(kExtraPorts).toText());
    if (probe_.Available)
        for (const std::string& path : probe_.Available())
            if (std::find(candidates.begin(), candidates.end(), path) == candidates.end())
                candidates.push_back(path);
    for (const std::string& path : candidates)
        if (path == nmea_.ComPort() && nmea_.Active()) // ours: open, so not openable
            ports_.push_back(path);
        else if (probe_.CanOpen && probe_.CanOpen(path))
            ports_.push_back(path);
    // The list is never empty after a refresh, so index 0 always names an entry.
    if (ports_.empty()) ports_.push_back(kNoPortText);
    // Entry 0 reopens an active port on the first path found, or switches off when there is none.
    SelectPort(0);
}

std::string TGpsModule::PortText() const {
    if (portIndex_ < 0 || static_cast<std::size_t>(portIndex_) >= ports_.size()) return kNoPortText;
    return ports_[static_cast<std::size_t>(portIndex_)];
}

void TGpsModule::SelectPort(int index) {
    // Clamped to the list: -3 gives 0, 9 with four entries gives 3.
    portIndex_ = std::clamp(index, 0, std::max(0, static_cast<int>(ports_.size()) - 1));
    const std::string text = PortText();
    if (text == kNoPortText) {
        SwitchOff();
        canSwitchOn_ = false;
        changed();
        return;
    }
    canSwitchOn_ = true;
    GpsLog("[~] COM Port changing (" + text + ")...");
    nmea_.SetComPort(text); // reopens an open port
    // Forced so the hint shows the new port name even when the state is unchanged.
    UpdateIndicator(indicator_, true);
    changed();
}

void TGpsModule::applyBaudRate(int index) {
    baudIndex_ = std::clamp(index, 0, kBaudRateCount - 1);
    // baudIndex_ is clamped to 0..13 first, so the optional always holds a rate.
    nmea_.SetBaudRate(*baudRateFromOrdinal(baudIndex_));
}

void TGpsModule::SetBaudRateIndex(int index) {
    // Clamped before logging so the speed logged is the one applied: index 20 logs 256000.
    const int clamped = std::clamp(index, 0, kBaudRateCount - 1);
    GpsLog("[~] BaudRate changing (" +
           std::to_string(kBaudRateSpeeds[static_cast<std::size_t>(clamped)]) + ")...");
    applyBaudRate(clamped);
}

bool TGpsModule::PortAvailable() const {
    const std::string text = PortText();
    if (text == kNoPortText) return false;
    try {
        // A missing probe or one that throws counts as unavailable.
        return probe_.CanOpen && probe_.CanOpen(text);
    } catch (...) {
        return false;
    }
}

// --- Switching ---

Status TGpsModule::SwitchOn() {
    if (nmea_.Active()) return Ok{};
    GpsLog("[~] Active changing (Turn On)...");
    nmea_.SetActive(true);
    changed();
    // Active() right after SetActive tells whether the port opened.
    if (!nmea_.Active())
        return Error{1, "Невозможно открыть порт " + PortText() +
                            ". Убедитесь, что устройство подключено именно к этому порту и "
                            "функционирует правильно."};
    return Ok{};
}

void TGpsModule::SwitchOff() {
    if (!nmea_.Active()) return;
    GpsLog("[~] Active changing (Turn Off)...");
    nmea_.SetActive(false);
    changed();
}

Result<TGpsModule::TPowerResult> TGpsModule::Power() {
    // Any state but 0 (waiting or receiving) means on, so Power switches off.
    if (indicator_ != 0) {
        SwitchOff();
        return TPowerResult::SwitchedOff;
    }
    // A port that cannot be opened now sends the user to the window to pick another.
    if (!PortAvailable()) return TPowerResult::ShowWindow;
    if (Status on = SwitchOn(); !on) return on.error();
    return TPowerResult::SwitchedOn;
}

void TGpsModule::CloseModule() {
    SwitchOff();
    // The map is looked up again so the marker is removed from the map currently shown.
    syncMap();
    if (marker_) marker_->Remove();
    Visible = false;
    changed();
}

// --- Indicator ---

void TGpsModule::UpdateIndicator(int state, bool force) {
    // Unchanged states are skipped unless forced, so repeated sentences do not rebuild the hint.
    if (state == indicator_ && !force) return;
    indicator_ = state;
    const std::string port = PortText();
    switch (state) {
    case 0:
        hint_ = port == kNoPortText ? "Выключено" : "Выключено (" + port + ")";
        break;
    case 1:
        hint_ = "Включено (" + port + "): < ожидание >";
        break;
    default:
        hint_ = "Включено (" + port + "): < прием данных >";
        break;
    }
    changed();
}

// --- Sentences ---

void TGpsModule::message(const std::string& name, TkvNMEAResult result) {
    // Only successfully parsed sentences count; the last three characters give the type whatever
    // the talker, so "GPGGA" and "GNGGA" both give GGA.
    if (result != nrSuccess || name.size() < 3) return;
    const std::string type = name.substr(name.size() - 3);
    if (type == "GGA") {
        UpdateIndicator(2, false);
        const TkvReceiverState& s = nmea_.State();
        latitude_ = coordinateText(s.Latitude, geo::TkvCoordinateKind::Latitude);
        longitude_ = coordinateText(s.Longitude, geo::TkvCoordinateKind::Longitude);
        changed();
        // The texts are updated before projecting, so they change even when the projection throws.
        try {
            position();
        } catch (const std::exception&) {
            // A position the projection refuses (outside the zone): the marker stays.
        }
    } else if (type == "RMC") {
        UpdateIndicator(2, false);
        // An RMC sentence without a speed changes only the indicator.
        if (const auto& v = nmea_.State().Speed) {
            speed_ = speedText(*v);
            changed();
        }
    }
}

void TGpsModule::position() {
    const TkvReceiverState& s = nmea_.State();
    // Radians in, grid metres out, in the kept zone; throws when the point falls outside it.
    const geo::TkvTriple grid = utm_.Forward({s.Longitude, s.Latitude, 0});
    TGpsFix fix;
    fix.LatitudeDeg = s.Latitude * 180.0 / std::numbers::pi;
    fix.LongitudeDeg = s.Longitude * 180.0 / std::numbers::pi;
    fix.Easting = grid.X;
    fix.Northing = grid.Y;
    // World units: X is easting from the offset, Y is northing from the offset negated since map Y
    // grows downward; offset (400000, 6000000) and grid (412000, 6003000) give (12000, -3000).
    fix.X = static_cast<float>(grid.X - placement_.OffsetX);
    fix.Y = static_cast<float>(-(grid.Y - placement_.OffsetY));
    // The map may have been replaced since the last fix.
    syncMap();
    if (map_ && marker_) {
        render::TMapRenderer& r = map_->MapView().Renderer();
        if (Lock) {
            // One redraw for the move and the centring; the user's zoom is kept.
            r.SuspendDrawing();
            marker_->ShowAt(fix.X, fix.Y);
            map::TViewGeometry& v = map_->MapView().View();
            v.MoveToPoint(v.Scale(), fix.X, fix.Y);
            r.ResumeDrawing();
            if (map_->OnRepaint) map_->OnRepaint();
        } else {
            marker_->ShowAt(fix.X, fix.Y);
        }
    }
    // Reported even without a map, so listeners get every fix the projection accepted.
    if (OnPlacement) OnPlacement(fix);
}

// --- Map ---

void TGpsModule::AttachMap(citymap::TtrCityMap* map) {
    // The old marker is destroyed first, unsubscribing from the previous map, before the new map
    // is taken.
    marker_.reset();
    map_ = map;
    if (map_) marker_ = std::make_unique<TGpsMarker>(*map_);
}

void TGpsModule::syncMap() {
    if (!MapSource) return;
    citymap::TtrCityMap* map = MapSource();
    if (map != map_) AttachMap(map);
}

int TGpsModule::MarkerIndex() {
    // -1 without a marker, the same as for a marker with no object.
    return marker_ ? marker_->Index() : -1;
}

} // namespace kalvor::gps
