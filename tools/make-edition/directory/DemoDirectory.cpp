// SPDX-License-Identifier: MIT
#include "directory/DemoDirectory.h"

#include "city/Rng.h"
#include "directory/DemoBannerPng.h"
#include "directory/DemoDirectoryNames.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <cstdio>

namespace kalvor::edition {
namespace {

using directory::DirectoryData;

// The word pools are UTF-8, and every text stored in the directory passes through here to become
// CP1251.
std::string cp(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

// Picks uniformly with an inclusive index draw from 0 to size-1.
template <class T> const T& pick(Rng& rng, const std::vector<T>& v) {
    return v[static_cast<std::size_t>(rng.between(0, static_cast<int>(v.size()) - 1))];
}

// Builds count digits: the first is 2 to 9, the rest are 0 to 9.
std::string digits(Rng& rng, int count) {
    std::string s;
    s += static_cast<char>('2' + rng.between(0, 7)); // no leading 0 or 1
    for (int i = 1; i < count; ++i)
        s += static_cast<char>('0' + rng.between(0, 9));
    return s;
}

// 6 or 7 digits; some written with dashes ("12-34-56", "234-56-78").
std::string phoneNumber(Rng& rng) {
    // 35% of numbers get seven digits. Of all numbers, 70% are returned plain and the rest get
    // dashes. For example, "2345678" becomes "234-56-78".
    bool seven = rng.chance(0.35);
    std::string d = digits(rng, seven ? 7 : 6);
    if (!rng.chance(0.3)) return d;
    if (seven) return d.substr(0, 3) + "-" + d.substr(3, 2) + "-" + d.substr(5, 2);
    return d.substr(0, 2) + "-" + d.substr(2, 2) + "-" + d.substr(4, 2);
}

// A stored banner is the PNG with 0–16 random bytes before it and 0–12 after it, so the picture
// seldom starts at the blob's first byte. The PNG's seed comes from the same generator.
std::string bannerBlob(Rng& rng, int width, int height) {
    std::string blob;
    int before = rng.between(0, 16), after = rng.between(0, 12);
    for (int i = 0; i < before; ++i)
        blob += static_cast<char>(rng.between(0, 255));
    blob += demoBannerPng(width, height, static_cast<std::uint32_t>(rng.next()));
    for (int i = 0; i < after; ++i)
        blob += static_cast<char>(rng.between(0, 255));
    return blob;
}

// A rubric as drawn for an organisation. Its id matches the identifier demoDirectoryRubrics
// assigns, because both number the rubrics from 1 in the same group order.
struct RubricPick {
    std::int64_t id;
    std::string_view singular;
    bool numbered; // public bodies and schools are numbered, not branded
};

} // namespace

int demoOrganisationCount(Preset preset) {
    switch (preset) {
    case Preset::Tiny:
        return 60;
    case Preset::Demo:
        return 8000;
    case Preset::Large:
        return 110000;
    }
    // Reached only for a value outside the three presets.
    return 8000;
}

std::vector<DirectoryData::Rubric> demoDirectoryRubrics() {
    std::vector<DirectoryData::Rubric> out;
    for (const auto& group : demoRubricGroups()) {
        for (const auto& r : group.rubrics) {
            // The keywords are the lower-cased rubric name, singular and group name, separated by
            // commas.
            std::string keywords = cp1251::toLower(cp(r.name)) + ", " +
                                   cp1251::toLower(cp(r.singular)) + ", " +
                                   cp1251::toLower(cp(group.name));
            out.push_back(
                {static_cast<std::int64_t>(out.size() + 1), cp(r.name), keywords, cp(group.name)});
        }
    }
    return out;
}

DirectoryData composeDemoDirectory(const City& city) {
    DirectoryData d;
    // Every later draw comes from this one generator in a fixed order. So the same city seed gives
    // the same directory, and adding or moving a draw changes everything drawn after it. Seed 5
    // gives 5000017.
    Rng rng(static_cast<std::uint64_t>(city.seed) * 1000003u + 2u);

    // Street ids are index + 1, which is why addresses store at.street + 1.
    for (std::size_t i = 0; i < city.streets.size(); ++i)
        d.streets.push_back({static_cast<std::int64_t>(i + 1), city.streets[i].name});

    d.rubrics = demoDirectoryRubrics();
    std::vector<RubricPick> rubrics;
    for (const auto& group : demoRubricGroups()) {
        // Group names are compared before conversion, while still UTF-8.
        bool numbered = group.name == "Органы власти" || group.name == "Образование";
        for (const auto& r : group.rubrics)
            rubrics.push_back(
                {static_cast<std::int64_t>(rubrics.size() + 1), r.singular, numbered});
    }
    for (std::size_t i = 0; i < demoOwners().size(); ++i)
        d.owners.push_back({static_cast<std::int64_t>(i + 1), cp(demoOwners()[i])});

    // Only buildings with a street can carry an address. If there are none, the directory keeps
    // its streets, rubrics and owners but has no organisations, start list or banners.
    std::vector<int> buildings;
    for (std::size_t i = 0; i < city.buildings.size(); ++i)
        if (city.buildings[i].address.street >= 0) buildings.push_back(static_cast<int>(i));
    if (buildings.empty()) return d;

    const int count = demoOrganisationCount(city.preset);
    const int maxAdvertisers = city.preset == Preset::Tiny ? 8 : 300;
    std::vector<std::int64_t> advertisers;
    int articles = 0;
    std::int64_t addressId = 0, phoneId = 0;
    d.organisations.reserve(static_cast<std::size_t>(count));

    for (int i = 0; i < count; ++i) {
        DirectoryData::Organisation o;
        o.id = i + 1;
        const auto& brand = pick(rng, demoBrands());
        // 60% of names take the first suffix outright; the rest draw any suffix, which can again
        // be the first.
        const auto& suffix =
            rng.chance(0.6) ? demoBrandSuffixes()[0] : pick(rng, demoBrandSuffixes());
        RubricPick first = pick(rng, rubrics);
        std::string brandText = std::string(brand.name) + std::string(suffix.name);
        double form = rng.real(0, 1);
        // Numbered rubrics never take the rubric-plus-brand form. With form 0.85 they fall past
        // the 0.7 test to a legal form, and from 0.9 upward they become a sole trader.
        if (first.numbered && form < 0.8) {
            o.name = cp(first.singular) + cp(" № ") + std::to_string(rng.between(1, 40));
        } else if (form < 0.7) {
            o.name = cp(first.singular) + " \"" + cp(brandText) + "\"";
        } else if (form < 0.9) {
            static const char* const kForms[] = {"ООО", "ЗАО", "ОАО", "ЧП"};
            o.name = cp(kForms[rng.between(0, 3)]) + " \"" + cp(brandText) + "\"";
        } else {
            static const char* const kInitials[] = {"А.", "В.", "Г.", "Д.", "Е.", "И.",
                                                    "М.", "Н.", "О.", "П.", "С.", "Т."};
            o.name = cp("ИП ") + cp(pick(rng, demoSurnames())) + " " +
                     cp(kInitials[rng.between(0, 11)]) + " " + cp(kInitials[rng.between(0, 11)]);
        }
        std::string latin = std::string(brand.latin) + std::string(suffix.latin);
        double p = rng.real(0, 1);
        // Priorities: 80% get 0, 15% get 1–3 and 5% get 4–6. Advertisers are raised to 7–10 below.
        o.priority = p < 0.8 ? 0 : p < 0.95 ? rng.between(1, 3) : rng.between(4, 6);
        if (rng.chance(0.3))
            o.www = rng.chance(0.7) ? "www." + latin + ".ru" : latin + "-zarechinsk.ru";
        if (rng.chance(0.4)) {
            o.email = rng.chance(0.5) ? "info@" + latin + ".ru"
                                      : latin + std::to_string(i % 97) + "@mail.ru";
            if (rng.chance(0.1)) o.email[0] = static_cast<char>(o.email[0] - 'a' + 'A');
        }
        if (rng.chance(0.05)) o.icq = digits(rng, rng.between(6, 9));
        char date[16];
        // Days stop at 28, so the date is valid in every month. The ten characters plus the
        // terminator fit the buffer.
        std::snprintf(date, sizeof date, "2010-%02d-%02d", rng.between(1, 12), rng.between(1, 28));
        o.updated = date;
        o.marked = rng.chance(0.03);
        // An article is a compiled help file Info/<name>.chm of the data set: at most
        // kMaxDemoArticles of them (each is built by the help compiler), one at least in tiny.
        const bool article = rng.chance(0.01) || (city.preset == Preset::Tiny && i == 3);
        // In the tiny preset, organisation index 3 always asks for an article. The counter caps
        // the total at kMaxDemoArticles however many draws succeed.
        if (article && articles < kMaxDemoArticles) {
            o.articleLink = "firm" + std::to_string(o.id);
            o.hasArticle = true;
            ++articles;
        }
        if (rng.chance(0.3)) o.note = cp(pick(rng, demoNotes()));
        // Once the cap is reached, the 1.5% draw is skipped entirely, which shifts all later
        // draws. In the tiny preset every seventh index is a candidate; without random ones,
        // indices 0, 7, …, 56 give nine candidates, and the cap of 8 drops the last.
        if (static_cast<int>(advertisers.size()) < maxAdvertisers &&
            (rng.chance(0.015) || (city.preset == Preset::Tiny && i % 7 == 0))) {
            o.banner = bannerBlob(rng, 88, 31);
            o.bannerSize = static_cast<std::int64_t>(o.banner.size());
            o.priority = rng.between(7, 10);
            o.marked = true;
            advertisers.push_back(o.id);
        }

        std::vector<std::int64_t> orgRubrics{first.id};
        // 30% of organisations draw a second rubric. A draw equal to the first rubric is dropped,
        // leaving only one.
        if (rng.chance(0.3)) {
            auto second = pick(rng, rubrics).id;
            if (second != first.id) orgRubrics.push_back(second);
        }
        // Address counts: 85% get one, 12% get two and 3% get three. The second chance is drawn
        // only when the first fails.
        int addresses = rng.chance(0.85) ? 1 : rng.chance(0.8) ? 2 : 3;
        for (int a = 0; a < addresses; ++a) {
            const Building& b = city.buildings[static_cast<std::size_t>(pick(rng, buildings))];
            // When a corner building's second address has a street, it is used half the time.
            const Address& at = (b.second.street >= 0 && rng.chance(0.5)) ? b.second : b.address;
            DirectoryData::Address addr;
            addr.id = ++addressId;
            addr.contactId = o.id;
            addr.streetId = at.street + 1;
            addr.house = at.house;
            // Office texts: 15% get an office, 7% a room, 8% a floor and 70% nothing.
            double office = rng.real(0, 1);
            if (office < 0.15)
                addr.office = cp("офис ") + std::to_string(rng.between(1, 450));
            else if (office < 0.22)
                addr.office = cp("каб. ") + std::to_string(rng.between(1, 60));
            else if (office < 0.3)
                addr.office = std::to_string(rng.between(1, 9)) + cp(" этаж");
            d.addresses.push_back(addr);
            // One rubric link is made per rubric per address, so two rubrics on two addresses give
            // four links.
            for (auto r : orgRubrics)
                d.rubricLinks.push_back({r, o.id, addr.id});
            int phones = rng.between(1, 3);
            for (int k = 0; k < phones; ++k) {
                DirectoryData::Phone ph;
                ph.id = ++phoneId;
                ph.contactId = o.id;
                ph.addressId = addr.id;
                ph.number = phoneNumber(rng);
                // Only the second and later phones of an address can be faxes.
                ph.fax = k > 0 && rng.chance(0.3);
                // 60% of phones get owner 1; the rest draw an owner id from 2 up to the number of
                // owners.
                ph.ownerId =
                    rng.chance(0.6) ? 1 : rng.between(2, static_cast<int>(d.owners.size()));
                d.phones.push_back(ph);
            }
        }
        d.organisations.push_back(std::move(o));
    }

    // The start list: advertisers first, then a few organisations without a banner (the
    // start list statement leaves those out).
    std::int64_t start = 0;
    // The start list takes at most 20 advertisers in the order they were made. It then adds up to
    // five organisation ids, counting down from count. Positions run 1, 2, 3 and so on without
    // gaps.
    for (std::size_t k = 0; k < advertisers.size() && k < 20; ++k)
        d.startList.push_back({++start, advertisers[k]});
    for (int k = 0; k < 5 && k < count; ++k)
        d.startList.push_back({++start, static_cast<std::int64_t>(count - k)});

    // Banner rows: 1 splash zones (four or more, the zone's size), 2 top, 3 bottom block. The
    // second top row carries the PNG's end marker among the bytes before its picture.
    struct Row {
        int type, rows, width, height;
    };
    const std::string endMarker("END\xae\x42\x60\x82", 7);
    for (const Row& row : {Row{1, 6, 257, 187}, Row{2, 8, 468, 60}, Row{3, 12, 150, 150}}) {
        for (int k = 0; k < row.rows; ++k) {
            // Banner rows cycle through the advertisers: with three, the six splash rows go to a0,
            // a1, a2, a0, a1, a2. With no advertisers, contact 1 is used.
            std::int64_t contact =
                advertisers.empty() ? 1
                                    : advertisers[static_cast<std::size_t>(k) % advertisers.size()];
            std::string blob = bannerBlob(rng, row.width, row.height);
            if (row.type == 2 && k == 1) blob = "I" + endMarker + blob;
            d.banners.push_back({row.type, k + 1, std::move(blob), contact});
        }
    }
    return d;
}

} // namespace kalvor::edition
