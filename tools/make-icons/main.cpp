// SPDX-License-Identifier: MIT
// make-icons: draws the program's icon (a piece of city map with a pin) as PNG files of the
// sizes a desktop's icon theme asks for.
//   make-icons --out FOLDER --name NAME [SIZE...]
// writes FOLDER/<S>x<S>/apps/NAME.png for every size (default 16 24 32 48 64 128 256).
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The icon on a 256-unit canvas, scaled to `size` pixels.
QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
    p.fillPath(tile, QColor(242, 239, 233));
    p.setClipPath(tile);
    // Blocks of houses between streets.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(217, 208, 201));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(22 + col * 60, 22 + row * 60, 38, 38));
    // A river across the map and two streets.
    QPainterPath river(QPointF(0, 200));
    river.cubicTo(QPointF(80, 150), QPointF(150, 250), QPointF(256, 180));
    p.strokePath(river, QPen(QColor(120, 170, 220), 26, Qt::SolidLine, Qt::FlatCap));
    QPen street(Qt::white, 14, Qt::SolidLine, Qt::FlatCap);
    p.setPen(street);
    p.drawLine(QPointF(0, 75), QPointF(256, 75));
    p.drawLine(QPointF(135, 0), QPointF(135, 256));
    p.setClipping(false);
    p.setPen(QPen(QColor(150, 140, 150), 6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tile);
    // The pin.
    QPainterPath pin;
    pin.moveTo(135, 150);
    pin.cubicTo(QPointF(110, 110), QPointF(92, 95), QPointF(92, 72));
    pin.arcTo(QRectF(92, 29, 86, 86), 180, -180);
    pin.cubicTo(QPointF(178, 95), QPointF(160, 110), QPointF(135, 150));
    p.setPen(QPen(QColor(120, 20, 20), 5));
    p.setBrush(QColor(210, 45, 40));
    p.drawPath(pin);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(135, 72), 17, 17);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    std::string name;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--name" && i + 1 < argc)
            name = argv[++i];
        else if (std::atoi(a.c_str()) > 0)
            sizes.push_back(std::atoi(a.c_str()));
        else {
            std::fprintf(stderr, "usage: make-icons --out FOLDER --name NAME [SIZE...]\n");
            return 2;
        }
    }
    if (out.empty() || name.empty()) {
        std::fprintf(stderr, "usage: make-icons --out FOLDER --name NAME [SIZE...]\n");
        return 2;
    }
    if (sizes.empty()) sizes = {16, 24, 32, 48, 64, 128, 256};
    for (int size : sizes) {
        const auto folder = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const auto file = folder / (name + ".png");
        if (ec || !drawIcon(size).save(QString::fromStdString(file.string()), "PNG")) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
