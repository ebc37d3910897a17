// SPDX-License-Identifier: MIT
#include "Cp1251Text.h"

#include "platform/Cp1251.h"

namespace kalvor::test {

std::string cp(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

} // namespace kalvor::test
