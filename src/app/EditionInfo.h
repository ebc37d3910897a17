// SPDX-License-Identifier: MIT
#pragma once
// The compiled-in constants of this edition of the directory: one build serves one city.
// Texts are UTF-8 literals here (they are shown in windows); data files hold CP1251.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kalvor {

// An advertiser of the edition: the owner code that advertising structures on the map carry
// (their postcode field) and the advertiser's name.
struct EditionAdvertiser {
    std::string_view code;
    std::string_view name;
};

struct EditionInfo {
    std::string_view productShortName;  // left half of the splash city label, tray hint
    std::string_view companyLegalName;  // not read by any feature
    std::string_view siteAddress;       // project site; last line of the integrity message
    std::string_view secondWebAddress;  // opened from the about box and the update window
    std::string_view updateInfoAddress; // where the update service fetches its information
    // Ed25519 public key (64 hex digits) that update packages must be signed under.
    std::string_view updatePublicKey;
    std::string_view thirdWebAddress; // not read by any feature
    std::string_view mailInformation;
    std::string_view mailSupport; // the about box's support link
    std::string_view mailSales;
    std::string_view mailSales2;
    std::string_view mailFriends;
    std::string_view telephone;
    std::string_view cityName;
    std::uint16_t editionNumber;
    std::uint8_t editionSubNumber;
    std::string_view editionMonth;   // "январь 2011" form; capitalised on the splash
    std::string_view version;        // compared by the update service
    std::string_view title;          // main window caption and application title
    std::string_view buildingPrefix; // before a building's secondary number in map hints
    float gpsOffsetX;                // subtracted from GPS coordinates
    float gpsOffsetY;
    std::int32_t utmZone; // UTM zone of GPS positions (1..60; 0: chosen by the first fix)
    float minScale;       // zoom limits of the main window's zoom commands
    float maxScale;
    float addressScale;         // minimum scale for address labels (overridden by 65)
    std::string_view usageNote; // stamped on saved and copied map pictures
    std::string_view mapTabTitle;
    std::int32_t mapTabImageIndex;
    std::int32_t programIconIndex;
    std::string_view registrySubkey;    // per-user values live under KalvorSoft/<this>
    std::string_view dataSetFolderName; // relative to the program folder, ends with "/"
    std::string_view instanceMutexName; // a GUID in braces; names the instance lock file
    std::uint8_t transportSwitch;       // 0 disables the transport search page's button
    std::uint8_t gpsSwitch;             // 0 disables the GPS module and hides its toolbar
    std::uint8_t helpSwitch;            // 0 hides the help command and menu item
    std::uint8_t mapScrambleKey;        // XOR key of the scrambled map file Data.kdb
    // The load order of the map logos (Banners.kban): a logo whose name contains the front
    // fragment goes first, one whose name contains the back fragment last.
    std::string_view bannerFrontFragment;
    std::string_view bannerBackFragment;
    // The owners of advertising structures, named in their balloons.
    std::span<const EditionAdvertiser> advertisers;
    // House texts whose building balloon (a click on the map) shows only the addresses and
    // the description.
    std::array<std::string_view, 2> reservedHouseTexts;
};

// The maker's name, used as the caption of start-up warnings.
inline constexpr std::string_view kMakerName = "Калвор";

// This build's edition.
const EditionInfo& editionInfo();

} // namespace kalvor
