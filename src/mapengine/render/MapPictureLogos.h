// SPDX-License-Identifier: MIT
#pragma once
// The two pictures of a map picture's header band, drawn in code (65 pixels high, white
// ground): the product logo (an emblem, the product's name and a second line under it; 269
// pixels wide, texts too long for it cut with an ellipsis; the about box shows it too) and
// the information picture (a few lines of text, right-aligned, such as the city, the site and
// the telephone). Needs a QGuiApplication (fonts).
#include <QImage>
#include <QString>
#include <QStringList>

namespace kalvor::render {

inline constexpr int kProductLogoWidth = 269;

QImage DrawProductLogo(const QString& product, const QString& subtitle);
// At most three lines are drawn; an empty list gives a null image.
QImage DrawInformationPicture(const QStringList& lines);

} // namespace kalvor::render
