// SPDX-License-Identifier: MIT
#include "HelpFixture.h"

#include "platform/Cp1251.h"

#include <QBuffer>
#include <QImage>
#include <fstream>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

// Encodes a solid 16 × 8 image as PNG in memory, so the archive holds a real picture that an image
// decoder can load.
std::string picture() {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Every part goes through fromUtf8. The fixed markup is ASCII, which CP1251 encodes byte for byte,
// so the whole page is CP1251 and matches the charset it declares. The style sheet link is
// absolute from the archive root.
std::string cp1251Page(const std::string& utf8Body) {
    return cp1251::fromUtf8("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                            "charset=windows-1251\"><title>") +
           cp1251::fromUtf8(kFixtureTitle) +
           "</title><link rel=\"stylesheet\" href=\"/style.css\"></head><body>" +
           cp1251::fromUtf8(utf8Body) + "</body></html>";
}

} // namespace

online::ChmProject helpFixtureProject() {
    online::ChmProject p;
    p.title = kFixtureTitle;
    p.defaultTopic = "index.htm";
    // Keys are archive paths. The blank in "chapter1/part 2.htm" means the escaped "part%202.htm"
    // links only reach it once they are decoded. intro.htm gathers links that climb above the
    // root, leave the archive or use other schemes, and outside.htm points pictures at local files
    // and the network.
    p.files = {
        {"index.htm", cp1251Page("<h1 id=\"top\">Добро пожаловать</h1><img src=\"images/logo.png\">"
                                 "<p><a href=\"chapter1/intro.htm\">Введение</a></p>")},
        {"chapter1/intro.htm",
         cp1251Page("<p>Введение</p><a href=\"../index.htm#top\">up</a> "
                    "<a href=\"../../../index.htm\">far</a> <a href=\"part%202.htm\">part</a> "
                    "<a href=\"http://example.org/\">web</a> <a href=\"mailto:a@b.ru\">mail</a> "
                    "<a href=\"javascript:alert(1)\">script</a> "
                    "<a href=\"ms-its:other.chm::/index.htm\">other</a> "
                    "<a href=\"ms-its:help.chm::/chapter1/part%202.htm\">same</a>")},
        {"chapter1/part 2.htm", cp1251Page("<p>Часть вторая</p><img src=\"../images/logo.png\">")},
        {"outside.htm",
         cp1251Page("<img src=\"file:///etc/hostname\"><img src=\"file:/etc/passwd\">"
                    "<img src=\"http://127.0.0.1:9/x.png\"><img src=\"/etc/hostname\">")},
        {"images/logo.png", picture()},
        {"style.css", "h1 { color: #204080; }\n"},
    };
    p.contents = {{"Добро пожаловать", "index.htm", 0},
                  {"Глава 1", "chapter1/intro.htm", 0},
                  {"Часть 2", "chapter1/part 2.htm", 1}};
    return p;
}

void buildHelpFixture(const std::filesystem::path& file) {
    // ASSERT_TRUE in a void helper returns only from this helper on failure. A caller that must
    // not go on without the file has to check for a fatal failure itself.
    auto built = online::writeChm(file, helpFixtureProject());
    ASSERT_TRUE(built) << built.error().message;
}

// Converts first, then puts CR before each LF byte, which is the same byte in CP1251. Text that
// already ends lines in CR LF gets a doubled CR. trunc replaces any earlier contents.
void writeContents(const std::filesystem::path& file, const std::string& utf8Lines) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string bytes;
    for (char c : cp1251::fromUtf8(utf8Lines)) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    out << bytes;
}

} // namespace kalvor::test
