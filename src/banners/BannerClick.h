// SPDX-License-Identifier: MIT
#pragma once
// What a click on a banner or a logo leads to: the advertiser's organisation in the
// directory, or its address opened by the desktop, or nothing. Plain rules; the window
// carries them out.
//
// Addresses come from the data set, so only web and mail addresses are opened: http,
// https and mailto, an address starting with "www." as http. Anything else (a local file,
// a program, another scheme) is refused, and the window says so in the status bar.
#include "banners/LogoRecord.h"

#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>

namespace kalvor::banners {

struct TBannerClick {
    enum class Kind { Nothing, Organisation, Address } What = Kind::Nothing;
    std::int64_t Organisation = 0;
    QString Address; // as written in the data (UTF-8 already)
};

// A logo: its organisation unless that is -1, else its address when not empty.
TBannerClick logoClick(const TLogoRecord& logo);
// A rotator's shown banner: its Tag (ContactID) unless 0, else its Command when not empty.
TBannerClick bannerClick(std::int64_t tag, const QString& command);

// The address as a web or mail address to open, or nothing when it is refused.
std::optional<QUrl> bannerUrl(const QString& address);

// The status-bar note for a refused address.
QString refusedAddressNote(const QString& address);

// Opens the address through the platform's shell open (setShellOpenHandler replaces it in
// tests). Returns the note to show when it is refused or cannot be opened, else empty.
QString openBannerAddress(const QString& address);

} // namespace kalvor::banners
