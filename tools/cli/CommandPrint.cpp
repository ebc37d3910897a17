// SPDX-License-Identifier: MIT
// kalvor-cli print: the map picture of a view printed as the program's "Печать карты..."
// prints it (one landscape page, fitted, resampled to at most 300 dpi), into a PDF file.
//   print --pdf OUT.pdf [--paper A4|A3|Letter] [--picture FILE.png] [--json] + the view and
//         the drawing flags of "render" (CityView.h)
// The picture frames what "render" draws for the same view and flags with the edition's
// header band and caption; --picture also writes it as PNG. --json prints
// {"pages", "picture": [w, h], "printed": [w, h], "dpi", "page": [w, h], "origin": [x, y]}:
// the printed size and the printable area in page pixels at the PDF's resolution, and the
// printable area's top-left corner on the sheet in points.
#include "CityView.h"
#include "CommandRegistry.h"

#include "citymap/MapPictureParts.h"
#include "mapengine/render/MapPrintout.h"

#include <QPageSize>
#include <QPdfWriter>

#include <iostream>

namespace kalvor::cli {
namespace {

int fail(const std::string& message) {
    std::cerr << "print: " << message << "\n";
    return 2;
}

int runPrint(const std::vector<std::string>& args) {
    const std::string pdf = optionValue(args, "--pdf");
    if (pdf.empty()) return fail("--pdf OUT.pdf is required");
    const std::string paper = optionValue(args, "--paper");
    QPageSize::PageSizeId size = QPageSize::A4;
    if (paper == "A3")
        size = QPageSize::A3;
    else if (paper == "Letter")
        size = QPageSize::Letter;
    else if (!paper.empty() && paper != "A4")
        return fail("--paper must be A4, A3 or Letter");
    auto app = makeGuiApplication();
    TCityView view;
    if (const std::string error = view.Draw(args); !error.empty()) return fail(error);
    const auto parts = citymap::EditionPictureParts(editionPaths(args).dataSet);
    if (!parts.Problem.empty()) std::cerr << "edition source: " << parts.Problem << "\n";
    const QImage picture = render::ComposeMapPicture(view.mapView.BackBuffer(), parts.Parts);
    if (const std::string png = optionValue(args, "--picture");
        !png.empty() && !picture.save(QString::fromStdString(png), "PNG"))
        return fail("cannot write " + png);

    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setPageSize(QPageSize(size));
    writer.setCreator(QStringLiteral("kalvor-cli"));
    const auto printed = render::PrintMapPicture(writer, picture);
    if (!printed) return fail(printed.error().message + " (" + pdf + ")");
    const auto& p = *printed;
    const QPointF origin = writer.pageLayout().paintRectPoints().topLeft();
    if (hasFlag(args, "--json"))
        std::cout << "{\"pages\": " << p.Pages << ", \"picture\": [" << picture.width() << ", "
                  << picture.height() << "], \"printed\": [" << p.Printed.width() << ", "
                  << p.Printed.height() << "], \"dpi\": " << p.Dpi << ", \"page\": ["
                  << p.Page.width() << ", " << p.Page.height() << "], \"origin\": [" << origin.x()
                  << ", " << origin.y() << "]}\n";
    else
        std::cout << pdf << ": " << p.Pages << " landscape page, picture " << picture.width() << "x"
                  << picture.height() << " printed " << p.Printed.width() << "x"
                  << p.Printed.height() << " at " << p.Dpi << " dpi\n";
    return 0;
}

const bool registered =
    registerCommand({"print",
                     "print --pdf OUT.pdf [--paper A4|A3|Letter] [--picture FILE.png] [--json]\n"
                     "      --width W --height H (--center X,Y | --street S --house H) --scale S\n"
                     "      [--aa 0|1|2] [--3d] [--numbers] [--edition DIR]\n"
                     "  prints the map picture of a view on one landscape page into a PDF file",
                     &runPrint});

} // namespace
} // namespace kalvor::cli
