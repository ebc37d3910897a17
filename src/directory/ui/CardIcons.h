// SPDX-License-Identifier: MIT
#pragma once
// The pictures of the cards (indices of CardIcon, 16x16) and of the rubricator (0 group,
// 1 open group, +2 under the mouse; 4 rubric; 5 name match; 8 key-word match), drawn here
// so that the program needs no picture files for them.
#include <QIcon>
#include <QImage>

namespace kalvor::directoryui {

QImage cardIcon(int index);
// An empty icon for indices without a picture.
QIcon rubricIcon(int index);

} // namespace kalvor::directoryui
