// SPDX-License-Identifier: MIT
// Banners.kimg and Banners.kban: the advertisers' logo pictures and the logos on the map.
// The logos stand on the buildings of organisations of the directory (the city's own, or the
// demo one), with one of each kind the program tells apart: an organisation's logo and one
// with only a web address, rubric lists, a logo shown only with its organisation marked,
// minimum scales, logos not placed, and names carrying the edition's front and back
// fragments.
#include "EditionStep.h"
#include "app/EditionInfo.h"
#include "banners/BannerFile.h"
#include "directory/DemoDirectory.h"
#include "mapengine/render/IconCanvas.h"
#include "mapengine/render/IconLibraryFile.h"
#include "platform/Cp1251.h"

#include <fstream>
#include <map>

namespace kalvor::edition {
namespace {

constexpr int kLogoIcons = 6;

std::string iconName(int k) {
    return "LOGO" + std::to_string(k + 1);
}

// A 32 × 32 shield in one of six colours with its number.
render::TIconLibraryFile logoIcons() {
    const std::uint32_t colours[kLogoIcons] = {0x2040D0, 0x20A020, 0xC03030,
                                               0x808000, 0xA000A0, 0x0080C0};
    render::TIconLibraryFile lib;
    lib.Signature = "Kalvor icon library";
    lib.Name = "BANNERS";
    for (int k = 0; k < kLogoIcons; ++k) {
        render::TIconCanvas c(32, 32, render::kIconAqua);
        c.FillRect(3, 3, 28, 20, 0x000000);
        c.FillRect(4, 4, 27, 19, colours[k]);
        c.FillPolygon({{3, 20}, {29, 20}, {16, 30}}, 0x000000);
        c.FillPolygon({{5, 20}, {27, 20}, {16, 28}}, colours[k]);
        const std::string digit = std::to_string(k + 1);
        c.Text(16 - render::TIconCanvas::TextWidth(digit, 2) / 2, 7, digit, 2, 0xFFFFFF);
        lib.Entries.push_back({iconName(k), render::kIconAqua, true, c.Bmp24()});
    }
    return lib;
}

Status writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return Error{1, "cannot write " + path.string()};
    return Ok{};
}

std::vector<banners::TLogoRecord> logoRecords(const City& city) {
    const auto directory = city.directory ? *city.directory : composeDemoDirectory(city);
    // Where each street's houses stand.
    std::map<std::string, int> streetIndex;
    for (std::size_t i = 0; i < city.streets.size(); ++i)
        streetIndex[city.streets[i].name] = static_cast<int>(i);
    std::map<std::pair<int, std::string>, Point> houses;
    for (const auto& b : city.buildings)
        if (b.address.street >= 0)
            houses.emplace(std::pair{b.address.street, b.address.house}, b.centre);
    std::map<std::int64_t, std::string> streetNames;
    for (const auto& s : directory.streets)
        streetNames[s.id] = s.name;
    std::map<std::int64_t, std::int64_t> rubricOf;
    for (const auto& link : directory.rubricLinks)
        rubricOf.emplace(link.contactId, link.rubricId);
    std::map<std::int64_t, std::string> nameOf;
    for (const auto& o : directory.organisations)
        nameOf[o.id] = o.name;

    const EditionInfo& edition = editionInfo();
    const std::string front = cp1251::fromUtf8(edition.bannerFrontFragment);
    const std::string back = cp1251::fromUtf8(edition.bannerBackFragment);
    std::vector<banners::TLogoRecord> logos;
    for (const auto& a : directory.addresses) {
        if (logos.size() >= 10) break;
        const auto street = streetIndex.find(streetNames[a.streetId]);
        if (street == streetIndex.end()) continue;
        const auto house = houses.find({street->second, a.house});
        if (house == houses.end()) continue;
        if (!logos.empty() && logos.back().Organisation == a.contactId) continue;
        const int k = static_cast<int>(logos.size());
        banners::TLogoRecord r;
        r.Name = nameOf[a.contactId];
        r.Icon = iconName(k % kLogoIcons);
        r.X = house->second.x + 6;
        r.Y = house->second.y - 6;
        r.Organisation = static_cast<std::int32_t>(a.contactId);
        r.Placed = k != 4 && k != 8; // two records stay off the map
        switch (k) {
        case 1: // a web address and no organisation
            r.Organisation = banners::kNoOrganisation;
            r.Address = "http://www.kalvor.example/partners";
            r.Name = cp1251::fromUtf8("Партнёр ") + front;
            break;
        case 2: // the rubric of its organisation, and another
            r.Rubrics = ":" + std::to_string(rubricOf[a.contactId]) + "::1:";
            break;
        case 3: // only while its organisation is marked
            r.WithOrganisation = true;
            break;
        case 5:
            r.MinScale = 40;
            r.Name += " " + back;
            break;
        case 6:
            r.Name += " " + back;
            r.MinScale = 10;
            break;
        default:
            break;
        }
        logos.push_back(std::move(r));
    }
    return logos;
}

Status writeBanners(const City& city, const EditionFolders& folders) {
    if (auto s =
            writeBytes(folders.dataSet / "Banners.kimg", render::WriteIconLibrary(logoIcons()));
        !s)
        return s;
    return writeBytes(folders.dataSet / "Banners.kban",
                      banners::WriteBannerFile(logoRecords(city)));
}

const bool registered = registerStep({650, "banners and logos", &writeBanners});

} // namespace
} // namespace kalvor::edition
