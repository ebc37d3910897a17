// SPDX-License-Identifier: MIT
#pragma once
// TConfig: the settings store, an ordered sequence of (name, value) pairs. Names need not be
// unique: append never checks, get and set act on the first pair with exactly that name.
// Kept in an INI file, section "Config", CP1251.
#include "ConfigValue.h"
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kalvor {

class IniFile;

class TConfig {
public:
    TConfig(); // holds one pair: "Version" = "0.1.1"

    void append(const std::string& name, ConfigValue value);
    // The first pair's value, or an empty value when no pair has the name.
    ConfigValue get(const std::string& name) const;
    // Replaces the first pair's value; does nothing when the name is absent.
    void set(const std::string& name, ConfigValue value);
    bool contains(const std::string& name) const;

    // Overlays the file's section "Config": each key replaces the value of the first pair whose
    // name matches it without regard to case, or is appended as written. A missing file or
    // section leaves the store unchanged. Error code 1: the file exists but cannot be read.
    Status load(const std::filesystem::path& path);
    // Writes every pair in store order into the file's section "Config" (a name written twice
    // ends with the last value); other sections and lines of an existing file are kept.
    Status save(const std::filesystem::path& path) const;
    // The same on a document in memory: load overlays its section "Config"; save writes every
    // pair into it.
    void load(const IniFile& ini);
    void save(IniFile& ini) const;

    const std::vector<std::pair<std::string, ConfigValue>>& pairs() const { return pairs_; }

private:
    std::vector<std::pair<std::string, ConfigValue>> pairs_;
};

// The value unless it is empty, else the default.
ConfigValue valueOrDefault(const ConfigValue& value, const ConfigValue& fallback);

} // namespace kalvor
