// SPDX-License-Identifier: MIT
#include "support/unisearch/UniSearchFixture.h"

#include "gazetteer/SideFileWriter.h"
#include "gazetteer/TextLines.h"
#include "support/directory/DirectoryFixture.h"

#include <stdexcept>

namespace kalvor::test {

unisearch::IndexSources writeUniSearchEdition(const std::filesystem::path& dataSet) {
    auto data = fiveOrganisations();
    // The directory's streets are replaced, not extended, so their names are spelled exactly as
    // the house lists below spell them.
    data.streets = {{1, cp("Ленина ул.")}, {2, cp("Мира пр-т")}, {3, cp("Садовая ул.")}};
    addOrganisation(data, "Магазин Ёлка");
    addOrganisation(data, "Кафе Елка");
    addOrganisation(data, "Салон Samsung");
    addOrganisation(data, "Аптекарский огород", 9);
    std::filesystem::create_directories(dataSet / "Database");
    writeCityKmap(dataSet, data);
    // The side file paths come from indexSources, so the writers below fill the very files the
    // index builder will read.
    const auto sources = unisearch::indexSources(dataSet, dataSet / "Database");
    // Converts each UTF-8 literal to CP1251, the encoding the gazetteer writers take.
    auto list = [](std::initializer_list<const char*> items) {
        gazetteer::StringList out;
        for (auto i : items)
            out.push_back(cp(i));
        return out;
    };
    Status s = gazetteer::writeTextListFile(sources.houses,
                                            {{cp("Ленина ул."), list({"10", "12", "12а", "14"})},
                                             {cp("Мира пр-т"), list({"5/1", "12"})},
                                             {cp("Садовая ул."), list({"7А"})}});
    // The stations file is written only if the houses file succeeded. Either failure becomes an
    // exception, so a test cannot go on with half an edition.
    if (s)
        s = gazetteer::writeNameFile(sources.stations, list({"Вокзал", "Рынок", "Площадь Ленина"}));
    if (!s) throw std::runtime_error(s.error().message);
    return sources;
}

} // namespace kalvor::test
