// SPDX-License-Identifier: MIT
#pragma once
// A small edition for the universal search: the five-organisation directory (DirectoryFixture.h)
// with its streets named as the gazetteer names them, plus
//
//  id  name                 prio
//  6   Магазин Ёлка         0
//  7   Кафе Елка            0
//  8   Салон Samsung        0
//  9   Аптекарский огород   9
//
// Houses.kdb    "Ленина ул." 10, 12, 12а, 14 | "Мира пр-т" 5/1, 12 | "Садовая ул." 7А
// Stations.kdb  Вокзал, Рынок, Площадь Ленина     (stop numbers 0, 1, 2)
#include "unisearch/IndexBuilder.h"

#include <filesystem>

namespace kalvor::test {

// Writes City.kmap into `dataSet` and the side files into dataSet/Database.
unisearch::IndexSources writeUniSearchEdition(const std::filesystem::path& dataSet);

} // namespace kalvor::test
