// SPDX-License-Identifier: MIT
// Article names, the picture setting, page-setup codes and the page source of the view.
#include "TempDir.h"
#include "online/ArticleFile.h"
#include "online/ChmPageSource.h"
#include "online/HelpFile.h"
#include "online/InlineImages.h"
#include "online/PageSetupCodes.h"
#include "platform/Cp1251.h"
#include "support/help/HelpFixture.h"

#include <gtest/gtest.h>

using namespace kalvor;
using namespace kalvor::online;

// Names resolve only inside the Info folder and without regard to letter case. A bare name that is
// not found gives code 2. Names with separators, dots-only parts, emptiness or control characters
// give code 1, even when a file such as secret.chm exists one level up.
TEST(ArticleFile, OnlyBareNamesResolveAndOnlyInsideInfo) {
    test::TempDir dir;
    dir.write("Info/Firm7.chm", "x");
    dir.write("secret.chm", "x");
    auto found = articleFile(dir.path(), "firm7"); // letter case aside
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, dir / "Info/Firm7.chm");
    EXPECT_EQ(articleFile(dir.path(), "firm8").error().code, 2);
    for (const char* name : {"", ".", "..", "../secret", "..\\secret", "/etc/passwd", "a/b",
                             "firm7\n", "fi\trm7", "\x7f"})
        EXPECT_EQ(articleFile(dir.path(), name).error().code, 1) << name;
    // A bare name may contain non-ASCII letters, spaces and dots.
    EXPECT_TRUE(isBareArticleName(cp1251::fromUtf8("Статья 1.v2")));
}

TEST(InlineImages, AllowedWhenMissingOrYesInAnyCaseAndPutBackAtTheEnd) {
    struct Row {
        const char* value; // nullptr: missing
        bool allowed;
        const char* atEnd; // after the user allowed them for the run and the run ended
    };
    // Reading the table: a missing value counts as allowed and is left missing at the end. A
    // present value is allowed only when it is yes in any case, and it is written back in lower
    // case, so "" comes back as "no".
    const Row rows[] = {{"YES", true, "yes"},
                        {"yes", true, "yes"},
                        {"No", false, "no"},
                        {"", false, "no"},
                        {nullptr, true, nullptr}};
    for (const auto& row : rows) {
        MemoryUserValues values;
        if (row.value) values.values[kDisplayInlineImages] = row.value;
        {
            TInlineImages images(values);
            EXPECT_EQ(images.allowed(), row.allowed) << (row.value ? row.value : "missing");
            // allowForThisRun reports true only when a stored value existed, and afterwards
            // allowed() is true in every row.
            EXPECT_EQ(images.allowForThisRun(), row.value != nullptr);
            EXPECT_TRUE(images.allowed());
            images.restoreAtEnd();
        }
        auto end = values.readString(kDisplayInlineImages);
        EXPECT_EQ(end.has_value(), row.atEnd != nullptr);
        if (row.atEnd) {
            EXPECT_EQ(*end, row.atEnd);
        }
    }
}

TEST(PageSetupCodes, HeaderAndFooterOfThePrintout) {
    PageFacts f;
    f.title = QStringLiteral("Справка");
    f.url = QStringLiteral("ms-its:/k/kalvor.chm::/index.htm");
    f.page = 2;
    f.pages = 5;
    f.when = QDateTime(QDate(2026, 12, 14), QTime(9, 5));
    auto header = expandPageCodes(kPrintHeader, f);
    EXPECT_EQ(header.left, QStringLiteral("Справка"));
    EXPECT_EQ(header.right, QStringLiteral("Стр. 2 из 5"));
    auto footer = expandPageCodes(kPrintFooter, f);
    EXPECT_EQ(footer.left, f.url);
    EXPECT_FALSE(footer.right.isEmpty());
    // Tracing "a&&b&b&T&bx&q": "&&" gives a literal &, so the left part is "a&b". Each "&b" starts
    // the next part, and "&T" puts the time into the centre. The unknown "&q" is kept as written,
    // so the right part is "x&q".
    auto three = expandPageCodes(QStringLiteral("a&&b&b&T&bx&q"), f);
    EXPECT_EQ(three.left, QStringLiteral("a&b"));
    EXPECT_EQ(three.centre, QStringLiteral("09:05"));
    EXPECT_EQ(three.right, QStringLiteral("x&q"));
}

