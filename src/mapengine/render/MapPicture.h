// SPDX-License-Identifier: MIT
#pragma once
// The map picture: what the program saves, copies, mails and prints of the map. For a window
// image of W × H pixels it is W × (H + h + 69) pixels, RGB32, white where nothing is drawn:
//   - a header band of 65 pixels: the product logo at (0, 0), the information picture
//     right-aligned at (W − its width, 0);
//   - the window image at (0, 65);
//   - the caption (the edition's usage note, then any attribution of the map data on lines of
//     its own) in grey (128, 128, 128) Arial 13 pt at 96 dpi, word-wrapped and centred between
//     10-pixel margins, from y = H + 65; h is its height as laid out.
// A picture narrower than 21 pixels has no room between the margins: its caption is left out
// (h = 0) rather than laid out in a negative width.
// Needs a QGuiApplication (fonts).
#include <QImage>
#include <QString>

namespace kalvor::render {

inline constexpr int kPictureHeaderHeight = 65;
inline constexpr int kPictureCaptionMargin = 10;

struct TMapPictureParts {
    QImage Logo;        // left of the header band; may be null
    QImage Information; // right of the header band; may be null
    QString Caption;    // lines separated by "\n"; each is word-wrapped
};

// The caption's height in pixels for a picture `width` pixels wide (0 for an empty caption).
int MapPictureCaptionHeight(const QString& caption, int width);

// The framed picture of `window` (a null window gives a null picture).
QImage ComposeMapPicture(const QImage& window, const TMapPictureParts& parts);

// The file formats a map picture is saved in.
enum class TPictureFormat { Png, Bmp };

// `fileName` with its extension (the text after the last "." of the last path element, when
// there is one) replaced by ".png" or ".bmp": "map.bmp" saved as PNG becomes "map.png",
// "map" becomes "map.png".
QString ForcePictureExtension(const QString& fileName, TPictureFormat format);
// "PNG" or "BMP", for QImage::save.
const char* PictureFormatName(TPictureFormat format);

} // namespace kalvor::render
