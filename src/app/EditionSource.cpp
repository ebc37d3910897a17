// SPDX-License-Identifier: MIT
#include "app/EditionSource.h"

#include "app/EditionInfo.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"

namespace kalvor {
namespace {

constexpr const char* kSection = "Source";
constexpr const char* kDroppedSection = "Dropped";

// A missing key reads as an empty text; values are converted from CP1251 to UTF-8.
std::string text(const IniFile& ini, const char* key) {
    return cp1251::toUtf8(ini.value(kSection, key).value_or(""));
}

} // namespace

Result<std::optional<EditionSource>> readEditionSource(const std::filesystem::path& dataSetFolder) {
    const auto found = findNoCase(dataSetFolder, kEditionSourceFile);
    // No file is no error: the result holds an empty optional.
    if (!found) return std::optional<EditionSource>{};
    auto ini = IniFile::load(*found);
    if (!ini) return Error{1, "cannot read " + found->string()};
    EditionSource s;
    s.kind = text(*ini, "Kind");
    s.file = text(*ini, "File");
    s.date = text(*ini, "Date");
    s.attribution = text(*ini, "Attribution");
    s.attributionUrl = text(*ini, "AttributionUrl");
    // Unparsable or missing numbers become 0, so a zone of 0 here means either absent or
    // unreadable.
    s.utmZone = parseInteger(text(*ini, "UtmZone")).value_or(0);
    s.offsetEasting = parseNumber(text(*ini, "OffsetEasting")).value_or(0);
    s.offsetNorthing = parseNumber(text(*ini, "OffsetNorthing")).value_or(0);
    // Each key of section "Dropped" is a reason and its value a count, kept in the file's key
    // order.
    for (const auto& key : ini->keys(kDroppedSection))
        s.dropped.push_back(
            {cp1251::toUtf8(key),
             parseInteger(ini->value(kDroppedSection, key).value_or("")).value_or(0)});
    // Validation comes after parsing; only kind and attribution are required.
    if (s.kind.empty() || s.attribution.empty())
        return Error{2, found->string() + " names no kind of data or no attribution"};
    return std::optional<EditionSource>{std::move(s)};
}

Status writeEditionSource(const std::filesystem::path& dataSetFolder, const EditionSource& s) {
    // A fresh document is built, so nothing of an earlier file survives the save.
    IniFile ini;
    auto put = [&](const char* key, const std::string& utf8) {
        ini.write(kSection, key, cp1251::fromUtf8(utf8));
    };
    put("Kind", s.kind);
    put("File", s.file);
    put("Date", s.date);
    put("Attribution", s.attribution);
    put("AttributionUrl", s.attributionUrl);
    put("UtmZone", std::to_string(s.utmZone));
    put("OffsetEasting", formatNumber(s.offsetEasting));
    put("OffsetNorthing", formatNumber(s.offsetNorthing));
    for (const auto& [reason, count] : s.dropped)
        ini.write(kDroppedSection, cp1251::fromUtf8(reason), std::to_string(count));
    // The name is written as spelled in kEditionSourceFile, while reading matches it without
    // regard to case.
    return ini.save(dataSetFolder / std::string(kEditionSourceFile));
}

EditionAttribution editionAttribution(const EditionSource* source) {
    EditionAttribution a;
    a.usageNote = std::string(editionInfo().usageNote);
    // Without a source or with an empty attribution the line stays empty; the URL is added in
    // parentheses only when present.
    if (source && !source->attribution.empty()) {
        a.line = "Данные карты и справочника: " + source->attribution;
        if (!source->attributionUrl.empty()) a.line += " (" + source->attributionUrl + ")";
    }
    return a;
}

} // namespace kalvor
