// SPDX-License-Identifier: MIT
#include "gps/NMEAManager.h"

#include "gps/GpsLog.h"
#include "gps/NMEAFields.h"

#include <algorithm>
#include <exception>

namespace kalvor::gps {
namespace {
// Knots to km/h: an RMC speed of 10 knots is stored as 18.52.
constexpr double kKnotsToKmh = 1.852;

// Empty is unknown; anything else must convert, or the sentence is malformed.
template <class T, class Convert>
bool optionalField(const std::vector<std::string>& f, std::size_t i, std::optional<T>& out,
                   Convert convert) {
    // A field beyond the sentence's end counts as empty, so trailing optional fields may be left
    // off; a failed conversion leaves `out` empty and returns false.
    if (i >= f.size() || f[i].empty()) {
        out.reset();
        return true;
    }
    out = convert(f[i]);
    return out.has_value();
}

bool optionalFloat(const std::vector<std::string>& f, std::size_t i, std::optional<double>& out) {
    return optionalField(f, i, out, [](const std::string& s) { return nmeaFloat(s); });
}

bool optionalInt(const std::vector<std::string>& f, std::size_t i,
                 std::optional<std::int32_t>& out) {
    return optionalField(f, i, out, [](const std::string& s) { return nmeaInteger(s); });
}

std::string textField(const std::vector<std::string>& f, std::size_t i) {
    return i < f.size() ? f[i] : std::string();
}

// A latitude or longitude with its hemisphere letter; `negative` is "S" or "W".
bool coordinate(const std::string& value, const std::string& hemisphere, double maxDegrees,
                char positive, char negative, double& out) {
    // The hemisphere must be exactly one of the two letters, so an empty hemisphere fails even
    // beside a valid value; "4807.038" with "S" gives about -0.8398.
    if (hemisphere.size() != 1 || (hemisphere[0] != positive && hemisphere[0] != negative))
        return false;
    auto radians = nmeaCoordinate(value, maxDegrees);
    if (!radians) return false;
    out = hemisphere[0] == negative ? -*radians : *radians;
    return true;
}

// Runs an owner's event handler so that an exception it throws cannot stop the stream.
template <class Fn> void guarded(const char* what, Fn&& fn) {
    // Standard and other exceptions are both caught and logged with the handler's name, so a
    // failing handler never breaks line assembly.
    try {
        fn();
    } catch (const std::exception& e) {
        GpsLog(std::string("[-] [TkvNMEAManager.") + what + "] <" + e.what() + ">");
    } catch (...) {
        GpsLog(std::string("[-] [TkvNMEAManager.") + what + "] <unknown exception>");
    }
}
} // namespace

const char* nmeaResultName(TkvNMEAResult result) {
    switch (result) {
    case nrSuccess:
        return "success";
    case nrErrorStruct:
        return "error-struct";
    case nrErrorCRC:
        return "error-crc";
    case nrNoFix:
        return "no-fix";
    }
    return "?";
}

TkvNMEAManager::TkvNMEAManager(std::unique_ptr<TkvSerialLink> port) : port_(std::move(port)) {
    if (port_) {
        // The port starts at 4800 baud, the speed BaudRate() also reports without a port; the
        // lambdas capture this, which is why the destructor clears them.
        port_->SetBaudRate(br4800);
        port_->OnRxChar = [this](TkvSerialLink&, int count) { RxChar(count); };
        port_->OnClosed = [this](TkvSerialLink&) { Notify(OnDeactivate, "OnDeactivate"); };
    }
}

TkvNMEAManager::~TkvNMEAManager() {
    SetActive(false);
    if (port_) {
        // Handlers are cleared after closing because port_ is destroyed only after this body and
        // its callbacks point back at this object.
        port_->OnRxChar = nullptr;
        port_->OnClosed = nullptr;
    }
}

std::string TkvNMEAManager::ComPort() const {
    return port_ ? port_->DevicePath() : std::string();
}

void TkvNMEAManager::SetComPort(const std::string& devicePath) {
    if (port_) port_->SetDevicePath(devicePath);
}

TkvBaudRate TkvNMEAManager::BaudRate() const {
    return port_ ? port_->BaudRate() : br4800;
}

void TkvNMEAManager::SetBaudRate(TkvBaudRate rate) {
    if (port_) port_->SetBaudRate(rate);
}

bool TkvNMEAManager::Active() const {
    return port_ && port_->Active();
}

void TkvNMEAManager::SetActive(bool value) {
    // Without a port, asking for true still passes this test and ends in OnDeactivate below, since
    // Active() stays false.
    if (value == Active()) return;
    if (port_) port_->SetActive(value);
    // Active() is read again because the open can fail; a failed open takes the else branch and
    // fires OnDeactivate.
    if (Active()) {
        // Only fix time, position, altitude and satellite count are reset; speed, HDOP, fix type
        // and the satellite manager keep their last values.
        state_.FixTime = {};
        state_.Latitude = state_.Longitude = 0;
        state_.HasPosition = false;
        state_.Altitude.reset();
        state_.SatelliteCount.reset();
        Notify(OnActivate, "OnActivate");
    } else {
        Notify(OnDeactivate, "OnDeactivate");
    }
}

void TkvNMEAManager::Notify(const TkvNotifyEvent& event, const char* what) {
    if (event) guarded(what, [&] { event(*this); });
}

void TkvNMEAManager::RxChar(int count) {
    char buffer[256];
    while (count > 0) {
        // Reads in chunks of at most 256 bytes (600 announced: 256, 256, 88) and stops when Read
        // gives nothing, so a wrong count cannot loop.
        const int n = port_ ? port_->Read(buffer, std::min<int>(count, sizeof buffer)) : 0;
        if (n <= 0) break;
        Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        count -= n;
    }
}

void TkvNMEAManager::Feed(std::string_view bytes) {
    for (char c : bytes)
        Feed(c);
}

void TkvNMEAManager::Feed(char c) {
    // CR is dropped before the length check and the checksum, so CRLF and LF line ends parse
    // alike.
    if (c == '\r') return;
    if (c == '\n') {
        LineStep();
        return;
    }
    // Once a line passes kMaxLineLength (its 1025th byte), every byte up to the next LF is
    // dropped; bytes before the "$" count toward the limit too.
    if (overlong_) return;
    if (rawLine_.size() >= kMaxLineLength) {
        overlong_ = true;
        return;
    }
    rawLine_.push_back(c);
    switch (parseState_) {
    // Bytes before "$" go only into the raw line; the "$" itself is not in the checksum.
    case 0:
        if (c == '$') {
            fields_.emplace_back();
            parseState_ = 1;
        }
        break;
    case 1:
        fields_.back().push_back(c);
        // The checksum starts by assignment from the first byte after "$"; each later byte up to
        // the first "*" is XORed in, commas included. Example "$AB*03": 0x41 ^ 0x42 = 0x03.
        computedChecksum_ = static_cast<std::uint8_t>(c);
        parseState_ = 2;
        break;
    default:
        // Only the first "*" opens the checksum field; a later "*" is kept as text of that field.
        if (c == '*' && !afterAsterisk_) {
            fields_.emplace_back();
            afterAsterisk_ = true;
            break;
        }
        if (!afterAsterisk_) computedChecksum_ ^= static_cast<std::uint8_t>(c);
        if (c == ',') {
            fields_.emplace_back();
        } else {
            fields_.back().push_back(c);
        }
        break;
    }
}

void TkvNMEAManager::LineStep() {
    // Take the line and reset the assembly first, so that whatever the handlers do the next
    // line starts clean.
    const std::string raw = std::move(rawLine_);
    Sentence s;
    s.params = std::move(fields_);
    s.overlong = overlong_;
    const bool hadAsterisk = afterAsterisk_;
    const std::uint8_t computed = computedChecksum_;
    // Moved-from strings and vectors are valid but unspecified, so they are cleared explicitly.
    rawLine_.clear();
    fields_.clear();
    computedChecksum_ = 0;
    afterAsterisk_ = false;
    parseState_ = 0;
    overlong_ = false;

    // OnNewLine sees every line, including empty ones and those without "$"; a line with no "$"
    // has no fields and ends here without OnMessageNMEA.
    if (OnNewLine) guarded("OnNewLine", [&] { OnNewLine(*this, raw); });
    if (s.params.empty()) return;

    s.name = s.params.front();
    // Example "$GPGGA,1,2*47": params "GPGGA", "1", "2", "47" and dataCount 3. Without "*",
    // checksumOk stays false, giving nrErrorCRC while CheckCRC is on.
    s.dataCount = s.params.size() - (hadAsterisk ? 1 : 0);
    if (hadAsterisk) {
        const auto received = nmeaChecksum(s.params.back());
        s.checksumOk = received && *received == computed;
    }

    // An over-long line is broken whatever its checksum says.
    TkvNMEAResult result = s.overlong ? nrErrorStruct : nrErrorCRC;
    // An over-long line is reported with its truncated fields and never dispatched; with CheckCRC
    // off the checksum is not consulted.
    if (!s.overlong && (!checkCRC_ || s.checksumOk)) result = Dispatch(s);
    if (OnMessageNMEA)
        guarded("OnMessageNMEA", [&] { OnMessageNMEA(*this, s.name, s.params, result); });
}

TkvNMEAResult TkvNMEAManager::Dispatch(const Sentence& s) {
    // Talker (two characters) and type (three); proprietary sentences start with "P".
    if (s.name.size() != 5 || s.name[0] == 'P') return nrErrorStruct;
    const std::string talker = s.name.substr(0, 2);
    const std::string type = s.name.substr(2);
    // f keeps the name at item 0, so f[i] matches the field numbers in the parser comments below.
    const std::vector<std::string> f(s.params.begin(),
                                     s.params.begin() + static_cast<std::ptrdiff_t>(s.dataCount));
    // GSV bypasses the receiver state and goes to the satellite manager alone.
    if (type == "GSV") return satellites_.Process(talker, f) ? nrSuccess : nrErrorStruct;

    // Parsers write into a copy kept unless the result is nrErrorStruct, so a sentence failing
    // midway changes nothing, while nrNoFix still stores what it read; unhandled types stay
    // nrErrorStruct.
    TkvReceiverState next = state_;
    TkvNMEAResult result = nrErrorStruct;
    if (type == "GGA") {
        result = ParseGGA(f, next);
    } else if (type == "GSA") {
        result = ParseGSA(f, next);
    } else if (type == "RMC") {
        result = ParseRMC(f, next);
    }
    if (result != nrErrorStruct) state_ = std::move(next);
    return result;
}

// Fields: 1 time, 2/3 latitude, 4/5 longitude, 6 quality, 7 satellites, 8 HDOP, 9/10 altitude,
// 11/12 geoid separation, 13 age of differential data, 14 differential station.
TkvNMEAResult TkvNMEAManager::ParseGGA(const std::vector<std::string>& f,
                                       TkvReceiverState& next) const {
    // At least the name and eight fields (through HDOP) are needed; quality must be one digit
    // 0..8.
    if (f.size() < 9 || f[6].size() != 1 || f[6][0] < '0' || f[6][0] > '8') return nrErrorStruct;
    next.FixQuality = static_cast<std::uint8_t>(f[6][0] - '0');
    // Satellite count and HDOP are read before the quality test, so they are stored even without a
    // fix.
    if (!optionalInt(f, 7, next.SatelliteCount) || !optionalFloat(f, 8, next.HDOP))
        return nrErrorStruct;
    // Without a fix the position, altitude and correction fields carry nothing valid.
    if (next.FixQuality == 0) return nrNoFix;

    if (!coordinate(f[2], f[3], 90, 'N', 'S', next.Latitude) ||
        !coordinate(f[4], f[5], 180, 'E', 'W', next.Longitude))
        return nrErrorStruct;
    // Altitude, geoid separation and differential age may be empty or absent; units and station
    // then become empty text.
    if (!optionalFloat(f, 9, next.Altitude) || !optionalFloat(f, 11, next.GeoidSeparation) ||
        !optionalFloat(f, 13, next.DGPSAge))
        return nrErrorStruct;
    next.AltitudeUnit = textField(f, 10);
    next.GeoidSeparationUnit = textField(f, 12);
    next.DGPSStation = textField(f, 14);
    next.HasPosition = true;
    // FixTime is the time of reception: field 1 is not parsed, and RMC never sets FixTime.
    next.FixTime = std::chrono::system_clock::now();
    return nrSuccess;
}

// Fields: 1 selection mode, 2 fix type, 3..14 satellite numbers, 15 PDOP, 16 HDOP, 17 VDOP.
TkvNMEAResult TkvNMEAManager::ParseGSA(const std::vector<std::string>& f,
                                       TkvReceiverState& next) const {
    // All seventeen fields must be present, since items 3..17 are indexed below without further
    // checks.
    if (f.size() < 18) return nrErrorStruct;
    if (f[1] == "A") {
        next.SelectionMode = 1;
    } else if (f[1] == "M") {
        next.SelectionMode = 0;
    } else {
        return nrErrorStruct;
    }
    if (f[2].size() != 1 || f[2][0] < '1' || f[2][0] > '3') return nrErrorStruct;
    next.FixType = static_cast<std::uint8_t>(f[2][0] - '1');
    next.UsedSatellites.clear();
    for (std::size_t i = 3; i <= 14; ++i)
        if (!f[i].empty()) next.UsedSatellites.push_back(f[i]);
    // The count becomes the number of satellite numbers listed, replacing a GGA's count: four
    // non-empty slots give 4.
    next.SatelliteCount = static_cast<std::int32_t>(next.UsedSatellites.size());
    if (!optionalFloat(f, 15, next.PDOP) || !optionalFloat(f, 16, next.HDOP) ||
        !optionalFloat(f, 17, next.VDOP))
        return nrErrorStruct;
    return nrSuccess;
}

// Fields: 1 time, 2 status, 3/4 latitude, 5/6 longitude, 7 speed in knots, 8 course,
// 12 mode (NMEA 2.3) and 13 navigational status (NMEA 4.1): mode "N" or navigational status
// "V" mark the data as not valid whatever the status says.
TkvNMEAResult TkvNMEAManager::ParseRMC(const std::vector<std::string>& f,
                                       TkvReceiverState& next) const {
    if (f.size() < 9) return nrErrorStruct;
    const bool flaggedInvalid = (f.size() > 12 && f[12] == "N") || (f.size() > 13 && f[13] == "V");
    // The void test comes before the coordinates, so a void RMC with empty position fields is
    // nrNoFix, not malformed.
    if (f[2] == "V" || (f[2] == "A" && flaggedInvalid)) {
        next.RMCStatus = 1;
        return nrNoFix;
    }
    if (f[2] != "A") return nrErrorStruct;
    next.RMCStatus = 0;
    if (!coordinate(f[3], f[4], 90, 'N', 'S', next.Latitude) ||
        !coordinate(f[5], f[6], 180, 'E', 'W', next.Longitude))
        return nrErrorStruct;
    // An empty speed or course makes it unknown rather than zero.
    if (!optionalFloat(f, 7, next.Speed) || !optionalFloat(f, 8, next.Course)) return nrErrorStruct;
    if (next.Speed) *next.Speed *= kKnotsToKmh;
    next.HasPosition = true;
    return nrSuccess;
}

} // namespace kalvor::gps
