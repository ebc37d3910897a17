// SPDX-License-Identifier: MIT
#include "city/Names.h"

#include "platform/Cp1251.h"

#include <algorithm>

namespace kalvor::edition {
namespace {

// Surnames in genitive form. Each one becomes one plain street and three lanes in the constructor,
// so the order here fixes the order of the pools before shuffling. "Сурикова" appears twice, and
// its second copy yields a name already in used_, which take then skips.
const char* const kPeople[] = {"Гагарина",       "Ленина",
                               "Пушкина",        "Лермонтова",
                               "Горького",       "Чехова",
                               "Толстого",       "Гоголя",
                               "Некрасова",      "Тургенева",
                               "Маяковского",    "Есенина",
                               "Чкалова",        "Кирова",
                               "Калинина",       "Суворова",
                               "Кутузова",       "Жукова",
                               "Королёва",       "Циолковского",
                               "Менделеева",     "Ломоносова",
                               "Попова",         "Павлова",
                               "Мичурина",       "Островского",
                               "Крылова",        "Шолохова",
                               "Фрунзе",         "Титова",
                               "Терешковой",     "Матросова",
                               "Гастелло",       "Невского",
                               "Нахимова",       "Ушакова",
                               "Макарова",       "Пирогова",
                               "Сеченова",       "Вернадского",
                               "Курчатова",      "Глинки",
                               "Чайковского",    "Мусоргского",
                               "Шишкина",        "Репина",
                               "Сурикова",       "Левитана",
                               "Васнецова",      "Айвазовского",
                               "Фадеева",        "Гайдара",
                               "Достоевского",   "Белинского",
                               "Герцена",        "Радищева",
                               "Грибоедова",     "Кольцова",
                               "Державина",      "Жуковского",
                               "Блока",          "Бажова",
                               "Короленко",      "Куприна",
                               "Бунина",         "Пришвина",
                               "Паустовского",   "Твардовского",
                               "Шукшина",        "Тимирязева",
                               "Докучаева",      "Ползунова",
                               "Черепановых",    "Кулибина",
                               "Можайского",     "Туполева",
                               "Ильюшина",       "Стаханова",
                               "Щорса",          "Чапаева",
                               "Котовского",     "Ватутина",
                               "Рокоссовского",  "Конева",
                               "Говорова",       "Карбышева",
                               "Панфилова",      "Лазо",
                               "Щетинкина",      "Ермака",
                               "Дежнёва",        "Беринга",
                               "Пржевальского",  "Семёнова",
                               "Миклухо-Маклая", "Папанина",
                               "Шмидта",         "Римского-Корсакова",
                               "Сурикова",       "Кошевого"};

// Feminine form for "ул." / "наб.", masculine form for "пер." / "проезд".
const char* const kAdjectives[][2] = {{"Садовая", "Садовый"},
                                      {"Лесная", "Лесной"},
                                      {"Полевая", "Полевой"},
                                      {"Луговая", "Луговой"},
                                      {"Речная", "Речной"},
                                      {"Школьная", "Школьный"},
                                      {"Заводская", "Заводской"},
                                      {"Вокзальная", "Вокзальный"},
                                      {"Новая", "Новый"},
                                      {"Молодёжная", "Молодёжный"},
                                      {"Советская", "Советский"},
                                      {"Октябрьская", "Октябрьский"},
                                      {"Первомайская", "Первомайский"},
                                      {"Комсомольская", "Комсомольский"},
                                      {"Пионерская", "Пионерский"},
                                      {"Колхозная", "Колхозный"},
                                      {"Рабочая", "Рабочий"},
                                      {"Строительная", "Строительный"},
                                      {"Трудовая", "Трудовой"},
                                      {"Мирная", "Мирный"},
                                      {"Солнечная", "Солнечный"},
                                      {"Весенняя", "Весенний"},
                                      {"Зелёная", "Зелёный"},
                                      {"Берёзовая", "Берёзовый"},
                                      {"Сосновая", "Сосновый"},
                                      {"Кедровая", "Кедровый"},
                                      {"Рябиновая", "Рябиновый"},
                                      {"Цветочная", "Цветочный"},
                                      {"Озёрная", "Озёрный"},
                                      {"Северная", "Северный"},
                                      {"Южная", "Южный"},
                                      {"Восточная", "Восточный"},
                                      {"Западная", "Западный"},
                                      {"Центральная", "Центральный"},
                                      {"Почтовая", "Почтовый"},
                                      {"Торговая", "Торговый"},
                                      {"Рыночная", "Рыночный"},
                                      {"Больничная", "Больничный"},
                                      {"Песчаная", "Песчаный"},
                                      {"Каменная", "Каменный"},
                                      {"Кирпичная", "Кирпичный"},
                                      {"Станционная", "Станционный"},
                                      {"Спортивная", "Спортивный"},
                                      {"Студенческая", "Студенческий"},
                                      {"Тихая", "Тихий"},
                                      {"Светлая", "Светлый"},
                                      {"Ясная", "Ясный"},
                                      {"Нагорная", "Нагорный"},
                                      {"Подгорная", "Подгорный"},
                                      {"Дачная", "Дачный"},
                                      {"Огородная", "Огородный"},
                                      {"Мостовая", "Мостовой"},
                                      {"Заречная", "Заречный"},
                                      {"Енисейская", "Енисейский"},
                                      {"Уральская", "Уральский"},
                                      {"Сибирская", "Сибирский"},
                                      {"Алтайская", "Алтайский"},
                                      {"Байкальская", "Байкальский"}};

// This is a Fisher–Yates shuffle driven by the seeded Rng. Walking i down from the size to 2, it
// swaps element i-1 with one at a position in [0, i-1], both ends included by between. It draws
// exactly size-1 numbers (none for 0 or 1 elements), so the pool's size decides how far the Rng
// advances for every later draw.
void shuffle(std::vector<std::string>& v, Rng& rng) {
    for (std::size_t i = v.size(); i > 1; --i)
        std::swap(v[i - 1], v[static_cast<std::size_t>(rng.between(0, static_cast<int>(i) - 1))]);
}

// Converts a UTF-8 literal from these tables to CP1251, the encoding of every name this file
// returns.
std::string cp(const std::string& utf8) {
    return cp1251::fromUtf8(utf8);
}

} // namespace

// Builds all pools from the two tables, then uses the Rng in a fixed order: the plain shuffle, the
// lane shuffle, the embankment shuffle, then one draw for the rotation. Reordering these steps or
// changing a table's length changes the names a seed produces. The rotation touches only the first
// 116 entries of numbered_, which are the k = 2 block (58 adjectives, two forms each). It shifts
// that block's start by a whole ул./пер. pair, 0 to 40 pairs, and the blocks for k of 3 and up
// keep table order.
StreetNamer::StreetNamer(Rng& rng) {
    // The plain pool holds every surname, then every feminine adjective, each with "ул.".
    for (const char* p : kPeople)
        plain_.push_back(cp(std::string(p) + " ул."));
    for (const auto& a : kAdjectives)
        plain_.push_back(cp(std::string(a[0]) + " ул."));
    // Each surname gives three lane forms in a row (пер., пр-т, б-р), which the shuffle later
    // scatters.
    for (const char* p : kPeople) {
        lanes_.push_back(cp(std::string(p) + " пер."));
        lanes_.push_back(cp(std::string(p) + " пр-т"));
        lanes_.push_back(cp(std::string(p) + " б-р"));
    }
    // Adjectives take their masculine form for пер. and проезд.
    for (const auto& a : kAdjectives) {
        lanes_.push_back(cp(std::string(a[1]) + " пер."));
        lanes_.push_back(cp(std::string(a[1]) + " проезд"));
    }
    // For each k from 2 to 60, all adjectives follow in table order, each giving a feminine ул.
    // name and a masculine пер. name. That makes each k's block 116 entries and the whole pool 59
    // blocks.
    for (int k = 2; k <= 60; ++k)
        for (const auto& a : kAdjectives) {
            numbered_.push_back(cp(std::to_string(k) + "-я " + a[0] + " ул."));
            numbered_.push_back(cp(std::to_string(k) + "-й " + a[1] + " пер."));
        }
    // The two fixed embankment names always come first and are never shuffled. Only the adjective
    // embankments in more are shuffled, and they are then appended behind the fixed two.
    embankments_.push_back(cp("Верхняя наб."));
    embankments_.push_back(cp("Нижняя наб."));
    std::vector<std::string> more;
    for (const auto& a : kAdjectives)
        more.push_back(cp(std::string(a[0]) + " наб."));
    shuffle(plain_, rng);
    shuffle(lanes_, rng);
    shuffle(more, rng);
    embankments_.insert(embankments_.end(), more.begin(), more.end());
    // Numbered names stay in order (2-я before 3-я) but start at a seeded adjective.
    std::rotate(numbered_.begin(), numbered_.begin() + rng.between(0, 40) * 2,
                numbered_.begin() + 116);
}

// Returns the next name in pool that has not yet been handed out or reserved. Names are compared
// in CP1251 upper case, so two that differ only in letter case count as one. pos moves past every
// entry it looks at, skipped ones included, so no entry is examined twice. Once the pool is spent
// it returns an empty string, which callers treat as exhausted.
std::string StreetNamer::take(std::vector<std::string>& pool, std::size_t& pos) {
    while (pos < pool.size()) {
        std::string name = pool[pos++];
        if (used_.insert(cp1251::toUpper(name)).second) return name;
    }
    return {};
}

// Tries the pools in order, each from its own saved position, so every plain name goes before any
// lane and every lane before any numbered name. The ternary maps the pool pointer to its position
// member.
std::string StreetNamer::next() {
    for (auto* pool : {&plain_, &lanes_, &numbered_}) {
        std::size_t& pos = pool == &plain_ ? plainPos_ : pool == &lanes_ ? lanesPos_ : numberedPos_;
        std::string name = take(*pool, pos);
        if (!name.empty()) return name;
    }
    // Past every pool (far beyond the large preset): plainly numbered passages.
    for (int k = 1;; ++k) {
        // Counts up from 1 and skips any passage name already used, for example one taken by
        // reserve, so the loop ends at the first free k.
        std::string name = cp(std::to_string(k) + "-й проезд");
        if (used_.insert(cp1251::toUpper(name)).second) return name;
    }
}

// Falls back to an ordinary street once every embankment name is taken. It shares used_ with next,
// so a name reserved earlier is skipped here too.
std::string StreetNamer::nextEmbankment() {
    std::string name = take(embankments_, embankmentPos_);
    return name.empty() ? next() : name;
}

// Adds the name to used_ so that no pool hands it out later. Reserving the same name twice is not
// an error, and both calls return it.
std::string StreetNamer::reserve(const std::string& utf8Name) {
    std::string name = cp(utf8Name);
    used_.insert(cp1251::toUpper(name));
    return name;
}

// Cuts at the last blank, so a base of several words survives whole: "3-я Садовая ул." gives "3-я
// Садовая". A name without a blank comes back unchanged.
std::string StreetNamer::baseOf(const std::string& name) {
    auto blank = name.rfind(' ');
    return blank == std::string::npos ? name : name.substr(0, blank);
}

// Twenty district names, converted afresh on every call with no seed involved, so every call
// returns the same list.
std::vector<std::string> districtNames() {
    std::vector<std::string> out;
    for (const char* n :
         {"Центральный",  "Заречный",     "Ленинский",       "Октябрьский",  "Северный",
          "Лесопарковый", "Промышленный", "Железнодорожный", "Советский",    "Кировский",
          "Первомайский", "Южный",        "Восточный",       "Западный",     "Нагорный",
          "Садовый",      "Речной",       "Молодёжный",      "Строительный", "Солнечный"})
        out.push_back(cp(n));
    return out;
}

// Sixteen park names, converted on every call and independent of the seed.
std::vector<std::string> parkNames() {
    std::vector<std::string> out;
    for (const char* n :
         {"Парк Победы", "Городской парк", "Сквер Строителей", "Парк Гагарина", "Сквер Ветеранов",
          "Парк Дружбы", "Сквер Пушкина", "Парк Юбилейный", "Сквер Молодёжный", "Парк Металлургов",
          "Сквер Памяти", "Парк Сосновый бор", "Сквер Учителей", "Парк Берёзовая роща",
          "Сквер Театральный", "Парк Культуры и отдыха"})
        out.push_back(cp(n));
    return out;
}

} // namespace kalvor::edition
