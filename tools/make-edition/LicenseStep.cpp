// SPDX-License-Identifier: MIT
// License.txt of the program folder, in CP1251 with CR LF line ends.
#include "EditionStep.h"
#include "platform/Cp1251.h"

#include <fstream>

namespace kalvor::edition {
namespace {

constexpr const char* kLicense =
    "Лицензионное соглашение\r\n\r\n"
    "Электронный справочник «Калвор: Заречинск», демонстрационный выпуск.\r\n"
    "Город Заречинск, его улицы и организации вымышлены; любые совпадения случайны.\r\n"
    "Справочник предоставляется «как есть», исключительно для некоммерческого использования.\r\n";

Status writeLicense(const City&, const EditionFolders& folders) {
    auto path = folders.program / "License.txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto bytes = cp1251::fromUtf8(kLicense);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return Error{1, "cannot write " + path.string()};
    return Ok{};
}

const bool registered = registerStep({10, "license", &writeLicense});

} // namespace
} // namespace kalvor::edition
