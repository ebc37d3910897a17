// SPDX-License-Identifier: MIT
#include "support/gazetteer/GazetteerFixture.h"

#include "gazetteer/SideFileWriter.h"
#include "gazetteer/TextLines.h"
#include "platform/Cp1251.h"

#include <stdexcept>

namespace kalvor::test {
namespace {

using gazetteer::NamedIndices;
using gazetteer::NamedLines;

gazetteer::StringList cpList(std::initializer_list<std::string_view> utf8) {
    gazetteer::StringList out;
    for (auto s : utf8)
        out.push_back(cp1251Of(s));
    return out;
}

void require(const Status& s) {
    if (!s) throw std::runtime_error(s.error().message);
}

} // namespace

std::string cp1251Of(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

gazetteer::GazetteerPaths writeSmallGazetteer(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    auto paths = gazetteer::gazetteerPaths(folder);
    require(gazetteer::writeTextListFile(paths.houses,
                                         {{cp1251Of("Ленина ул."), cpList({"1", "3", "5а"})},
                                          {cp1251Of("Мира пр-т"), cpList({"2", "4/1"})},
                                          {cp1251Of("Садовая ул."), {}}}));
    require(gazetteer::writeIntListFile(paths.segments, {{cp1251Of("Ленина ул."), {3, 4}},
                                                         {cp1251Of("Мира пр-т"), {5}},
                                                         {cp1251Of("Садовая ул."), {6}}}));
    require(gazetteer::writeIntListFile(paths.routes, {{cp1251Of("Автобус № 1"), {7, 8, 9, 12, 13}},
                                                       {cp1251Of("Трамвай № 2"), {10, 11, 12}}}));
    require(gazetteer::writeTextListFile(
        paths.stationsSt, {{cp1251Of("Вокзал"), cpList({"Автобус № 1", "Трамвай № 2"})},
                           {cp1251Of("Рынок"), cpList({"Автобус № 1"})},
                           {cp1251Of("Школа"), {}}}));
    require(gazetteer::writeNameFile(paths.stations, cpList({"Вокзал", "Рынок", "Школа"})));
    require(
        gazetteer::writeNameFile(paths.areas, cpList({"Заречинск", "Центральный", "Северный"})));
    return paths;
}

} // namespace kalvor::test
