// SPDX-License-Identifier: MIT
#include "support/directory/DirectoryFixture.h"

#include <algorithm>
#include <stdexcept>

namespace kalvor::test {

using directory::DirectoryData;

namespace {
// A banner blob: a few bytes, a (tiny, not decodable) PNG signature and IEND, a few bytes.
std::string bannerBlob() {
    std::string png = "\x89PNG\r\n\x1a\n";
    // The literal holds NUL bytes, so its length of 12 is given explicitly; otherwise the string
    // would stop at the first NUL.
    png += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return std::string("head") + png + "tail";
}
} // namespace

DirectoryData fiveOrganisations() {
    DirectoryData d;
    // Each call appends one organisation with a note "Заметка <id>", stored as CP1251.
    auto org = [&](std::int64_t id, const char* name, std::int64_t prio, const char* www,
                   const char* email, const char* icq) {
        DirectoryData::Organisation o;
        o.id = id;
        o.name = cp(name);
        o.priority = prio;
        o.www = www;
        o.email = email;
        o.icq = icq;
        o.note = cp("Заметка ") + std::to_string(id);
        d.organisations.push_back(o);
    };
    org(1, "Аптека Луна", 5, "www.luna-apteka.ru", "info@luna.ru", "123456");
    org(2, "Кафе Лира", 3, "www.lira-cafe.ru", "Lira@Cafe.ru", "");
    org(3, "Аптека Здоровье", 5, "", "zdorovie@mail.ru", "");
    org(4, "Ресторан Сказка", 1, "www.skazka.ru", "", "");
    org(5, "Книжный мир", 0, "", "", "");
    // Only the first two organisations (ids 1 and 2) get banners. bannerSize must match the blob
    // length.
    for (int i : {0, 1}) {
        d.organisations[i].banner = bannerBlob();
        d.organisations[i].bannerSize = static_cast<std::int64_t>(d.organisations[i].banner.size());
    }
    d.organisations[0].marked = true;

    d.streets = {{1, cp("Ленина")}, {2, cp("Мира")}, {3, cp("Садовая")}};
    // Address ids are the organisation id times ten plus a running number, matching the table in
    // the header. Organisation 3 has two addresses, 31 and 32.
    d.addresses = {{11, 1, 1, "10", cp("офис 3")},
                   {21, 2, 2, "5/1", ""},
                   {31, 3, 1, "10", ""},
                   {32, 3, 3, cp("7А"), ""},
                   {41, 4, 3, cp("7А"), cp("2 этаж")},
                   {51, 5, 2, "12", ""}};
    d.rubrics = {{1, cp("Аптеки"), cp("лекарства"), cp("Медицина")},
                 {2, cp("Кафе и рестораны"), cp("еда"), cp("Отдых")}};
    // Each link names a rubric, an organisation and one of its addresses. Organisation 5 has none.
    d.rubricLinks = {{1, 1, 11}, {1, 3, 31}, {1, 3, 32}, {2, 2, 21}, {2, 4, 41}};
    d.owners = {{1, cp("Пусто")}, {2, cp("Приёмная")}};
    // Only the second phone of organisation 1 has the flag set, which is the fax in the header
    // table.
    d.phones = {{1, 1, 11, "12-34-56", false, 1},
                {2, 1, 11, "2345678", true, 2},
                {3, 2, 21, "654321", false, 1},
                {4, 3, 31, "223344", false, 1},
                {5, 4, 41, "765-43-21", false, 1}};
    // The second number of each entry gives the order 2, 1, 4.
    d.startList = {{1, 2}, {2, 1}, {3, 4}};
    // One banner for each of the types 1, 2 and 3, all using the same blob.
    for (int type : {1, 2, 3})
        d.banners.push_back({type, 1, bannerBlob(), 1});
    return d;
}

std::int64_t addOrganisation(DirectoryData& d, std::string_view nameUtf8, std::int64_t priority) {
    // The new id is one above the largest existing id, and at least 1. With the five organisations
    // it is 6, so the address id is 61 on street 2 (Мира) at house 12.
    std::int64_t id = 1;
    for (const auto& o : d.organisations)
        id = std::max(id, o.id + 1);
    DirectoryData::Organisation o;
    o.id = id;
    o.name = cp(nameUtf8);
    o.priority = priority;
    d.organisations.push_back(o);
    d.addresses.push_back({id * 10 + 1, id, 2, "12", ""});
    return id;
}

std::filesystem::path writeCityKmap(const std::filesystem::path& folder,
                                    const DirectoryData& data) {
    auto path = folder / "City.kmap";
    auto s = directory::writeDirectory(path, data);
    // Throwing makes a directory that cannot be written stop the test at once.
    if (!s) throw std::runtime_error(s.error().message);
    return path;
}

} // namespace kalvor::test
