// SPDX-License-Identifier: MIT
// License.txt of the program folder, in CP1251 with CR LF line ends: the demo town's terms,
// or, for a city compiled from OpenStreetMap, the terms of the Open Database License under
// which its data is used and the attribution every use must show.
#include "EditionStep.h"
#include "platform/Cp1251.h"

#include <fstream>

namespace kalvor::edition {
namespace {

// Written in UTF-8, like osmLicense's text. writeLicense converts either text to CP1251 in one
// place.
constexpr const char* kDemoLicense =
    "Лицензионное соглашение\r\n\r\n"
    "Электронный справочник «Калвор: Заречинск», демонстрационный выпуск.\r\n"
    "Город Заречинск, его улицы и организации вымышлены; любые совпадения случайны.\r\n"
    "Справочник предоставляется «как есть», исключительно для некоммерческого использования.\r\n";

// townName is held in CP1251 and is converted to UTF-8 so it can join the UTF-8 text. The whole
// text is converted back in writeLicense.
std::string osmLicense(const City& city, const EditionSource& source) {
    const std::string town = cp1251::toUtf8(city.townName);
    std::string t = "Лицензионное соглашение\r\n\r\n";
    t += "Электронный справочник «Калвор: " + town + "».\r\n\r\n";
    t += "Карта, адреса и организации этого выпуска составлены из данных OpenStreetMap";
    // The file and the date are each optional. With file X and date D the text becomes " (файл X,
    // данные на D)."; with only X it becomes " (файл X)."; with only D, " (данные на D)."; with
    // neither, just ".".
    t += source.file.empty() ? "" : " (файл " + source.file;
    t += source.date.empty() ? ""
                             : (source.file.empty() ? " (" : ", ") + ("данные на " + source.date);
    t += source.file.empty() && source.date.empty() ? ".\r\n" : ").\r\n";
    // The attribution stands here on its own line and appears again, quoted, in the ODbL terms
    // below.
    t += source.attribution + "\r\n\r\n";
    t += "Данные OpenStreetMap предоставляются на условиях Open Database License (ODbL) 1.0:\r\n"
         "https://opendatacommons.org/licenses/odbl/1-0/\r\n"
         "Об авторских правах и условиях использования: " +
         source.attributionUrl + "\r\n\r\n";
    t += "По условиям ODbL:\r\n"
         "- при любом публичном использовании данных, а также изображений карты, сохранённых,\r\n"
         "  скопированных, отправленных или напечатанных из справочника, указывайте источник:\r\n"
         "  «" +
         source.attribution +
         "»;\r\n"
         "- база данных, созданная на основе этих данных и переданная другим, распространяется\r\n"
         "  на условиях ODbL, и получатели могут получить её в машиночитаемом виде;\r\n"
         "- технические средства защиты не должны ограничивать права, которые даёт ODbL.\r\n\r\n";
    t += "Справочник предоставляется «как есть», без каких-либо гарантий полноты и точности\r\n"
         "сведений. Данные OpenStreetMap собраны добровольцами и могут содержать ошибки.\r\n";
    return t;
}

Status writeLicense(const City& city, const EditionFolders& folders) {
    auto path = folders.program / "License.txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A present city.source selects the OpenStreetMap terms; otherwise the demo text is used.
    auto bytes = cp1251::fromUtf8(city.source ? osmLicense(city, *city.source) : kDemoLicense);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check after the write also catches a file that failed to open.
    if (!out) return Error{1, "cannot write " + path.string()};
    return Ok{};
}

const bool registered = registerStep({10, "license", &writeLicense});

} // namespace
} // namespace kalvor::edition
