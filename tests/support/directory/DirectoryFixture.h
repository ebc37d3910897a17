// SPDX-License-Identifier: MIT
#pragma once
// The test directory: five organisations in two rubrics on three streets, with phones,
// e-mail, sites, a start list and banners. Texts are written here in UTF-8 and stored as
// CP1251, as a real directory holds them.
//
//  id  name               prio  rubric            addresses                 phones
//  1   Аптека Луна        5     Аптеки            Ленина 10                 12-34-56, 2345678 (fax)
//  2   Кафе Лира          3     Кафе и рестораны  Мира 5/1                  654321
//  3   Аптека Здоровье    5     Аптеки            Ленина 10, Садовая 7А     223344
//  4   Ресторан Сказка    1     Кафе и рестораны  Садовая 7А                765-43-21
//  5   Книжный мир        0     —                 Мира 12                   —
//
// e-mail: 1 info@luna.ru, 2 Lira@Cafe.ru, 3 zdorovie@mail.ru; sites: 1 www.luna-apteka.ru,
// 2 www.lira-cafe.ru, 4 www.skazka.ru; ICQ: 1 123456. Start list: 2, 1, 4 (4 has no banner,
// so the start list shows 2 and 1).
#include "Cp1251Text.h"
#include "directory/DirectoryWriter.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kalvor::test {

// The five-organisation directory; tests may change it before writing.
directory::DirectoryData fiveOrganisations();

// Adds an organisation (no rubric) at Мира 12 with the given name; returns its identifier.
std::int64_t addOrganisation(directory::DirectoryData& data, std::string_view nameUtf8,
                             std::int64_t priority = 0);

// Writes `data` as folder/City.kmap and returns the path.
std::filesystem::path writeCityKmap(const std::filesystem::path& folder,
                                    const directory::DirectoryData& data);

} // namespace kalvor::test
