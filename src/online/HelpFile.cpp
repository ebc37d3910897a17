// SPDX-License-Identifier: MIT
#include "online/HelpFile.h"

#include "platform/FileLookup.h"

namespace kalvor::online {

// Gives the path only when findNoCase finds an entry of that name and it is a regular file; a
// directory or other entry of the name gives nullopt.
std::optional<std::filesystem::path> findHelpFile(const std::filesystem::path& programFolder) {
    auto found = findNoCase(programFolder, kHelpFileName);
    if (found && std::filesystem::is_regular_file(*found)) return found;
    return std::nullopt;
}

// The file name comes from kHelpFileName, and "\n" breaks the text into three lines.
std::string helpMissingMessage() {
    return "Файл справочной информации \"" + std::string(kHelpFileName) +
           "\" не был обнаружен\nв каталоге с программой. Возможно вы установили вариант "
           "программы\nбез справки.";
}

} // namespace kalvor::online
