// SPDX-License-Identifier: MIT
#include "UserValues.h"

#include "NumberText.h"
#include "UserFolders.h"

#include <QSettings>
#include <QString>

namespace kalvor {
namespace {

QString key(const std::string& name) {
    // The "Values/" prefix puts every name in the [Values] section of the INI file.
    return QStringLiteral("Values/") + QString::fromStdString(name);
}

} // namespace

IniUserValues::IniUserValues(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path IniUserValues::defaultFile(const std::string& registrySubkey) {
    return xdgConfigHome() / "KalvorSoft" / (registrySubkey + ".ini");
}

std::optional<std::string> IniUserValues::readString(const std::string& name) const {
    // Each call builds its own QSettings on the file; nothing but the path is kept between calls.
    QSettings s(QString::fromStdString(file_.string()), QSettings::IniFormat);
    if (!s.contains(key(name))) return std::nullopt;
    return s.value(key(name)).toString().toStdString();
}

std::optional<int> IniUserValues::readInt(const std::string& name) const {
    auto text = readString(name);
    // A missing name gives nullopt. Stored text is turned into a number by parseInteger.
    return text ? parseInteger(*text) : std::nullopt;
}

bool IniUserValues::writeString(const std::string& name, const std::string& value) {
    std::error_code ec;
    // The file's folder is created first so that a first write can make the file. This call's own
    // error code is not checked; the outcome is judged by the status after sync.
    std::filesystem::create_directories(file_.parent_path(), ec);
    QSettings s(QString::fromStdString(file_.string()), QSettings::IniFormat);
    s.setValue(key(name), QString::fromStdString(value));
    // sync writes now, so status() reports on this write rather than on a later flush.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool IniUserValues::writeInt(const std::string& name, int value) {
    return writeString(name, std::to_string(value));
}

std::optional<std::string> MemoryUserValues::readString(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<int> MemoryUserValues::readInt(const std::string& name) const {
    auto text = readString(name);
    return text ? parseInteger(*text) : std::nullopt;
}

bool MemoryUserValues::writeString(const std::string& name, const std::string& value) {
    values[name] = value;
    return true;
}

bool MemoryUserValues::writeInt(const std::string& name, int value) {
    // The value is stored as decimal text, so readInt parses it just as it parses a value read
    // from the INI file.
    values[name] = std::to_string(value);
    return true;
}

} // namespace kalvor
