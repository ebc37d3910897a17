// SPDX-License-Identifier: MIT
#include "support/gazetteer/GazetteerFixture.h"

#include "gazetteer/SideFileWriter.h"
#include "gazetteer/TextLines.h"
#include "platform/Cp1251.h"

#include <stdexcept>

namespace kalvor::test {
namespace {

void require(const Status& s) {
    if (!s) throw std::runtime_error(s.error().message);
}

} // namespace

std::string cp1251Of(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

gazetteer::StringList cp1251List(std::initializer_list<std::string_view> utf8) {
    gazetteer::StringList out;
    for (auto s : utf8)
        out.push_back(cp1251Of(s));
    return out;
}

gazetteer::GazetteerPaths writeSmallGazetteer(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    auto paths = gazetteer::gazetteerPaths(folder);
    require(gazetteer::writeTextListFile(paths.houses,
                                         {{cp1251Of("Ленина ул."), cp1251List({"1", "3", "5а"})},
                                          {cp1251Of("Мира пр-т"), cp1251List({"2", "4/1"})},
                                          {cp1251Of("Садовая ул."), {}}}));
    require(gazetteer::writeIntListFile(paths.segments, {{cp1251Of("Ленина ул."), {3, 4}},
                                                         {cp1251Of("Мира пр-т"), {5}},
                                                         {cp1251Of("Садовая ул."), {6}}}));
    require(gazetteer::writeIntListFile(paths.routes, {{cp1251Of("Автобус № 1"), {7, 8, 9, 12, 13}},
                                                       {cp1251Of("Трамвай № 2"), {10, 11, 12}}}));
    require(gazetteer::writeTextListFile(
        paths.stationsSt, {{cp1251Of("Вокзал"), cp1251List({"Автобус № 1", "Трамвай № 2"})},
                           {cp1251Of("Рынок"), cp1251List({"Автобус № 1"})},
                           {cp1251Of("Школа"), {}}}));
    require(gazetteer::writeNameFile(paths.stations, cp1251List({"Вокзал", "Рынок", "Школа"})));
    require(gazetteer::writeNameFile(paths.areas,
                                     cp1251List({"Заречинск", "Центральный", "Северный"})));
    return paths;
}

} // namespace kalvor::test
