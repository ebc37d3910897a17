// SPDX-License-Identifier: MIT
#include "gazetteer/BuildingExtra.h"

#include "mapengine/model/MapTypes.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kalvor::gazetteer {
namespace {

// A short string of at most `capacity` characters at `at`; empty when it does not fit.
std::string shortString(std::span<const std::uint8_t> r, std::size_t at, std::size_t capacity) {
    // The length byte sits at `at` and the text follows it. The length is cut to the capacity and
    // then to the bytes left. For example, with a 20-byte record, at = 4 and length byte 30, the
    // length becomes min(30, 20 − 4 − 1) = 15 characters.
    if (at >= r.size()) return {};
    std::size_t len = std::min<std::size_t>(r[at], capacity);
    len = std::min(len, r.size() - at - 1);
    return {reinterpret_cast<const char*>(r.data() + at + 1), len};
}

// The record must already be long enough for the field; encode guarantees this by sizing the
// record to kExtraSize first.
void putShortString(std::vector<std::uint8_t>& r, std::size_t at, std::size_t capacity,
                    std::string_view text) {
    const std::size_t len = std::min(text.size(), capacity);
    r[at] = static_cast<std::uint8_t>(len);
    std::copy_n(text.begin(), len, r.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

} // namespace

std::vector<std::uint8_t> TBuildingExtra::encode() const {
    std::vector<std::uint8_t> r(map::kExtraSize, 0);
    r[0] = 1;
    // A zero purpose leaves both bytes 0, so parse reads purpose 0 back, because its length byte
    // is not 1.
    if (purpose != 0) putShortString(r, 2, 1, std::string_view(&purpose, 1));
    putShortString(r, 4, 30, description);
    r[35] = static_cast<std::uint8_t>(area & 0xFF);
    r[36] = static_cast<std::uint8_t>(area >> 8);
    putShortString(r, 39, 11, postcode);
    return r;
}

TBuildingExtra TBuildingExtra::parse(std::span<const std::uint8_t> r) {
    TBuildingExtra e;
    // The purpose is taken only when its length byte is exactly 1; any other length leaves it 0.
    if (r.size() > 3 && r[2] == 1) e.purpose = static_cast<char>(r[3]);
    e.description = shortString(r, 4, 30);
    // The area is read only when both of its bytes are present; a shorter record keeps 0.
    if (r.size() > 36) e.area = static_cast<std::uint16_t>(r[35] | (r[36] << 8));
    e.postcode = shortString(r, 39, 11);
    return e;
}

int floorsOf(float height) {
    // The negated test also returns 0 for NaN, which fails every comparison.
    if (!(height > 0)) return 0;
    // The stored single widened, as the directory has always computed it: 4.8f gives 1.5000001
    // and so 2 storeys.
    const double floors = std::nearbyint(static_cast<double>(height) / 3.2);
    // The cap keeps huge or infinite heights from overflowing the int conversion; an infinite
    // height gives 1000000.
    return floors > 1e6 ? 1000000 : static_cast<int>(floors);
}

const char* purposeText(char code) {
    const std::string c(1, code);
    // Each UTF-8 letter is converted to CP1251 and compared as a one-character string with the
    // code.
    const auto is = [&](std::initializer_list<const char*> letters) {
        return std::any_of(letters.begin(), letters.end(),
                           [&](const char* l) { return c == cp1251::fromUtf8(l); });
    };
    if (code == '0') return "Рекламная конструкция";
    if (is({"А", "М", "Ч"})) return "Административное здание";
    if (is({"Б"})) return "Строящийся объект";
    if (is({"В", "Д", "Ш"})) return "Образовательное учреждение";
    if (is({"Г"})) return "Гараж";
    if (is({"Ж"})) return "Жилой дом";
    if (is({"К", "Н", "Р", "С", "Т"})) return "Общественное";
    if (is({"П"})) return "Производственное помещение";
    return "";
}

} // namespace kalvor::gazetteer
