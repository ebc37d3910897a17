// SPDX-License-Identifier: MIT
#include "online/ArticleFile.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

namespace kalvor::online {

bool isBareArticleName(std::string_view name) {
    // The checks run on the raw CP1251 bytes, so Cyrillic bytes (0x80 and above) pass.
    if (name.empty() || name == "." || name == "..") return false;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        // Either slash would reach another folder. Bytes below 0x20 and 0x7F are control
        // characters.
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

Result<std::filesystem::path> articleFile(const std::filesystem::path& dataSet,
                                          std::string_view name) {
    // The name is converted first, so even the refusal message is UTF-8.
    const std::string shown = cp1251::toUtf8(name);
    if (!isBareArticleName(name)) return Error{1, "article name refused: \"" + shown + "\""};
    const std::string relative = "Info/" + shown + ".chm";
    auto found = findNoCase(dataSet, relative);
    // A folder with the matching name counts as no file.
    if (!found || !std::filesystem::is_regular_file(*found))
        return Error{2, "no article file " + (dataSet / relative).string()};
    return *found;
}

} // namespace kalvor::online
