// SPDX-License-Identifier: MIT
#pragma once
// Named per-user values of an installation (its identity, the quality-programme flag), kept
// outside the settings folder. The INI store writes one file per edition:
// $XDG_CONFIG_HOME/KalvorSoft/<registry subkey>.ini, section [Values].
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kalvor {

class UserValues {
public:
    virtual ~UserValues() = default;
    virtual std::optional<std::string> readString(const std::string& name) const = 0; // UTF-8
    virtual std::optional<int> readInt(const std::string& name) const = 0;
    // Writes return false when the value could not be stored.
    virtual bool writeString(const std::string& name, const std::string& value) = 0;
    virtual bool writeInt(const std::string& name, int value) = 0;
};

class IniUserValues final : public UserValues {
public:
    explicit IniUserValues(std::filesystem::path file);
    static std::filesystem::path defaultFile(const std::string& registrySubkey);

    std::optional<std::string> readString(const std::string& name) const override;
    std::optional<int> readInt(const std::string& name) const override;
    bool writeString(const std::string& name, const std::string& value) override;
    bool writeInt(const std::string& name, int value) override;

private:
    std::filesystem::path file_;
};

// Values held in memory, for tests.
class MemoryUserValues final : public UserValues {
public:
    std::optional<std::string> readString(const std::string& name) const override;
    std::optional<int> readInt(const std::string& name) const override;
    bool writeString(const std::string& name, const std::string& value) override;
    bool writeInt(const std::string& name, int value) override;
    std::map<std::string, std::string> values;
};

} // namespace kalvor
