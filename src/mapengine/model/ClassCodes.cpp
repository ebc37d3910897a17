// SPDX-License-Identifier: MIT
#include "mapengine/model/ClassCodes.h"

#include "platform/Cp1251.h"

#include <utility>

namespace kalvor::map {
namespace {

// Code and name pairs, searched in table order. The names are kept as UTF-8 and converted only
// when one is asked for. The codes are not contiguous (nothing between 21 and 100), and one name
// can stand under more than one code, so lookups go by code only.
const std::pair<std::int32_t, const char*> kNames[] = {
    {0, "Не определен"},
    {1, "Улица"},
    {2, "Район"},
    {3, "Телекоммуникации"},
    {4, "Энергетика"},
    {5, "Канализация"},
    {6, "Водовод"},
    {7, "Транспорт"},
    {8, "Коммерция"},
    {9, "Предприятия"},
    {10, "Парки, сады"},
    {11, "Власть"},
    {12, "Медицина"},
    {13, "Постройки железобетонные"},
    {14, "Постройки деревянные"},
    {15, "Квартал"},
    {16, "Реки, озера, ручьи"},
    {17, "Событие"},
    {18, "Скалы"},
    {19, "Овраги, лощины"},
    {20, "Канавы"},
    {21, "Холмы"},
    {100, "ТВ, видео, аудио"},
    {101, "Компьютеры и оргтехника"},
    {102, "Автомагазины, автосервис"},
    {103, "Бытовые товары и техника"},
    {104, "Мебель, интерьер"},
    {105, "Аптеки"},
    {106, "Продукты"},
    {107, "Одежда, обувь"},
    {108, "Продукты"},
    {109, "Бытовые услуги"},
    {110, "Рестораны, кафе, бары"},
    {111, "Медицина"},
    {112, "Банки, обмен валюты"},
    {113, "Ремонт техники"},
    {114, "Образование"},
    {115, "Парикмахерские"},
    {116, "Культура и спорт"},
};

} // namespace

// Converts the first entry whose code matches to CP1251. A code with no entry, such as 50 or -1,
// gives an empty string.
std::string ClassName(std::int32_t code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return cp1251::fromUtf8(name);
    return {};
}

const std::vector<std::int32_t>& NamedClassCodes() {
    // Built once, on the first call, from the table's codes in table order. The returned reference
    // stays valid for the rest of the program.
    static const std::vector<std::int32_t> codes = [] {
        std::vector<std::int32_t> v;
        for (const auto& entry : kNames)
            v.push_back(entry.first);
        return v;
    }();
    return codes;
}

// Every word starts at 0xFFFF, so a new set contains every code from 0 to kCodes - 1.
TClassSet::TClassSet() : words_(kWords, 0xFFFF) {}

bool TClassSet::Contains(std::int32_t code) const {
    // The range check keeps the word index within the 32,002 words. Codes outside the range are
    // never members, and Include and Exclude ignore them.
    if (code < 0 || code >= kCodes) return false;
    // The word is code / 16 and the bit is code % 16. For example, code 35 is bit 3 of word 2.
    return (words_[static_cast<std::size_t>(code / 16)] >> (code % 16)) & 1u;
}

void TClassSet::Include(std::int32_t code) {
    if (code < 0 || code >= kCodes) return;
    words_[static_cast<std::size_t>(code / 16)] |= static_cast<std::uint16_t>(1u << (code % 16));
}

void TClassSet::Exclude(std::int32_t code) {
    if (code < 0 || code >= kCodes) return;
    words_[static_cast<std::size_t>(code / 16)] &= static_cast<std::uint16_t>(~(1u << (code % 16)));
}

void TClassSet::IncludeAll() {
    words_.assign(kWords, 0xFFFF);
}
void TClassSet::ExcludeAll() {
    words_.assign(kWords, 0);
}

TClassSet PickableDefault() {
    TClassSet set;
    // Only code 0 is cleared; every other class stays pickable.
    set.Exclude(0);
    return set;
}

} // namespace kalvor::map