TEST(HelpFile, TheMessageNamesTheFileInQuotes) {
    EXPECT_EQ(helpMissingMessage(),
              "Файл справочной информации \"kalvor.chm\" не был обнаружен\nв каталоге с "
              "программой. Возможно вы установили вариант программы\nбез справки.");
    test::TempDir dir;
    EXPECT_FALSE(findHelpFile(dir.path()));
    dir.write("Kalvor.CHM", "x");
    // The help file is found whatever the letter case of its name.
    EXPECT_TRUE(findHelpFile(dir.path()));
}

class PageSource : public ::testing::Test {
protected:
    void SetUp() override { test::buildHelpFixture(dir / "help.chm"); }
    QVariant get(ResourceKind kind, const char* url) {
        return source.resource(kind, QUrl(QString::fromUtf8(url)));
    }
    test::TempDir dir;
    ChmPageSource source{dir / "help.chm"};
};

TEST_F(PageSource, PagesComeDecodedFromTheirCodePage) {
    QString page = get(ResourceKind::Page, "chm:///index.htm").toString();
    EXPECT_TRUE(page.contains(QStringLiteral("Добро пожаловать")));
    EXPECT_TRUE(get(ResourceKind::Page, "chm:///chapter1/part%202.htm")
                    .toString()
                    .contains(QStringLiteral("Часть вторая")));
    EXPECT_EQ(decodeHtml("<meta charset=\"utf-8\">\xd0\x96"),
              QStringLiteral("<meta charset=\"utf-8\">Ж"));
    // A page with no charset declaration is decoded as windows-1251. A declared charset such as
    // UTF-8 is honoured.
    EXPECT_EQ(decodeHtml("\xc6"), QStringLiteral("Ж")); // no declaration: windows-1251
    EXPECT_EQ(get(ResourceKind::StyleSheet, "chm:///style.css").toString(),
              QStringLiteral("h1 { color: #204080; }\n"));
}

TEST_F(PageSource, AnswersNothingFromOutsideTheFile) {
    for (const char* url : {"file:///etc/hostname", "http://127.0.0.1:9/x.png", "chm://host/x.png",
                            "ms-its:/other/place.chm::/images/logo.png", "data:,x"}) {
        // Pictures from outside the file come back as a valid but empty answer, and pages come
        // back as the error page.
        QVariant v = get(ResourceKind::Picture, url);
        ASSERT_TRUE(v.isValid()) << url; // an empty answer, so nobody looks elsewhere
        EXPECT_TRUE(v.toByteArray().isEmpty()) << url;
    }
    EXPECT_TRUE(get(ResourceKind::Page, "file:///etc/hostname")
                    .toString()
                    .contains(QStringLiteral("не может быть показана")));
    // The same picture through this file's own addresses.
    EXPECT_FALSE(get(ResourceKind::Picture, "chm:///images/logo.png").toByteArray().isEmpty());
    const auto its = "ms-its:" + (dir / "help.chm").string() + "::/images/logo.png";
    EXPECT_FALSE(get(ResourceKind::Picture, its.c_str()).toByteArray().isEmpty());
}

TEST_F(PageSource, RefusesPicturesWhileTheyAreNotAllowed) {
    bool allowed = false;
    // The callback is asked on each picture request, so changing allowed takes effect at once.
    // Pages are served regardless.
    source.setPicturesAllowed([&] { return allowed; });
    EXPECT_TRUE(get(ResourceKind::Picture, "chm:///images/logo.png").toByteArray().isEmpty());
    EXPECT_FALSE(get(ResourceKind::Page, "chm:///index.htm").toString().isEmpty());
    allowed = true;
    EXPECT_FALSE(get(ResourceKind::Picture, "chm:///images/logo.png").toByteArray().isEmpty());
}

TEST_F(PageSource, MissingPagesAndFilesGiveAnErrorPage) {
    EXPECT_TRUE(get(ResourceKind::Page, "chm:///nothing.htm")
                    .toString()
                    .contains(QStringLiteral("nothing.htm")));
    // A missing picture is an empty answer rather than an error page.
    EXPECT_TRUE(get(ResourceKind::Picture, "chm:///nothing.png").toByteArray().isEmpty());
    ChmPageSource missing(dir / "missing.chm");
    QString page =
        missing.resource(ResourceKind::Page, QUrl(QStringLiteral("chm:///index.htm"))).toString();
    EXPECT_TRUE(page.contains(QStringLiteral("не может быть показана")));
    // Once the file is there, the next request reads it.
    std::filesystem::copy_file(dir / "help.chm", dir / "missing.chm");
    EXPECT_TRUE(missing.resource(ResourceKind::Page, QUrl(QStringLiteral("chm:///index.htm")))
                    .toString()
                    .contains(QStringLiteral("Добро пожаловать")));
}
