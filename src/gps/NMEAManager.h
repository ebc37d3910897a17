// SPDX-License-Identifier: MIT
#pragma once
// TkvNMEAManager turns the byte stream of a GPS receiver into position, speed and satellite
// state. It assembles lines, splits each NMEA 0183 sentence into fields, checks the checksum,
// parses GGA, GSA, RMC and GSV from any talker (GP, GN, GL, GA, GB, BD, ...) and reports every
// line and sentence through its events. It owns the serial port it reads from (optional: a
// manager without one is a plain parser fed through Feed()).
//
// Single-threaded: everything, events included, runs on the thread that calls Feed() or on
// which the port delivers its received-characters event. Nothing here throws to the caller;
// exceptions thrown by event handlers are caught, logged and the stream goes on.
#include "gps/ReceiverState.h"
#include "gps/SatelliteManager.h"
#include "gps/SerialLink.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::gps {

enum TkvNMEAResult {
    nrSuccess,     // parsed and applied
    nrErrorStruct, // a type this parser does not handle, or a malformed or over-long sentence
    nrErrorCRC,    // checksum missing or wrong while CheckCRC is on; nothing applied
    nrNoFix,       // well-formed GGA of quality 0 or void RMC: fix status stored, position kept
};

class TkvNMEAManager;
using TkvNewLineEvent = std::function<void(TkvNMEAManager& sender, const std::string& line)>;
// `params`: item 0 is the sentence name ("GPGGA"), then the fields; when the sentence had a
// "*", its last item is the checksum text.
using TkvNMEAEvent =
    std::function<void(TkvNMEAManager& sender, const std::string& name,
                       const std::vector<std::string>& params, TkvNMEAResult result)>;
using TkvNotifyEvent = std::function<void(TkvNMEAManager& sender)>;

class TkvNMEAManager {
public:
    // Longest line kept, in bytes; the rest of a longer line is dropped (a receiver at the
    // wrong speed sends noise that may never contain a line end).
    static constexpr std::size_t kMaxLineLength = 1024;

    explicit TkvNMEAManager(std::unique_ptr<TkvSerialLink> port = nullptr);
    // Closes the port (firing OnDeactivate if it was open).
    ~TkvNMEAManager();
    TkvNMEAManager(const TkvNMEAManager&) = delete;
    TkvNMEAManager& operator=(const TkvNMEAManager&) = delete;

    // Port settings, forwarded to the port (empty path and br4800 without one).
    std::string ComPort() const;
    void SetComPort(const std::string& devicePath);
    TkvBaudRate BaudRate() const;
    void SetBaudRate(TkvBaudRate rate);

    // On by default: a sentence whose checksum is missing or wrong is reported with
    // nrErrorCRC and applied to nothing. Off: the checksum is not looked at.
    bool CheckCRC() const { return checkCRC_; }
    void SetCheckCRC(bool value) { checkCRC_ = value; }

    // Opens or closes the port. Opening clears the position, altitude, satellite count and fix
    // time and fires OnActivate; a close, a failed open, and a port that closed by itself
    // fire OnDeactivate. Nothing happens when `value` equals Active().
    bool Active() const;
    void SetActive(bool value);

    // The character step: feeds received bytes. CR is ignored, LF ends the line.
    void Feed(char c);
    void Feed(std::string_view bytes);

    const TkvReceiverState& State() const { return state_; }
    const TkSatelliteManager& Satellites() const { return satellites_; }
    TkvSerialLink* Port() { return port_.get(); }

    TkvNewLineEvent OnNewLine;   // every completed line, raw, without CR and LF
    TkvNMEAEvent OnMessageNMEA;  // every sentence (a line that had a "$")
    TkvNotifyEvent OnActivate;   // the port was opened
    TkvNotifyEvent OnDeactivate; // the port is closed now

private:
    struct Sentence {
        std::string name;
        std::vector<std::string> params; // as reported: name, fields, checksum text
        std::size_t dataCount = 0;       // params without the checksum text
        bool checksumOk = false;
        bool overlong = false;
    };

    void LineStep();
    TkvNMEAResult Dispatch(const Sentence& s);
    TkvNMEAResult ParseGGA(const std::vector<std::string>& f, TkvReceiverState& next) const;
    TkvNMEAResult ParseGSA(const std::vector<std::string>& f, TkvReceiverState& next) const;
    TkvNMEAResult ParseRMC(const std::vector<std::string>& f, TkvReceiverState& next) const;
    void RxChar(int count);
    void Notify(const TkvNotifyEvent& event, const char* what);

    std::unique_ptr<TkvSerialLink> port_;
    bool checkCRC_ = true;
    TkvReceiverState state_;
    TkSatelliteManager satellites_;

    // Line assembly.
    std::vector<std::string> fields_;
    std::uint8_t computedChecksum_ = 0;
    bool afterAsterisk_ = false;
    int parseState_ = 0; // 0 waiting for "$", 1 first character after "$", 2 in the sentence
    bool overlong_ = false;
    std::string rawLine_;
};

const char* nmeaResultName(TkvNMEAResult result); // "success", "error-struct", ...

} // namespace kalvor::gps
