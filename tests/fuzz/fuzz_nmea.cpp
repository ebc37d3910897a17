// SPDX-License-Identifier: MIT
// The receiver's byte stream through TkvNMEAManager::Feed, with checksums checked and not.
// Each stream is fed whole, byte by byte and cut at points chosen from the input itself; the
// lines, the sentence events and the final state must not depend on the cuts.
#include "FuzzSupport.h"
#include "gps/NMEAManager.h"

#include <tuple>

using namespace kalvor::gps;

namespace {

struct Observed {
    std::vector<std::string> lines;
    std::vector<std::string> events; // name, fields and result of each sentence
    TkvNMEAManager manager;

    explicit Observed(bool checkCrc) {
        manager.SetCheckCRC(checkCrc);
        manager.OnNewLine = [this](TkvNMEAManager&, const std::string& line) {
            lines.push_back(line);
        };
        manager.OnMessageNMEA = [this](TkvNMEAManager&, const std::string& name,
                                       const std::vector<std::string>& params, TkvNMEAResult r) {
            std::string e = name + '|' + nmeaResultName(r);
            for (const auto& p : params)
                e += '|' + p;
            events.push_back(std::move(e));
        };
    }
};

// The receiver state without the computer's clock, which differs between runs.
auto comparable(const TkvReceiverState& s) {
    return std::tie(s.Latitude, s.Longitude, s.HasPosition, s.FixQuality, s.SatelliteCount, s.HDOP,
                    s.PDOP, s.VDOP, s.Altitude, s.AltitudeUnit, s.GeoidSeparation,
                    s.GeoidSeparationUnit, s.DGPSAge, s.DGPSStation, s.SelectionMode, s.FixType,
                    s.UsedSatellites, s.RMCStatus, s.Speed, s.Course);
}

bool sameSatellites(const TkSatelliteManager& a, const TkSatelliteManager& b) {
    if (a.SatellitesInView != b.SatellitesInView || a.TotalMessages != b.TotalMessages ||
        a.MessageNumber != b.MessageNumber || a.Satellites().size() != b.Satellites().size())
        return false;
    for (std::size_t i = 0; i < a.Satellites().size(); ++i) {
        const TkSatellite &x = a.Satellites()[i], &y = b.Satellites()[i];
        if (std::tie(x.Talker, x.Number, x.Elevation, x.Azimuth, x.SNR) !=
            std::tie(y.Talker, y.Number, y.Elevation, y.Azimuth, y.SNR))
            return false;
    }
    return true;
}

// The parser keeps only finite numbers, so plain equality compares the states.
bool sameOutcome(const Observed& a, const Observed& b) {
    const auto &sa = a.manager.State(), &sb = b.manager.State();
    const bool aFixed = sa.FixTime != decltype(sa.FixTime){};
    const bool bFixed = sb.FixTime != decltype(sb.FixTime){};
    return a.lines == b.lines && a.events == b.events && comparable(sa) == comparable(sb) &&
           aFixed == bFixed && sameSatellites(a.manager.Satellites(), b.manager.Satellites());
}

std::uint64_t hash(std::string_view bytes) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 0x100000001B3ull;
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    for (bool checkCrc : {true, false}) {
        Observed whole(checkCrc), bytewise(checkCrc), cut(checkCrc);
        whole.manager.Feed(stream);
        for (char c : stream)
            bytewise.manager.Feed(c);
        std::uint64_t h = hash(stream);
        for (std::size_t at = 0; at < size;) {
            const std::size_t n = 1 + (h % 97);
            h = h * 6364136223846793005ull + 1442695040888963407ull;
            cut.manager.Feed(stream.substr(at, n));
            at += n;
        }
        FUZZ_CHECK(sameOutcome(whole, bytewise));
        FUZZ_CHECK(sameOutcome(whole, cut));
    }
    return 0;
}
