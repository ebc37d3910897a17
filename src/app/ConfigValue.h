// SPDX-License-Identifier: MIT
#pragma once
// One value of the settings store: empty, boolean, 32-bit integer, currency (four decimal
// places), double or text (CP1251). Values read from a file are always texts; conversions
// happen where a value is used.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace kalvor {

class ConfigValue {
public:
    ConfigValue() = default;
    static ConfigValue boolean(bool v);
    static ConfigValue integer(std::int32_t v);
    static ConfigValue currency(double v); // kept in ten-thousandths
    static ConfigValue number(double v);
    static ConfigValue text(std::string cp1251);

    bool empty() const { return v_.index() == 0; }
    bool isText() const { return std::holds_alternative<std::string>(v_); }

    // File form: booleans "True"/"False", numbers with "," as decimal separator.
    std::string toText() const;
    // "True"/"Y" are true and "False"/"N" false (any case); nothing for other texts.
    std::optional<bool> toBool() const;
    std::optional<std::int32_t> toInt() const;
    // Parsed with "." first, then ","; nothing when neither works.
    std::optional<double> toNumber() const;

    bool operator==(const ConfigValue&) const = default;

private:
    struct Currency {
        std::int64_t tenThousandths = 0;
        bool operator==(const Currency&) const = default;
    };
    std::variant<std::monostate, bool, std::int32_t, Currency, double, std::string> v_;
};

} // namespace kalvor
