// SPDX-License-Identifier: MIT
// The main window's picture commands: save (the extension follows the chosen format), copy,
// mail (the PNG bytes of the same picture, on a worker thread), and the attribution line of an
// edition compiled from outside data.
#include "app/ui/MapPictureCommands.h"
#include "app/EditionSource.h"
#include "app/Globals.h"
#include "mapengine/instruments/MapInstruments.h"
#include "mapengine/render/Lanczos3.h"
#include "mapengine/ui/DataMap.h"

#include "SquareMap.h"
#include "TempDir.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace kalvor::test {
namespace {

std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Mean difference per channel of `a` and `b` within `area` (same size images).
double meanDifference(const QImage& a, const QImage& b, QRect area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * area.width() * area.height());
}

struct PictureWindow {
    PictureWindow() : map(new mapui::TDataMap(&window)) {
        g.edition = &editionInfo();
        g.folders.dataSet = folder.path();
        map->resize(300, 200);
        map->MapView().Resize(300, 200); // the window is never shown
        loadSquareMap(*map, 10);
        commands = std::make_unique<TMapPictureCommands>(
            g, [this] { return shown; }, &window);
        commands->ShowError = [this](const QString& m) { errors << m; };
    }
    TempDir folder;
    Globals g;
    QWidget window;
    mapui::TDataMap* map;
    mapui::TDataMap* shown = map;
    std::unique_ptr<TMapPictureCommands> commands;
    QStringList errors;
};

TEST(MapPictureCommands, SavingForcesTheExtensionOfTheChosenFormat) {
    PictureWindow w;
    const QImage picture = w.commands->picture();
    ASSERT_EQ(picture.width(), 300);
    ASSERT_GT(picture.height(), 200 + 69);
    const struct {
        const char* typed;
        render::TPictureFormat format;
        const char* written;
        const char* magic;
    } rows[] = {
        {"map.bmp", render::TPictureFormat::Png, "map.png", "\x89PNG"},
        {"plan", render::TPictureFormat::Bmp, "plan.bmp", "BM"},
    };
    for (const auto& r : rows) {
        const QString typed = QString::fromStdString((w.folder / r.typed).string());
        w.commands->AskSaveName = [&] {
            return std::optional<TMapPictureCommands::SaveChoice>({typed, r.format});
        };
        w.commands->saveAction()->trigger();
        const std::string bytes = readFile(w.folder / r.written);
        EXPECT_EQ(bytes.rfind(r.magic, 0), 0u) << r.written;
        EXPECT_EQ(QImage(QString::fromStdString((w.folder / r.written).string())).size(),
                  picture.size());
    }
    EXPECT_TRUE(std::filesystem::exists(w.folder / "map.bmp") == false);
    EXPECT_TRUE(w.errors.isEmpty());
    // An unwritable place is reported.
    w.commands->AskSaveName = [] {
        return std::optional<TMapPictureCommands::SaveChoice>(
            {QStringLiteral("/nonexistent/x/map"), render::TPictureFormat::Png});
    };
    w.commands->savePicture();
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_TRUE(w.errors[0].contains(QStringLiteral("/nonexistent/x/map.png")));
}

TEST(MapPictureCommands, CopyAndMailCarryTheSamePicture) {
    PictureWindow w;
    const QImage picture = w.commands->picture().convertToFormat(QImage::Format_RGB32);
    w.commands->copyAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);

    std::string mailed;
    w.commands->SendMail = [&](const std::string& png) -> Result<std::filesystem::path> {
        mailed = png;
        return Error{2, "xdg-email ended with code 3"};
    };
    QSignalSpy done(w.commands.get(), &TMapPictureCommands::mailFinished);
    w.commands->mailAction()->trigger();
    EXPECT_FALSE(w.commands->mailAction()->isEnabled()); // one mail at a time
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(w.commands->mailAction()->isEnabled());
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(mailed), "PNG")
                  .convertToFormat(QImage::Format_RGB32),
              picture);
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_TRUE(w.errors[0].contains(QStringLiteral("code 3")));
}

