// SPDX-License-Identifier: MIT
#include "Config.h"

#include "platform/Cp1251.h"
#include "platform/IniFile.h"

namespace kalvor {
namespace {
constexpr const char* kSection = "Config";
}

// Seeds "Version" as the first pair, so a loaded Version key overwrites its text instead of adding
// a second entry.
TConfig::TConfig() {
    pairs_.emplace_back("Version", ConfigValue::text("0.1.1"));
}

void TConfig::append(const std::string& name, ConfigValue value) {
    pairs_.emplace_back(name, std::move(value));
}

// Returns the first pair whose name matches exactly (case-sensitive, unlike load), or an empty
// ConfigValue when none does; valueOrDefault turns that empty value into a fallback.
ConfigValue TConfig::get(const std::string& name) const {
    for (const auto& [n, v] : pairs_)
        if (n == name) return v;
    return {};
}

// Only replaces an existing pair: an unknown name changes nothing, so new names must come through
// append or load.
void TConfig::set(const std::string& name, ConfigValue value) {
    for (auto& [n, v] : pairs_) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
}

bool TConfig::contains(const std::string& name) const {
    for (const auto& p : pairs_)
        if (p.first == name) return true;
    return false;
}

Status TConfig::load(const std::filesystem::path& path) {
    auto ini = IniFile::load(path);
    if (!ini) return ini.error();
    load(*ini);
    return Ok{};
}

// Each key of the Config section becomes text. A key equal to a known name, ignoring case,
// overwrites that pair in place, keeping its position and spelling; any other key is appended. An
// absent value becomes empty text.
void TConfig::load(const IniFile& ini) {
    for (const auto& key : ini.keys(kSection)) {
        auto text = ini.value(kSection, key).value_or(std::string());
        bool replaced = false;
        for (auto& [n, v] : pairs_) {
            if (cp1251::equalsNoCase(n, key)) {
                v = ConfigValue::text(text);
                replaced = true;
                break;
            }
        }
        if (!replaced) pairs_.emplace_back(key, ConfigValue::text(text));
    }
}

Status TConfig::save(const std::filesystem::path& path) const {
    auto ini = IniFile::load(path);
    // An unreadable old file is replaced rather than keeping the settings from being saved.
    IniFile out = ini ? std::move(ini.value()) : IniFile();
    save(out);
    return out.save(path);
}

// Pairs are written in list order, all as text.
void TConfig::save(IniFile& ini) const {
    for (const auto& [n, v] : pairs_)
        ini.write(kSection, n, v.toText());
}

ConfigValue valueOrDefault(const ConfigValue& value, const ConfigValue& fallback) {
    return value.empty() ? fallback : value;
}

} // namespace kalvor
