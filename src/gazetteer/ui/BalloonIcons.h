// SPDX-License-Identifier: MIT
#pragma once
// The small pictures of the balloon and the selection display, by their number: 4 building,
// 13 information (area, nothing selected), 14 stop, 15 street, 16 measuring. Drawn in code.
#include <QIcon>

namespace kalvor::gazetteerui {

QIcon balloonIcon(int number);

} // namespace kalvor::gazetteerui
