// SPDX-License-Identifier: MIT
// Friends.rtf and Friends_Privacy.rtf of the program folder: the quality programme and its
// privacy statement, opened from the update window. RTF with the Cyrillic text as \'xx
// escapes of code page 1251.
#include "EditionStep.h"
#include "platform/Cp1251.h"

#include <fstream>

namespace kalvor::edition {
namespace {

// Builds a whole RTF document. The header declares code page 1251 and an Arial font with charset
// 204, then a bold title at fs24 follows, then a blank line, then the body at fs20 (fs counts
// half-points, so 12 and 10 points).
std::string rtf(const std::string& title, const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 "
                      "Arial;}}\\f0\\fs20 ";
    // Converts the UTF-8 text to CP1251 bytes. Each byte 0x80 or above becomes a \'xx escape with
    // two lowercase hex digits, so byte 0xC0 becomes \'c0. Backslash and both braces, which RTF
    // treats as control characters, get a backslash in front.
    auto add = [&](const std::string& utf8) {
        for (unsigned char ch : cp1251::fromUtf8(utf8)) {
            if (ch >= 0x80) {
                out += "\\'";
                out += hex[ch >> 4];
                out += hex[ch & 15];
            } else if (ch == '\\' || ch == '{' || ch == '}') {
                out += '\\';
                out += static_cast<char>(ch);
            } else {
                out += static_cast<char>(ch);
            }
        }
    };
    out += "{\\b\\fs24 ";
    add(title);
    out += "}\\par\\par ";
    add(text);
    // The last brace closes the group that the header opened. The CR LF follows the document.
    return out + "\\par}\r\n";
}

Status writeFriends(const City&, const EditionFolders& folders) {
    const std::pair<const char*, std::string> files[] = {
        {"Friends.rtf",
         rtf("Программа по улучшению качества ПО",
             "Участвуя в программе, вы анонимно сообщаете разработчикам справочника «Калвор», "
             "какие возможности программы используются чаще всего. Никакие личные данные не "
             "собираются. Участие можно прекратить в любой момент на вкладке «Друзья» окна "
             "обновления.")},
        {"Friends_Privacy.rtf",
         rtf("Заявление о защите конфиденциальности",
             "Сведения программы по улучшению качества ПО не содержат имён, адресов и иных "
             "данных, по которым можно установить личность пользователя, и не передаются "
             "третьим лицам.")},
    };
    for (const auto& [name, text] : files) {
        const auto path = folders.program / name;
        // Binary mode writes the trailing CR LF exactly as given.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // The stream state is checked only after writing, so a file that failed to open is
        // reported here too. Files written before a failure stay on disk.
        if (!out) return Error{1, "cannot write " + path.string()};
    }
    return Ok{};
}

const bool registered = registerStep({15, "friends", &writeFriends});

} // namespace
} // namespace kalvor::edition
