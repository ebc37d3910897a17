// SPDX-License-Identifier: MIT
#include "online/ui/HtmlFrame.h"
#include "TempDir.h"
#include "online/ui/HtmlView.h"
#include "platform/ShellOpen.h"
#include "support/help/HelpFixture.h"

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kalvor;
using namespace kalvor::onlineui;

namespace {

// One compiled help file for every test of the program (chmcmd takes a moment).
const std::filesystem::path& helpFile() {
    // Both statics are set up on the first call and kept until the test program exits, so the help
    // file is compiled only once for all Frame tests.
    static test::TempDir dir;
    static const auto file = [] {
        test::buildHelpFixture(dir / "help.chm");
        return dir / "help.chm";
    }();
    return file;
}

class Frame : public ::testing::Test {
protected:
    // The contents file is rewritten into each test's own folder. The shell handler records each
    // URL and reports success instead of opening it. TearDown clears the handler so that no later
    // code calls into a destroyed fixture.
    void SetUp() override {
        test::writeContents(dir / "Help.ktv", "ROOT;Добро пожаловать;index.htm;LEAF\n"
                                              "ROOT;Глава 1;chapter1/intro.htm;\n"
                                              "Глава 1;Часть 2;chapter1/part 2.htm;LEAF\n");
        contents = online::HelpContents::read(dir / "Help.ktv");
        setShellOpenHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
        frame.resize(800, 600);
    }
    void TearDown() override { setShellOpenHandler(nullptr); }

    // Only Help mode gets the contents, so an Article frame has no tree to fill. hideBalloons
    // counts its calls, and a test expects exactly one call from a first ShowMainPage.
    void prepare(FrameMode mode, online::TInlineImages* images = nullptr) {
        FrameSetup s;
        s.mode = mode;
        s.name = "help";
        s.file = helpFile();
        s.contents = mode == FrameMode::Help ? &contents : nullptr;
        s.images = images;
        s.hideBalloons = [this] { ++balloonsHidden; };
        frame.PrepareFrame(std::move(s));
    }
    // A click on a link as the view reports it: resolved against the page shown.
    void click(const char* href) {
        // The URL is resolved the way the view would resolve it. For example, "part%202.htm"
        // clicked on chapter1/intro.htm becomes chapter1/part 2.htm.
        Q_EMIT frame.view()->anchorClicked(
            frame.view()->source().resolved(QUrl(QString::fromUtf8(href))));
    }
    QString text() const { return frame.view()->toPlainText(); }
    // Returns an empty string when no tree node is selected.
    QString selectedCaption() const {
        auto items = frame.tree()->selectedItems();
        return items.isEmpty() ? QString() : items.front()->text(0);
    }
    // What the document holds for a picture: the decoded image, or the bytes it was given.
    bool pictureShown(const char* url) const {
        QVariant v = frame.view()->document()->resource(QTextDocument::ImageResource,
                                                        QUrl(QString::fromUtf8(url)));
        if (v.userType() == QMetaType::QImage) return !v.value<QImage>().isNull();
        if (v.userType() == QMetaType::QPixmap) return !v.value<QPixmap>().isNull();
        return !QImage::fromData(v.toByteArray()).isNull();
    }

    test::TempDir dir;
    online::HelpContents contents;
    TframeHTML frame;
    QList<QUrl> opened;
    int balloonsHidden = 0;
};

} // namespace

