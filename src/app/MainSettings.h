// SPDX-License-Identifier: MIT
#pragma once
// The main window's settings: the keys of config.ini with their defaults, what start-up reads
// from them and what the end of a run writes back. Windows hold a MainSettings and apply it;
// a key whose control does not exist yet keeps the value read and is written back unchanged.
#include "Config.h"

#include <string>

namespace kalvor {

class SecretBox;

struct MainSettings {
    int startCount = 0; // increased by one at every start
    std::string theme = "Office 2007 Silver";
    // Update window: 1 direct, 2 the system's proxy settings, 3 the named proxy; 0 = none of
    // the three (a stored value outside 1..3 selects none and stays as it was).
    int updateProxy = 2;
    bool updateAuto = false;
    std::string proxyHost, proxyPort, proxyLogin; // CP1251
    std::string proxyPassword;                    // plain, in memory only
    bool proxyAuth = false;
    // Map.
    bool view3d = true;
    int antiAliasing = 0; // 0 off, 1 text only, 2 full
    bool showNumbers = true;
    double xWind = 0, yWind = 0, scale = 0; // last view; restored when all three are non-zero
    // Options dialog.
    bool scrollInvert = false;
    int scrollSkip = 5;
    bool trayIcon = false;
    int detailLevel = 4;
    int rubricsStyle = 0; // 0 tree, 1 list, other values load no saved form

    bool restoreView() const { return xWind != 0 && yWind != 0 && scale != 0; }
};

// Places the default pairs in a fresh store, in the order config.ini is written.
void putDefaults(TConfig& config);

// Reads the settings after config.ini was loaded and counts this start. The keys that the
// map applies ("3DVIEW_USE", "AA", "SHOW_NUMBERS") are written back in their typed form. A
// sealed proxy password is opened with `secrets`; a plain one is accepted as it is.
MainSettings readStartSettings(TConfig& config, const SecretBox& secrets);

// The end of a run: sets and appends the keys from `settings` in the documented order. The
// proxy password is appended sealed; when it cannot be sealed it is written empty and the
// returned text says why (empty when all went well).
std::string writeEndSettings(TConfig& config, const MainSettings& settings,
                             const SecretBox& secrets);

// Wheel and keyboard zoom factors; unparsable texts fall back as the wheel code expects.
double mouseZoomFactor(const TConfig& config, bool multiplies); // 1.2 / 1.5 fallbacks
double keyboardZoomFactor(const TConfig& config);               // 1.5 fallback

} // namespace kalvor
