// SPDX-License-Identifier: MIT
#include "gazetteer/SideFileWriter.h"

#include "gazetteer/GazetteerError.h"
#include "gazetteer/IntegerList.h"
#include "gazetteer/KeyedFile.h"
#include "gazetteer/TextLines.h"

#include <set>

namespace kalvor::gazetteer {
namespace {

// Upper-cased keys are compared, so keys differing only in case are refused, as the reader would
// drop the later one. The first repeat is reported in its original spelling.
template <class Records> Status checkKeys(const Records& records) {
    std::set<std::string> seen;
    for (const auto& r : records)
        if (!seen.insert(cp1251::toUpper(r.key)).second)
            return Error{kDuplicateKey, "ключ «" + cp1251::toUtf8(r.key) + "» повторяется"};
    return Ok{};
}

// The error code is kept, and the message gains the record's key as a prefix.
Error withKey(const std::string& key, const Error& e) {
    return {e.code, "запись «" + cp1251::toUtf8(key) + "»: " + e.message};
}

} // namespace

Result<std::string> buildTextListFile(const std::vector<NamedLines>& records) {
    // Keys are checked before any payload is built. A `joinLines` failure in any record aborts the
    // whole file. Key length is then enforced by `buildKeyedFile`.
    if (auto keys = checkKeys(records); !keys) return keys.error();
    std::vector<KeyedRecord> keyed;
    for (const auto& r : records) {
        auto text = joinLines(r.lines);
        if (!text) return withKey(r.key, text.error());
        keyed.push_back({r.key, std::move(*text)});
    }
    return buildKeyedFile(keyed);
}

Result<std::string> buildIntListFile(const std::vector<NamedIndices>& records) {
    if (auto keys = checkKeys(records); !keys) return keys.error();
    std::vector<KeyedRecord> keyed;
    for (const auto& r : records) {
        // The count is checked before building the list, so an oversized record never reaches
        // `writeTo`.
        if (r.indices.size() > static_cast<std::size_t>(TIntegerList::kMaxStreamed))
            return withKey(r.key, Error{kIntListTooLong, "больше 65535 номеров объектов"});
        TIntegerList list;
        for (auto v : r.indices)
            list.add(v);
        // The payload starts empty; `writeTo` fills it with the streamed list.
        KeyedRecord record{r.key, {}};
        if (auto written = list.writeTo(record.payload); !written)
            return withKey(r.key, written.error());
        keyed.push_back(std::move(record));
    }
    return buildKeyedFile(keyed);
}

Status writeTextListFile(const std::filesystem::path& path,
                         const std::vector<NamedLines>& records) {
    // When building fails, nothing is written and the file on disk stays as it was.
    auto bytes = buildTextListFile(records);
    if (!bytes) return bytes.error();
    return writeWholeFile(path, *bytes);
}

Status writeIntListFile(const std::filesystem::path& path,
                        const std::vector<NamedIndices>& records) {
    // The same build-then-write order applies as for text lists.
    auto bytes = buildIntListFile(records);
    if (!bytes) return bytes.error();
    return writeWholeFile(path, *bytes);
}

} // namespace kalvor::gazetteer
