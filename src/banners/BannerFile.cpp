// SPDX-License-Identifier: MIT
#include "banners/BannerFile.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace kalvor::banners {
namespace {

// A text field is one length byte at offset followed by the characters; size is the slot's width
// in the record.
struct Slot {
    std::size_t offset, size, kept; // kept: at most this many characters are used
};
// Offsets within one 832-byte record; the icon slot is 32 bytes wide but keeps at most 30
// characters.
constexpr Slot kName{0, 256, 255}, kAddress{256, 256, 255}, kIcon{512, 32, 30},
    kRubrics{564, 256, 255};
// Numeric fields of 4 bytes each, except the two flags at kPlaced and kWithOrganisation, which are
// single bytes.
constexpr std::size_t kX = 544, kY = 548, kOrganisation = 552, kPlaced = 556, kObject = 560,
                      kWithOrganisation = 820, kMinScale = 824;

std::string readText(const std::uint8_t* record, Slot slot) {
    // A length byte above kept is cut: an icon length byte of 40 reads only 30 bytes, so reading
    // stays inside the slot.
    const std::size_t length = std::min<std::size_t>(record[slot.offset], slot.kept);
    return std::string(reinterpret_cast<const char*>(record + slot.offset + 1), length);
}

void writeText(std::uint8_t* record, Slot slot, const std::string& text) {
    // A 300-character name is written as length 255 and its first 255 bytes; the rest of the slot
    // keeps the zeros WriteBannerFile filled in.
    const std::size_t length = std::min(text.size(), slot.kept);
    record[slot.offset] = static_cast<std::uint8_t>(length);
    std::memcpy(record + slot.offset + 1, text.data(), length);
}

// memcpy avoids unaligned reads; the bytes are taken in the host's byte order.
template <class T> T readValue(const std::uint8_t* record, std::size_t offset) {
    T v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

template <class T> void writeValue(std::uint8_t* record, std::size_t offset, T v) {
    std::memcpy(record + offset, &v, sizeof v);
}

TLogoRecord readRecord(const std::uint8_t* r) {
    TLogoRecord logo;
    logo.Name = readText(r, kName);
    logo.Address = readText(r, kAddress);
    logo.Icon = readText(r, kIcon);
    logo.X = readValue<float>(r, kX);
    logo.Y = readValue<float>(r, kY);
    logo.Organisation = readValue<std::int32_t>(r, kOrganisation);
    logo.Placed = r[kPlaced] != 0;
    logo.Object = readValue<std::int32_t>(r, kObject);
    logo.Rubrics = readText(r, kRubrics);
    logo.WithOrganisation = r[kWithOrganisation] != 0;
    logo.MinScale = readValue<std::int32_t>(r, kMinScale);
    return logo;
}

// An empty fragment matches no name, so an edition without fragments keeps the file's order.
bool contains(const std::string& name, const std::string& fragment) {
    return !fragment.empty() && name.find(fragment) != std::string::npos;
}

} // namespace

Result<TLogoFileRead> ReadBannerFile(std::span<const std::uint8_t> bytes, const TLogoOrder& order) {
    if (bytes.size() < 4)
        return Error{kBannerFileTooShort, "Banners.kban: файл короче счётчика записей"};
    const auto count = readValue<std::int32_t>(bytes.data(), 0);
    // Only whole records count: 4 + 2×832 + 100 bytes give 2 present records, and the 100 trailing
    // bytes are ignored.
    const std::size_t present = (bytes.size() - 4) / kLogoRecordSize;
    TLogoFileRead read;
    std::size_t wanted = 0;
    // Damage is recorded but reading goes on: count -1 reads nothing, and count 5 with 2 present
    // reads 2.
    if (count < 0)
        read.Damage = "Banners.kban: отрицательное число записей " + std::to_string(count);
    else if (static_cast<std::size_t>(count) > present)
        read.Damage = "Banners.kban: записей " + std::to_string(count) + ", в файле помещается " +
                      std::to_string(present);
    if (count > 0) wanted = std::min(static_cast<std::size_t>(count), present);

    std::deque<TLogoRecord> list;
    std::vector<TLogoRecord> held;
    // Back is tested first, so a name holding both fragments goes last. Front matches are pushed
    // to the front, so they end up in reverse file order; held records keep file order at the very
    // end.
    for (std::size_t i = 0; i < wanted; ++i) {
        TLogoRecord logo = readRecord(bytes.data() + 4 + i * kLogoRecordSize);
        if (contains(logo.Name, order.Back))
            held.push_back(std::move(logo));
        else if (contains(logo.Name, order.Front))
            list.push_front(std::move(logo));
        else
            list.push_back(std::move(logo));
    }
    read.Records.assign(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    for (auto& logo : held)
        read.Records.push_back(std::move(logo));
    return read;
}

TLogoOrder editionLogoOrder(const EditionInfo& edition) {
    return {cp1251::fromUtf8(edition.bannerFrontFragment),
            cp1251::fromUtf8(edition.bannerBackFragment)};
}

std::vector<std::uint8_t> WriteBannerFile(std::span<const TLogoRecord> records) {
    // Zero-filled, so unused slot bytes and gaps between fields are written as zeros.
    std::vector<std::uint8_t> bytes(4 + records.size() * kLogoRecordSize, 0);
    writeValue(bytes.data(), 0, static_cast<std::int32_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TLogoRecord& logo = records[i];
        std::uint8_t* r = bytes.data() + 4 + i * kLogoRecordSize;
        writeText(r, kName, logo.Name);
        writeText(r, kAddress, logo.Address);
        writeText(r, kIcon, logo.Icon);
        writeValue(r, kX, logo.X);
        writeValue(r, kY, logo.Y);
        writeValue(r, kOrganisation, logo.Organisation);
        r[kPlaced] = logo.Placed ? 1 : 0;
        writeValue(r, kObject, logo.Object);
        writeText(r, kRubrics, logo.Rubrics);
        r[kWithOrganisation] = logo.WithOrganisation ? 1 : 0;
        writeValue(r, kMinScale, logo.MinScale);
    }
    return bytes;
}

} // namespace kalvor::banners
