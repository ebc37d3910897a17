// SPDX-License-Identifier: MIT
// The about box and the splash labels for an edition given here, its counts from a written
// directory, the data attribution, and what its links and buttons open.
#include "app/ui/AboutBox.h"
#include "app/EditionSource.h"
#include "app/EditionTexts.h"
#include "app/ui/AboutCommand.h"
#include "directory/DataBase.h"
#include "platform/Cp1251Qt.h"
#include "platform/ShellOpen.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

using namespace kalvor;

namespace {

// Checks the about box and splash labels built from a fixed edition, the counts read from
// directories written to a temporary folder, and the data attribution, shown only when an edition
// source file exists. It also checks the URLs that the links and the license button pass to the
// shell-open handler, that Escape and the close button hide the box, and that each use of the
// about command shows a new box over the window that is gone once closed.
EditionInfo january2011() {
    EditionInfo e = editionInfo();
    e.cityName = "Заречинск";
    e.productShortName = "Калвор";
    e.editionMonth = "январь 2011";
    e.editionNumber = 22;
    e.editionSubNumber = 1;
    return e;
}

// Records what the box asks the desktop to open.
struct OpenedUrls {
    // Replaces the shell-open handler while the object lives, recording each URL and reporting it
    // opened; the destructor sets the handler back to null.
    OpenedUrls() {
        setShellOpenHandler([this](const QUrl& url) {
            urls << url;
            return true;
        });
    }
    ~OpenedUrls() { setShellOpenHandler(nullptr); }
    QList<QUrl> urls;
};

// Takes the first href value in the label's rich text: what lies between `href="` (6 characters)
// and the next quote.
QString href(const QLabel* label) {
    const QString text = label->text();
    const auto start = text.indexOf(QStringLiteral("href=\"")) + 6;
    return text.mid(start, text.indexOf(QLatin1Char('"'), start) - start);
}

} // namespace

TEST(AboutBox, TheEditionLineKeepsTheMonthAsStoredAndTheSplashCapitalisesIt) {
    const EditionInfo e = january2011();
    EXPECT_EQ(
        aboutEditionLine(e),
        QStringLiteral("Заречинск (январь 2011) - Электронный справочник «Калвор», выпуск №22(1)"));
    // The splash capitalises the month and leaves out the sub-number.
    EXPECT_EQ(splashEditionLabel(e), QStringLiteral("Выпуск №22, Январь 2011"));
    EXPECT_EQ(splashCityLabel(e), QStringLiteral("Калвор Заречинск"));

    TfrmAbout box(aboutFacts(e, nullptr, {}, {}));
    EXPECT_EQ(box.editionLine()->text(), aboutEditionLine(e));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("О программе"));
    EXPECT_EQ(box.size(), QSize(457, 393));
}

TEST(AboutBox, CountsComeFromTheDirectoryAndAnEmptyOneShowsZeros) {
    test::TempDir dir;
    auto five = test::fiveOrganisations();
    // The empty case keeps all of the fixture except its organisations and phones.
    auto empty = five;
    empty.organisations.clear();
    empty.phones.clear();
    const struct {
        const char* folder;
        directory::DirectoryData data;
        // The three count labels expected for the data, in count() index order.
        QString shown[3];
    } cases[] = {{"five", five, {QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("3")}},
                 {"empty", empty, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}}};
    for (const auto& c : cases) {
        // Each case writes its map into a folder of its own.
        std::filesystem::create_directories(dir / c.folder);
        directory::TDataBase db;
        ASSERT_TRUE(db.open(test::writeCityKmap(dir / c.folder, c.data), {}));
        TfrmAbout box(aboutFacts(january2011(), &db, {}, {}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(box.count(i)->text(), c.shown[i]) << c.folder << " " << i;
    }
    // With no database at all the counts read 0.
    TfrmAbout none(aboutFacts(january2011(), nullptr, {}, {}));
    EXPECT_EQ(none.count(0)->text(), QStringLiteral("0"));
}

TEST(AboutBox, ShowsTheDataAttributionOnlyForAnEditionWithASource) {
    test::TempDir dir;
    // An edition folder without a written source file hides the attribution.
    TfrmAbout demo(aboutFacts(january2011(), nullptr, {}, dir.path()));
    EXPECT_TRUE(demo.attribution()->isHidden());

    EditionSource source;
    source.kind = "osm";
    source.attribution = "© OpenStreetMap contributors, ODbL";
    source.attributionUrl = "https://www.openstreetmap.org/copyright";
    ASSERT_TRUE(writeEditionSource(dir.path(), source));
    TfrmAbout osm(aboutFacts(january2011(), nullptr, {}, dir.path()));
    EXPECT_FALSE(osm.attribution()->isHidden());
    EXPECT_EQ(osm.attribution()->text(), u8(editionAttribution(&source).line));
}

TEST(AboutBox, LinksLicenseAndClose) {
    test::TempDir dir;
    std::ofstream(dir / "license.TXT") << "terms";
    const EditionInfo e = january2011();
    TfrmAbout box(aboutFacts(e, nullptr, dir.path(), {}));
    OpenedUrls opened;

    // The three label links and the license button must give exactly four opens, in this order.
    for (const char* name : {"lbSite", "lbSupport", "lbNote"})
        box.openLink(href(box.findChild<QLabel*>(QLatin1String(name))));
    box.licenseButton()->click();
    ASSERT_EQ(opened.urls.size(), 4);
    EXPECT_EQ(opened.urls[0], QUrl(u8(e.siteAddress)));
    EXPECT_EQ(opened.urls[1], QUrl(QStringLiteral("mailto:") + u8(e.mailSupport)));
    EXPECT_EQ(opened.urls[2], QUrl(u8(e.secondWebAddress)));
    EXPECT_EQ(opened.urls[3], QUrl::fromLocalFile(QString::fromStdString(
                                  (dir / "license.TXT").string()))); // found whatever its case

    box.show();
    // Both Escape and the close button must hide the box.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    box.show();
    box.closeButton()->click();
    EXPECT_FALSE(box.isVisible());
}

TEST(AboutCommand, EachUseShowsANewBoxOverTheWindow) {
    QWidget window;
    Globals g;
    g.edition = &editionInfo();
    TAboutCommand command(window, g);
    EXPECT_EQ(command.action()->text(), QStringLiteral("О программе"));
    QList<QWidget*> parents;
    // ShowModal is replaced so the test sees each box without running a modal loop.
    command.ShowModal = [&](TfrmAbout& box) {
        parents << box.parentWidget();
        EXPECT_EQ(box.editionLine()->text(), aboutEditionLine(editionInfo()));
    };
    command.action()->trigger();
    command.action()->trigger();
    // Two triggers give two boxes, both parented to the window.
    EXPECT_EQ(parents, (QList<QWidget*>{&window, &window}));
    EXPECT_TRUE(window.findChildren<TfrmAbout*>().isEmpty()); // destroyed when closed
}
