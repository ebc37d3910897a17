// SPDX-License-Identifier: MIT
#include "support/gazetteer/GazetteerFixture.h"

#include "gazetteer/SideFileWriter.h"
#include "gazetteer/TextLines.h"

#include <stdexcept>

namespace kalvor::test {
namespace {

// A side file that cannot be written throws, so a test never runs against a partial gazetteer.
void require(const Status& s) {
    if (!s) throw std::runtime_error(s.error().message);
}

} // namespace

gazetteer::StringList cp1251List(std::initializer_list<std::string_view> utf8) {
    gazetteer::StringList out;
    for (auto s : utf8)
        out.push_back(cp(s));
    return out;
}

gazetteer::GazetteerPaths writeSmallGazetteer(const std::filesystem::path& folder) {
    // The folder may not exist yet, so it is created first.
    std::filesystem::create_directories(folder);
    // The six file paths are derived from the folder and returned to the caller at the end.
    auto paths = gazetteer::gazetteerPaths(folder);
    // "Садовая ул." gets an empty house list, so a street without houses is covered.
    require(gazetteer::writeTextListFile(paths.houses,
                                         {{cp("Ленина ул."), cp1251List({"1", "3", "5а"})},
                                          {cp("Мира пр-т"), cp1251List({"2", "4/1"})},
                                          {cp("Садовая ул."), {}}}));
    // The numbers are map object indices (3 to 6) of the streets' segments.
    require(gazetteer::writeIntListFile(
        paths.segments,
        {{cp("Ленина ул."), {3, 4}}, {cp("Мира пр-т"), {5}}, {cp("Садовая ул."), {6}}}));
    // Object 12 belongs to both routes, so a shared stop object is covered.
    require(gazetteer::writeIntListFile(
        paths.routes, {{cp("Автобус № 1"), {7, 8, 9, 12, 13}}, {cp("Трамвай № 2"), {10, 11, 12}}}));
    // "Школа" has no routes, so a stop that no route serves is covered.
    require(gazetteer::writeTextListFile(
        paths.stationsSt, {{cp("Вокзал"), cp1251List({"Автобус № 1", "Трамвай № 2"})},
                           {cp("Рынок"), cp1251List({"Автобус № 1"})},
                           {cp("Школа"), {}}}));
    // The order of this list gives the stop numbers 0, 1 and 2.
    require(gazetteer::writeNameFile(paths.stations, cp1251List({"Вокзал", "Рынок", "Школа"})));
    require(gazetteer::writeNameFile(paths.areas,
                                     cp1251List({"Заречинск", "Центральный", "Северный"})));
    return paths;
}

} // namespace kalvor::test
