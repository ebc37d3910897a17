// SPDX-License-Identifier: MIT
#include "gazetteer/Balloon.h"
#include "Cp1251Text.h"
#include "gazetteer/BuildingExtra.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace kalvor::gazetteer {
namespace {

using test::cp;

// A building with the given extension fields (UTF-8 here) and height.
map::TORXMapObjectMem building(std::string_view purposeUtf8, std::string_view description,
                               std::uint16_t area, float height = 0,
                               std::string_view postcode = "") {
    // The test object is a class 1 object. Its purpose is the first CP1251 byte of the given
    // letter, or 0 when no letter is given, and the extension bytes come from
    // TBuildingExtra::encode.
    map::TORXMapObjectMem o;
    o.Class = 1;
    o.Height = height;
    TBuildingExtra e;
    e.purpose = purposeUtf8.empty() ? 0 : cp(purposeUtf8)[0];
    e.description = cp(description);
    e.area = area;
    e.postcode = cp(postcode);
    o.SetExtra(e.encode());
    return o;
}

// Lines are converted to UTF-8 so that failures print readable text.
std::vector<std::string> utf8(const StringList& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(cp1251::toUtf8(l));
    return out;
}

class Balloons : public ::testing::Test {
protected:
    // Area numbers in an extension index this list, counting from 0, although number 0 itself
    // gives no district line.
    StringList areas{cp("Заречинск"), cp("Центральный"), cp("Северный")};
    // The context holds the area list, the postcode prefix "62", owner names keyed by code, and
    // the house numbers (1к, 99) for which a click gives a short balloon.
    TBalloonContext context{
        &areas, cp("62"), {{"1", cp("ООО «Щит»")}, {"2", cp("ИП Рекламов")}}, {cp("1к"), cp("99")}};
    TBuildingAddress lenin1{cp("Ленина ул."), "1", {}, {}};
};

TEST_F(Balloons, BuildingShowsAddressesDescriptionAndFacts) {
    const auto o = building("Ж", "Жилой дом", 1, 16.0f, "625000");
    const TBuildingAddress corner{cp("Мира пр-т"), "4", cp("Ленина ул."), "1"};
    // The expected lines are built as follows. Both addresses come first, then the description and
    // a separator. After that comes the district from area 1, floors as 16 / 3.2 = 5, the purpose,
    // and the prefix joined to the postcode ("62" + "625000").
    const auto b = buildingBalloon(o, corner, context);
    EXPECT_EQ(cp1251::toUtf8(b.title), "Строение");
    EXPECT_EQ(b.icon, 4);
    EXPECT_EQ(utf8(b.lines),
              (std::vector<std::string>{"Мира пр-т, 4", "Ленина ул., 1", "Жилой дом",
                                        "---------------------", "Район: Центральный",
                                        "Макс. этажность: 5", "Назначение: Жилой дом",
                                        "Почтовый индекс: 62625000"}));
    // text() joins the lines with newlines, so the first newline sits right after the first
    // address line.
    EXPECT_EQ(b.text().find('\n'), std::string(cp("Мира пр-т, 4")).size());
}

// Floors come from the stored single: 4.8f / 3.2 is just above 1.5.
TEST_F(Balloons, FloorsAreRoundedFromTheStoredHeight) {
    struct Row {
        float height;
        int floors;
    } rows[] = {{4.8f, 2}, {0.0f, 0}, {3.2f, 1}, {1.5f, 0}, {-6.4f, 0}, {32.0f, 10}};
    // Further examples: 3.2 gives 1; 1.5 gives 0, since 1.5 / 3.2 is about 0.47; 32 gives 10; a
    // negative height gives 0.
    for (const auto& r : rows)
        EXPECT_EQ(floorsOf(r.height), r.floors) << r.height;

    // With a height of 0, area 0 and no description, there is neither a floors line nor a district
    // line.
    const auto flat = buildingBalloon(building("Г", "", 0, 0.0f), lenin1, context);
    EXPECT_EQ(utf8(flat.lines), (std::vector<std::string>{"Ленина ул., 1", "---------------------",
                                                          "Назначение: Гараж"}));
    const auto low = buildingBalloon(building("Г", "", 0, 4.8f), lenin1, context);
    EXPECT_EQ(cp1251::toUtf8(low.lines.at(2)), "Макс. этажность: 2");
}

TEST_F(Balloons, NoSeparatorWithoutALineBeforeIt) {
    // An empty address leaves nothing before the district line, so no separator is written. Area 2
    // gives Северный, and 6.4 gives 2 floors.
    const auto b = buildingBalloon(building("П", "", 2, 6.4f), {}, context);
    EXPECT_EQ(utf8(b.lines), (std::vector<std::string>{"Район: Северный", "Макс. этажность: 2",
                                                       "Назначение: Производственное помещение"}));
    // Nothing at all after the address: no separator either.
    const auto bare = buildingBalloon(building("?", "", 0), lenin1, context);
    // Purpose "?" adds no purpose line, so the address is the only line.
    EXPECT_EQ(utf8(bare.lines), std::vector<std::string>{"Ленина ул., 1"});
}

TEST_F(Balloons, AreaNumbersOutsideTheListAndBlankPostcodesGiveNoLine) {
    // Area 0 gives no line even though the list has an entry 0, while 3 and 65535 lie past the
    // three names. An all-space postcode gives no line either.
    for (std::uint16_t area : {0, 3, 65535}) {
        const auto b = buildingBalloon(building("Т", "", area, 0, "   "), lenin1, context);
        EXPECT_EQ(utf8(b.lines), (std::vector<std::string>{"Ленина ул., 1", "---------------------",
                                                           "Назначение: Общественное"}))
            << area;
    }
    auto noPrefix = context;
    noPrefix.buildingPrefix.clear();
    // Without a prefix, the postcode line is dropped, leaving address, separator and purpose.
    const auto b = buildingBalloon(building("Т", "", 0, 0, "625000"), lenin1, noPrefix);
    EXPECT_EQ(b.lines.size(), 3u);
}

TEST_F(Balloons, AdvertisingStructureNamesItsOwner) {
    // Purpose "0" marks an advertising structure, and its postcode field carries the owner code.
    // The house "Р1" is shown in lower case, and the district line comes before the separator
    // here.
    const TBuildingAddress a{cp("Ленина ул."), cp("Р1"), {}, {}};
    const auto shown = buildingBalloon(building("0", "", 1, 0, "1"), a, context);
    EXPECT_EQ(cp1251::toUtf8(shown.title), "Реклама");
    EXPECT_EQ(shown.icon, 4);
    EXPECT_EQ(
        utf8(shown.lines),
        (std::vector<std::string>{"Ленина ул., р1", "Район: Центральный", "---------------------",
                                  "Назначение: Рекламная конструкция", "Владелец: ООО «Щит»"}));
    // Showing a found house resolves only the code "1"; a click resolves "0", "1" and "2".
    const auto two = building("0", "", 1, 0, "2");
    // When a found house is shown, owner code "2" is not resolved, so no owner line is added and
    // four lines remain.
    EXPECT_EQ(buildingBalloon(two, a, context).lines.size(), 4u);
    EXPECT_EQ(cp1251::toUtf8(buildingBalloon(two, a, context, BalloonSource::MapClick).lines[4]),
              "Владелец: ИП Рекламов");
}

TEST_F(Balloons, AClickShowsMonumentsAndShortensReservedHouses) {
    const auto monument = building("К", "Памятник Пушкину", 1, 9.6f);
    // A click on purpose К gives its own title and icon, and a single name line built from the
    // description.
    const auto clicked = buildingBalloon(monument, lenin1, context, BalloonSource::MapClick);
    EXPECT_EQ(cp1251::toUtf8(clicked.title), "Памятник");
    EXPECT_EQ(clicked.icon, 13);
    EXPECT_EQ(utf8(clicked.lines), std::vector<std::string>{"Название: Памятник Пушкину"});
    // Showing the house reads "К" as a public building.
    EXPECT_EQ(cp1251::toUtf8(buildingBalloon(monument, lenin1, context).lines.back()),
              "Назначение: Общественное");

    // House 99 is in the context's list, so the click shows only the two addresses and the
    // description, with no separator and no facts.
    const TBuildingAddress reserved{cp("Ленина ул."), "99", cp("Мира пр-т"), "2"};
    const auto b = buildingBalloon(building("Ж", "Склад", 1, 6.4f), reserved, context,
                                   BalloonSource::MapClick);
    EXPECT_EQ(utf8(b.lines), (std::vector<std::string>{"Ленина ул., 99", "Мира пр-т, 2", "Склад"}));
}

TEST(BuildingExtra, ShortOrOverlongRecordsAreReadSafely) {
    // The layout as read here: byte 3 is the purpose, byte 4 the description length, and the
    // description starts at byte 5. A length of 200 is cut to the 30 bytes the field holds.
    std::vector<std::uint8_t> r(51, 0);
    r[2] = 1;
    r[3] = 'x';
    r[4] = 200; // longer than the field: cut to 30 characters
    for (int i = 5; i < 35; ++i)
        r[static_cast<std::size_t>(i)] = 'a';
    r[39] = 11;
    auto e = TBuildingExtra::parse(r);
    EXPECT_EQ(e.purpose, 'x');
    EXPECT_EQ(e.description, std::string(30, 'a'));
    // Cut to 20 bytes, the record keeps only bytes 5 to 19 of the description, which is 15 bytes.
    // Fields past the end read as zero or empty.
    r.resize(20);
    e = TBuildingExtra::parse(r);
    EXPECT_EQ(e.description.size(), 15u); // what is there
    EXPECT_EQ(e.area, 0);
    EXPECT_TRUE(e.postcode.empty());
    EXPECT_EQ(TBuildingExtra::parse({}).purpose, 0);

    map::TORXMapObjectMem plain;
    // An object with no extension record gives an empty balloon.
    EXPECT_TRUE(buildingBalloon(plain, {}, {}).empty());
}

TEST(OtherBalloons, StreetAndArea) {
    // The street and area balloons each hold one line, and each has its own title and icon.
    const auto s = streetBalloon(cp("Мира пр-т"));
    EXPECT_EQ(cp1251::toUtf8(s.title), "Улица");
    EXPECT_EQ(s.icon, 15);
    EXPECT_EQ(cp1251::toUtf8(s.text()), "Мира пр-т");
    const auto a = areaBalloon(cp("Северный"));
    EXPECT_EQ(cp1251::toUtf8(a.title), "Информация");
    EXPECT_EQ(a.icon, 13);
    EXPECT_EQ(cp1251::toUtf8(a.text()), "Район: Северный");
}

} // namespace
} // namespace kalvor::gazetteer