// PrepareFrame loads no page: only ShowMainPage does. The width of 194 is checked after show, once
// the splitter has laid out the tree. With no images object passed, the pictures bar stays hidden.
TEST_F(Frame, HelpShowsItsTreeAndFirstPageWithPictures) {
    prepare(FrameMode::Help);
    EXPECT_FALSE(frame.pageLoaded());
    EXPECT_FALSE(frame.tree()->isHidden());
    frame.show();
    EXPECT_EQ(frame.tree()->width(), 194);
    ASSERT_EQ(frame.tree()->topLevelItemCount(), 2);
    EXPECT_EQ(frame.tree()->topLevelItem(1)->child(0)->text(0), QStringLiteral("Часть 2"));
    EXPECT_FALSE(frame.backAction()->isEnabled());
    EXPECT_FALSE(frame.forwardAction()->isEnabled());

    frame.ShowMainPage();
    EXPECT_TRUE(frame.pageLoaded());
    EXPECT_EQ(balloonsHidden, 1);
    EXPECT_TRUE(text().contains(QStringLiteral("Добро пожаловать"))) << text().toStdString();
    EXPECT_EQ(frame.address(),
              QString::fromStdString("ms-its:" + helpFile().string() + "::/index.htm"));
    EXPECT_EQ(selectedCaption(), QStringLiteral("Добро пожаловать"));
    EXPECT_TRUE(pictureShown("chm:///images/logo.png"));
    EXPECT_TRUE(frame.imagesBar()->isHidden());
}

// Each navigation also selects the tree node for the page shown. For example, clicking
// "chapter1/intro.htm" selects "Глава 1".
TEST_F(Frame, LinksBackAndForwardMoveThroughTheFileAndTheTreeFollows) {
    prepare(FrameMode::Help);
    frame.ShowMainPage();
    click("chapter1/intro.htm");
    EXPECT_TRUE(text().contains(QStringLiteral("Введение")));
    EXPECT_EQ(selectedCaption(), QStringLiteral("Глава 1"));
    EXPECT_TRUE(frame.backAction()->isEnabled());

    click("part%202.htm");
    EXPECT_TRUE(text().contains(QStringLiteral("Часть вторая")));
    EXPECT_EQ(selectedCaption(), QStringLiteral("Часть 2"));
    // Selecting the node of the page shown (as the sync does) loads nothing again.
    const int history = frame.view()->backwardHistoryCount();
    frame.tree()->setCurrentItem(frame.tree()->topLevelItem(1)->child(0));
    EXPECT_EQ(frame.view()->backwardHistoryCount(), history);

    frame.backAction()->trigger();
    EXPECT_EQ(selectedCaption(), QStringLiteral("Глава 1"));
    EXPECT_TRUE(frame.forwardAction()->isEnabled());
    frame.forwardAction()->trigger();
    EXPECT_TRUE(text().contains(QStringLiteral("Часть вторая")));

    // A click in the tree navigates.
    frame.tree()->setCurrentItem(frame.tree()->topLevelItem(0));
    EXPECT_TRUE(text().contains(QStringLiteral("Добро пожаловать")));
}

// The first three links stay on the current page. http and mailto go to the shell handler, in that
// order. An ms-its link that names the same help.chm navigates inside the file.
TEST_F(Frame, LinksOutsideTheFileGoToTheDesktopOrNowhere) {
    prepare(FrameMode::Help);
    frame.ShowMainPage();
    click("chapter1/intro.htm");
    for (const char* href :
         {"javascript:alert(1)", "ms-its:other.chm::/index.htm", "file:///etc/passwd"}) {
        click(href);
        EXPECT_EQ(frame.view()->currentPage(), "chapter1/intro.htm") << href;
    }
    click("http://example.org/");
    click("mailto:a@b.ru");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://example.org/")));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("mailto:a@b.ru")));

    click("ms-its:help.chm::/chapter1/part%202.htm");
    EXPECT_EQ(frame.view()->currentPage(), "chapter1/part 2.htm");
    // Parent steps above the file's root stop at the root, so three of them from a page one folder
    // deep still reach index.htm.
    click("../../../index.htm");
    EXPECT_EQ(frame.view()->currentPage(), "index.htm");
    click("chapter1/intro.htm");
    // The fragment survives resolution and is kept on the view's source.
    click("../index.htm#top");
    EXPECT_EQ(frame.view()->currentPage(), "index.htm");
    EXPECT_EQ(frame.view()->source().fragment(), QStringLiteral("top"));
}