TEST(MapPictureCommands, AnEditionFromOutsideDataCarriesItsAttributionUnderTheNote) {
    PictureWindow plain;
    const int height = plain.commands->picture().height();
    PictureWindow osm;
    EditionSource s;
    s.kind = "osm";
    s.attribution = "© OpenStreetMap contributors, ODbL";
    ASSERT_TRUE(writeEditionSource(osm.folder.path(), s));
    EXPECT_GT(osm.commands->picture().height(), height);
}

// The printout of a window with a lens rectangle, printed to PDF through the injected dialog
// (10 mm margins, as a user would set them), read back with poppler's pdfinfo and pdftoppm.
TEST(MapPictureCommands, PrintingGivesOneLandscapePageThatShowsThePictureAsOnScreen) {
    if (commandOutput("command -v pdftoppm").empty()) GTEST_SKIP() << "poppler-utils missing";
    PictureWindow w;
    const QImage bare = w.commands->picture().convertToFormat(QImage::Format_RGB32);
    auto& tools = w.map->Instruments();
    tools.SetInstrument(instruments::iLinza);
    tools.Press({40, 30}, instruments::mbLeft, 0);
    tools.Move({240, 170}, 0);
    const QImage picture = w.commands->picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_NE(picture, bare);
    const std::string pdf = (w.folder / "map.pdf").string();
    w.commands->AskPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        return true;
    };
    w.commands->printAction()->trigger();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join(u'\n').toStdString();
    EXPECT_FALSE(w.map->PrinterSettings.NumberDom); // scale 10 is under the address scale
    const std::string info = commandOutput("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +842 x 595 pts \\(A4\\)"))) << info;

    // At 144 dpi the page is 1684 x 1190 pixels and the printable area starts at (57, 57): a
    // picture narrower in proportion spans its height.
    const std::string raster = (w.folder / "page").string();
    commandOutput("pdftoppm -r 144 -png -singlefile '" + pdf + "' '" + raster + "'");
    const QImage page =
        QImage(QString::fromStdString(raster + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), QSize(1684, 1190));
    const int height = 1190 - 2 * 57;
    const QSize printed(int(std::lround(double(height) * picture.width() / picture.height())),
                        height);
    const QImage printedPart = page.copy(QRect(QPoint(57, 57), printed));
    const QImage expected =
        render::ResampleLanczos3(picture, printed).convertToFormat(QImage::Format_RGB32);
    // The whole picture within 6 levels on average; the printable area right of it blank.
    EXPECT_LT(meanDifference(printedPart, expected, printedPart.rect().adjusted(2, 2, -2, -2)), 6);
    const QRect right(57 + printed.width() + 4, 57, 1587 - printed.width() - 8, height);
    QImage white(page.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_LT(meanDifference(page, white, right), 0.5);
    // The lens frame is on paper: around its top edge the page is nearer to the picture with
    // the lens than to one without it.
    const QImage printedBare =
        render::ResampleLanczos3(bare, printed).convertToFormat(QImage::Format_RGB32);
    const double k = double(printed.height()) / picture.height();
    const QRect edge(int(40 * k), int((65 + 30) * k) - 3, int(200 * k), 7);
    EXPECT_LT(meanDifference(printedPart, expected, edge) * 2,
              meanDifference(printedPart, printedBare, edge));
}

TEST(MapPictureCommands, WithoutAMapEachCommandSaysSo) {
    PictureWindow w;
    w.shown = nullptr;
    bool asked = false;
    w.commands->AskSaveName = [&] {
        asked = true;
        return std::optional<TMapPictureCommands::SaveChoice>();
    };
    for (QAction* a : w.commands->actions())
        a->trigger();
    EXPECT_FALSE(asked);
    EXPECT_EQ(w.errors.size(), 5);
    EXPECT_TRUE(w.commands->picture().isNull());
}

} // namespace
} // namespace kalvor::test
