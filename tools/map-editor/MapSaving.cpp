// SPDX-License-Identifier: MIT
#include "MapSaving.h"

#include "mapengine/model/XorStream.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <system_error>

namespace kalvor::mapedit {
namespace {

// When both paths exist, filesystem equivalence catches links and different spellings of one file;
// otherwise their weakly canonical forms are compared.
bool samePlace(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec))
        return std::filesystem::equivalent(a, b, ec);
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

} // namespace

Status SaveMapAs(const map::TMapData& map, const std::filesystem::path& target,
                 const std::filesystem::path& opened, std::uint8_t key) {
    if (!opened.empty() && samePlace(target, opened))
        return Error{1, "Карта не сохраняется поверх открытого файла: " + target.string()};
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The file name is compared case-insensitively. A data map next to Houses.kdb is refused,
    // because those files refer to the map's object numbers.
    if (cp1251::toUpper(target.filename().string()) == "DATA.KDB" &&
        findNoCase(folder, "Houses.kdb"))
        return Error{1, "Рядом лежат файлы адресов (Houses.kdb), которые ссылаются на номера "
                        "объектов: карта данных не заменяется, выберите другой файл"};
    // The map is written to "<target>.part" and renamed only once it is complete, so a failed
    // write leaves any existing target as it was.
    std::filesystem::path partial = target;
    partial += ".part";
    {
        auto stream = map::TtrXorStream::Open(partial, map::TOpenMode::Create, key);
        if (!stream) return Error{2, stream.error().message};
        if (auto saved = map.SaveToStream(*stream); !saved) {
            std::filesystem::remove(partial);
            return Error{2, saved.error().message};
        }
    }
    std::error_code ec;
    // On a failed rename the partial file is removed, and the error names the target.
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::filesystem::remove(partial);
        return Error{2, "cannot write " + target.string() + ": " + ec.message()};
    }
    return Ok{};
}

} // namespace kalvor::mapedit
