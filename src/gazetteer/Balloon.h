// SPDX-License-Identifier: MIT
#pragma once
// The map balloon's content (title, icon, lines) for a building, a street or an area, built
// without any window so that the program, kalvor-cli and the tests share it. All texts are
// CP1251 and plain (the balloon widget shows them as plain text, never as markup).
//
// A building balloon's lines: an empty text gives no line, a labelled line whose value is
// empty is left out, and the separator line is written only between two lines.
#include "gazetteer/TextListStorage.h"
#include "mapengine/model/MapObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace kalvor::gazetteer {

struct TBalloon {
    std::string title; // CP1251
    int icon = 0;      // picture number of the balloon's icon list
    StringList lines;  // CP1251, none empty
    // The lines joined by line breaks ("\n").
    std::string text() const;
    bool empty() const { return title.empty() && lines.empty(); }
};

// A building's two addresses as shown: the first is the requested or first coded one.
// Street names in the street list's spelling. CP1251.
struct TBuildingAddress {
    std::string street, house;
    std::string street2, house2; // empty when the building has one address
};

// An owner code of an advertising structure and the advertiser it names (CP1251).
struct TAdvertiser {
    std::string code;
    std::string name;
};

// What a balloon needs beyond the object.
struct TBalloonContext {
    const StringList* areas = nullptr; // the area list (file order); null: no area names
    std::string buildingPrefix;        // CP1251; empty drops the postcode line
    std::vector<TAdvertiser> advertisers;
    StringList reservedHouses; // house texts whose balloon (map click) shows only the address
};

// Where the balloon comes from. Showing a found house resolves only the owner code "1" and
// knows no monuments; a click on the map resolves every advertiser, shows a monument (purpose
// "К") by its name and shortens the balloon of a reserved house text.
enum class BalloonSource { ShowHouse, MapClick };

// The balloon of a building (class 1 object with an extension record): "Строение" (icon 4),
// "Реклама" (icon 4, purpose "0") or, from a map click, "Памятник" (icon 13, purpose "К").
// An object without an extension record gives an empty balloon.
TBalloon buildingBalloon(const map::TORXMapObjectMem& object, const TBuildingAddress& address,
                         const TBalloonContext& context,
                         BalloonSource source = BalloonSource::ShowHouse);

// "Улица" (icon 15) with the street name; "Информация" (icon 13) with "Район: " + area.
TBalloon streetBalloon(std::string_view street);
TBalloon areaBalloon(std::string_view area);

// The area list entry for an area number: empty for 0 or a number past the list.
std::string areaName(const StringList* areas, unsigned number);

} // namespace kalvor::gazetteer
