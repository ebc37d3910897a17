// SPDX-License-Identifier: MIT
#include "ConfigValue.h"

#include "platform/Cp1251.h"
#include "platform/NumberText.h"

#include <cmath>

namespace kalvor {

ConfigValue ConfigValue::boolean(bool v) {
    ConfigValue c;
    c.v_ = v;
    return c;
}

ConfigValue ConfigValue::integer(std::int32_t v) {
    ConfigValue c;
    c.v_ = v;
    return c;
}

ConfigValue ConfigValue::currency(double v) {
    ConfigValue c;
    // Stored as a whole count of ten-thousandths, rounded half away from zero: 1.23456 becomes
    // 12346 and reads back as 1.2346.
    c.v_ = Currency{static_cast<std::int64_t>(std::llround(v * 10000.0))};
    return c;
}

ConfigValue ConfigValue::number(double v) {
    ConfigValue c;
    c.v_ = v;
    return c;
}

ConfigValue ConfigValue::text(std::string cp1251) {
    ConfigValue c;
    c.v_ = std::move(cp1251);
    return c;
}

std::string ConfigValue::toText() const {
    // The cases follow the variant's alternative order: 1 bool, 2 int32, 3 Currency, 4 double, 5
    // string; index 0, the empty value, gives an empty text.
    switch (v_.index()) {
    case 1:
        return std::get<bool>(v_) ? "True" : "False";
    case 2:
        return std::to_string(std::get<std::int32_t>(v_));
    case 3:
        return formatNumber(static_cast<double>(std::get<Currency>(v_).tenThousandths) / 10000.0);
    case 4:
        return formatNumber(std::get<double>(v_));
    case 5:
        return std::get<std::string>(v_);
    default:
        return {};
    }
}

std::optional<bool> ConfigValue::toBool() const {
    if (auto b = std::get_if<bool>(&v_)) return *b;
    if (auto i = std::get_if<std::int32_t>(&v_)) return *i != 0;
    // Any other alternative goes through its file form, so a text "y" or "False" is recognised
    // after upper-casing, and numbers are tried as integers last.
    const std::string t = cp1251::toUpper(toText());
    if (t == "TRUE" || t == "Y") return true;
    if (t == "FALSE" || t == "N") return false;
    if (auto n = parseInteger(t)) return *n != 0;
    return std::nullopt;
}

std::optional<std::int32_t> ConfigValue::toInt() const {
    if (auto i = std::get_if<std::int32_t>(&v_)) return *i;
    // True converts to -1, not 1; other alternatives are parsed from their file form.
    if (auto b = std::get_if<bool>(&v_)) return *b ? -1 : 0;
    return parseInteger(toText());
}

std::optional<double> ConfigValue::toNumber() const {
    // A boolean and the empty value fall to the default case and give nothing; only a text is
    // parsed.
    switch (v_.index()) {
    case 2:
        return std::get<std::int32_t>(v_);
    case 3:
        return static_cast<double>(std::get<Currency>(v_).tenThousandths) / 10000.0;
    case 4:
        return std::get<double>(v_);
    case 5:
        return parseNumber(std::get<std::string>(v_));
    default:
        return std::nullopt;
    }
}

} // namespace kalvor
