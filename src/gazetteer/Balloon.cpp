// SPDX-License-Identifier: MIT
#include "gazetteer/Balloon.h"

#include "gazetteer/BuildingExtra.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <string>

namespace kalvor::gazetteer {
namespace {

// Balloon texts are CP1251, while the literals in this file are UTF-8, so every fixed label passes
// through here.
std::string cp(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

// True for an empty string as well, because all_of over an empty range is true.
bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// Lines under construction: empty texts and labels without value are dropped, and the
// separator stands only between two lines.
class Lines {
public:
    // The pending separator is dropped when no line exists yet. So separator() followed by the
    // first add gives a single line, with no leading dashes.
    void add(std::string text) {
        if (text.empty()) return;
        // The flag resets on every non-empty add, so two separator() calls in a row still produce
        // only one separator line.
        if (separatorDue_ && !lines_.empty()) lines_.push_back(cp("---------------------"));
        separatorDue_ = false;
        lines_.push_back(std::move(text));
    }
    void labelled(std::string_view labelUtf8, const std::string& value) {
        if (!value.empty()) add(cp(labelUtf8) + value);
    }
    // A house without a street is still written, joined after ", ".
    void address(const std::string& street, const std::string& house) {
        if (street.empty() && house.empty()) return;
        add(house.empty() ? street : street + ", " + house);
    }
    void separator() { separatorDue_ = true; }
    StringList take() { return std::move(lines_); }

private:
    StringList lines_;
    bool separatorDue_ = false;
};

// ShowHouse resolves only code "1", and MapClick only "0", "1" and "2". The first advertiser with
// a matching code wins. No match gives an empty name, which labelled() then leaves out.
std::string ownerName(const TBalloonContext& context, const std::string& code,
                      BalloonSource source) {
    if (source == BalloonSource::ShowHouse && code != "1") return {};
    if (source == BalloonSource::MapClick && code != "0" && code != "1" && code != "2") return {};
    for (const auto& a : context.advertisers)
        if (a.code == code) return a.name;
    return {};
}

TBalloon advertising(const TBuildingExtra& e, const TBuildingAddress& a,
                     const TBalloonContext& context, BalloonSource source) {
    Lines lines;
    // Only the house text is lower-cased in an advertising balloon; the street keeps its spelling.
    lines.address(a.street, cp1251::toLower(a.house));
    lines.labelled("Район: ", areaName(context.areas, e.area));
    lines.separator();
    lines.labelled("Назначение: ", cp(purposeText(e.purpose)));
    lines.labelled("Владелец: ", ownerName(context, e.postcode, source));
    return {cp("Реклама"), 4, lines.take()};
}

} // namespace

std::string TBalloon::text() const {
    std::string out;
    for (const auto& line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

// Area numbers index the list directly, with 0 meaning none. With five entries, number 4 gives
// entry 4, and number 5 gives an empty name.
std::string areaName(const StringList* areas, unsigned number) {
    if (!areas || number == 0 || number >= areas->size()) return {};
    return (*areas)[number];
}

TBalloon buildingBalloon(const map::TORXMapObjectMem& object, const TBuildingAddress& a,
                         const TBalloonContext& context, BalloonSource source) {
    const auto* record = object.extra();
    if (!record) return {};
    const auto e = TBuildingExtra::parse(*record);
    // Purpose '0' leads to the advertising balloon from either source.
    if (e.purpose == '0') return advertising(e, a, context, source);
    // The monument code is compared with the first byte of its CP1251 form, because purpose holds
    // a single CP1251 character.
    if (source == BalloonSource::MapClick && e.purpose == cp("К")[0]) {
        Lines lines;
        lines.labelled("Название: ", e.description);
        return {cp("Памятник"), 13, lines.take()};
    }
    Lines lines;
    lines.address(a.street, a.house);
    lines.address(a.street2, a.house2);
    lines.add(e.description);
    const auto& reserved = context.reservedHouses;
    // A reserved house text from a map click stops after the address and description lines, with
    // no separator, area or purpose.
    if (source == BalloonSource::MapClick && !a.house.empty() &&
        std::find(reserved.begin(), reserved.end(), a.house) != reserved.end())
        return {cp("Строение"), 4, lines.take()};
    lines.separator();
    lines.labelled("Район: ", areaName(context.areas, e.area));
    // A height that gives 0 storeys leaves out the storey line.
    if (const int floors = floorsOf(object.Height); floors != 0)
        lines.labelled("Макс. этажность: ", std::to_string(floors));
    lines.labelled("Назначение: ", cp(purposeText(e.purpose)));
    // The postcode line needs both a non-blank code and a prefix; an all-space postcode counts as
    // blank.
    if (!blank(e.postcode) && !context.buildingPrefix.empty())
        lines.labelled("Почтовый индекс: ", context.buildingPrefix + e.postcode);
    return {cp("Строение"), 4, lines.take()};
}

TBalloon streetBalloon(std::string_view street) {
    // An empty street gives a titled balloon with no lines.
    return {cp("Улица"), 15, street.empty() ? StringList{} : StringList{std::string(street)}};
}

TBalloon areaBalloon(std::string_view area) {
    return {cp("Информация"), 13, StringList{cp("Район: ") + std::string(area)}};
}

} // namespace kalvor::gazetteer
