// SPDX-License-Identifier: MIT
#include "mapengine/render/MapPicture.h"

#include "mapengine/render/FontFaces.h"

#include <QFontMetrics>
#include <QPainter>

namespace kalvor::render {
namespace {

// Composes the saved map picture from a window image, two header pictures and a word-wrapped
// caption, and derives the file name and format name for saving it. The caption's height is
// measured with the same font, flags and margins that draw it, so the picture is made exactly tall
// enough for the text.
constexpr int kCaptionFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
// 65 header rows plus these 4 make the 69 rows added besides the caption.
constexpr int kBelowCaption = 4; // the picture is 69 pixels taller than map and caption

QFont captionFont() {
    return PointFont("Arial", 13, false, true);
}

// The caption's layout rectangle for a picture `width` pixels wide; empty when the margins
// leave no room.
QRect captionRect(int width, int top, int height) {
    const int inner = width - 2 * kPictureCaptionMargin;
    // Width 20 leaves inner 0 and no caption; width 21 leaves 1 pixel.
    if (inner <= 0) return {};
    return {kPictureCaptionMargin, top, inner, height};
}

} // namespace

int MapPictureCaptionHeight(const QString& caption, int width) {
    const QRect r = captionRect(width, 0, 20);
    if (caption.isEmpty() || r.isEmpty()) return 0;
    // With word wrapping the bounding rectangle grows past the 20-pixel height given to hold every
    // wrapped line, so only the width constrains the layout.
    return QFontMetrics(captionFont()).boundingRect(r, kCaptionFlags, caption).height();
}

QImage ComposeMapPicture(const QImage& window, const TMapPictureParts& parts) {
    if (window.isNull()) return {};
    const int w = window.width();
    const int h = window.height();
    const int captionHeight = MapPictureCaptionHeight(parts.Caption, w);
    QImage picture(w, h + captionHeight + kPictureHeaderHeight + kBelowCaption,
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // The header pictures are drawn after the window, into the white band above it.
    p.drawImage(0, kPictureHeaderHeight, window);
    if (!parts.Logo.isNull()) p.drawImage(0, 0, parts.Logo);
    if (!parts.Information.isNull())
        p.drawImage(w - parts.Information.width(), 0, parts.Information);
    if (captionHeight > 0) {
        p.setFont(captionFont());
        p.setPen(QColor(128, 128, 128));
        p.drawText(captionRect(w, h + kPictureHeaderHeight, captionHeight), kCaptionFlags,
                   parts.Caption);
    }
    return picture;
}

QString ForcePictureExtension(const QString& fileName, TPictureFormat format) {
    const QString ext =
        format == TPictureFormat::Png ? QStringLiteral(".png") : QStringLiteral(".bmp");
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    if (dot > slash + 1) return fileName.left(dot) + ext;
    return fileName + ext;
}

const char* PictureFormatName(TPictureFormat format) {
    return format == TPictureFormat::Png ? "PNG" : "BMP";
}

} // namespace kalvor::render