// outside.htm is a page of the fixture whose pictures come from files, the network and the help
// file. Laying out the document makes the view request every picture.
TEST_F(Frame, PicturesFromFilesOrTheNetworkAreNotLoaded) {
    prepare(FrameMode::Help);
    frame.ShowMainPage();
    frame.navigate("outside.htm");
    frame.view()->document()->adjustSize(); // lays the page out: its pictures are asked for
    for (const char* url : {"file:///etc/hostname", "file:/etc/passwd", "http://127.0.0.1:9/x.png"})
        EXPECT_FALSE(pictureShown(url)) << url;
    EXPECT_FALSE(pictureShown("/etc/hostname"));
    EXPECT_TRUE(pictureShown("chm:///images/logo.png")); // this file's own picture
}

// With the setting "No", an article opens without pictures and shows the bar that offers them. The
// link allows them: it writes "yes", hides the bar and reloads the picture. restoreAtEnd then
// writes "no".
TEST_F(Frame, ArticlesWithoutPicturesOfferToAllowThemForTheRun) {
    MemoryUserValues values;
    values.values[online::kDisplayInlineImages] = "No";
    online::TInlineImages images(values);
    prepare(FrameMode::Article, &images);
    EXPECT_TRUE(frame.tree()->isHidden());
    frame.ShowMainPage();
    EXPECT_TRUE(text().contains(QStringLiteral("Добро пожаловать")));
    EXPECT_FALSE(frame.imagesBar()->isHidden());
    EXPECT_FALSE(pictureShown("chm:///images/logo.png"));

    QTest::mouseClick(frame.imagesOnLink(), Qt::LeftButton);
    EXPECT_TRUE(frame.imagesBar()->isHidden());
    EXPECT_EQ(values.values[online::kDisplayInlineImages], "yes");
    EXPECT_TRUE(pictureShown("chm:///images/logo.png"));
    images.restoreAtEnd();
    EXPECT_EQ(values.values[online::kDisplayInlineImages], "no");
}

// Three broken inputs are tried: an empty file, the first half of a good one, and 5000 bytes of
// 'x'. Each must end on the error page or, if the truncated file still reads, on the welcome page,
// and must never fail otherwise.
TEST_F(Frame, DamagedOrMissingFilesShowAnErrorPage) {
    const std::string good = test::readFile(helpFile());
    for (const std::string& bytes :
         {std::string(), good.substr(0, good.size() / 2), std::string(5000, 'x')}) {
        FrameSetup s;
        s.mode = FrameMode::Article;
        s.file = dir.write("broken.chm", bytes);
        frame.PrepareFrame(std::move(s));
        frame.ShowMainPage();
        EXPECT_TRUE(text().contains(QStringLiteral("не может быть показана")) ||
                    text().contains(QStringLiteral("Добро пожаловать")))
            << bytes.size();
    }
}

// The test is skipped where pdftotext is not installed, because the PDF text is read back through
// it.
TEST_F(Frame, PrintsWithPageNumbersInTheHeader) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    prepare(FrameMode::Help);
    frame.ShowMainPage();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto pdf = dir / "page.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    bool asked = false;
    // The dialog hook only checks the defaults the print action sets: portrait, with a left margin
    // of 19.05 mm, which is 0.75 inch. It returns false.
    frame.setPrintDialog([&](QPrinter& p) {
        asked = true;
        EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_NEAR(p.pageLayout().margins(QPageLayout::Millimeter).left(), 19.05, 0.01);
        return false;
    });
    frame.printAction()->trigger();
    EXPECT_TRUE(asked);
    // printTo writes straight to the PDF printer with no dialog. The header must hold "Стр. 1 из
    // 1" and the page address, beside the page's own text.
    frame.printTo(printer);
    QProcess text;
    // The "-" argument makes pdftotext write to standard output, which is read once the process
    // finishes or 20 seconds pass.
    text.start(QStringLiteral("pdftotext"),
               {QString::fromStdString(pdf.string()), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Стр. 1 из 1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Добро пожаловать")));
    EXPECT_TRUE(out.contains(QStringLiteral("index.htm")));
}
