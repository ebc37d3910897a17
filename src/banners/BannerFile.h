// SPDX-License-Identifier: MIT
#pragma once
// Banners.kban, the logo descriptions (layout: docs/banners-file.md): a signed 32-bit count
// and that many 832-byte records. Plain C++.
#include "app/EditionInfo.h"
#include "banners/LogoRecord.h"
#include "platform/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kalvor::banners {

inline constexpr std::size_t kLogoRecordSize = 832;
inline constexpr int kBannerFileTooShort = 1801;

// What reading found: the records wholly present, in load order, and the damage that stopped
// the reading (UTF-8; empty for a sound file).
struct TLogoFileRead {
    std::vector<TLogoRecord> Records;
    std::string Damage;
};

// Reads the file's bytes. Fewer than 4 bytes are refused (kBannerFileTooShort). A negative
// count, or one the remaining bytes cannot hold, keeps the whole records present and reports
// the damage. A length byte larger than its slot holds (the icon: 30) is cut to what it holds.
Result<TLogoFileRead> ReadBannerFile(std::span<const std::uint8_t> bytes, const TLogoOrder& order);

// The edition's fragments in CP1251.
TLogoOrder editionLogoOrder(const EditionInfo& edition);

// Writes the records in the order given; texts longer than their slots are cut (255 bytes,
// the icon 30).
std::vector<std::uint8_t> WriteBannerFile(std::span<const TLogoRecord> records);

} // namespace kalvor::banners
