// SPDX-License-Identifier: MIT
#include "online/ChmAddress.h"

#include <gtest/gtest.h>

using namespace kalvor::online;

// An address reads ms-its:, the file, "::/", the page and an optional "#fragment". Building writes
// the space in the page as it is. Parsing ignores the letter case of the scheme and decodes %20.
TEST(ChmAddress, BuildsAndParsesMsItsAddresses) {
    ChmAddress a{"/opt/kalvor/kalvor.chm", "chapter1/part 2.htm", "top"};
    EXPECT_EQ(chmAddressText(a), "ms-its:/opt/kalvor/kalvor.chm::/chapter1/part 2.htm#top");
    auto back = parseChmAddress("MS-ITS:/opt/kalvor/kalvor.chm::/chapter1/part%202.htm#top");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->file, "/opt/kalvor/kalvor.chm");
    EXPECT_EQ(back->page, "chapter1/part 2.htm");
    EXPECT_EQ(back->fragment, "top");
    // The page is the path after "::/", not after the first "/" of the address.
    EXPECT_EQ(parseChmAddress("ms-its:/a/b.chm::/../../x.htm")->page, "x.htm");
    // Another scheme, or an address without the "::" part, gives no result.
    EXPECT_FALSE(parseChmAddress("http://x/y.chm::/a.htm"));
    EXPECT_FALSE(parseChmAddress("ms-its:/a/b.chm"));
}

// One row: the page the link is on, the link, the expected page, and the expected fragment.
struct ResolveCase {
    const char* base;
    const char* href;
    const char* page;
    const char* fragment;
};

class ResolvePage : public ::testing::TestWithParam<ResolveCase> {};

// The link is resolved against the directory of the base page, and the fragment, if there is one,
// is written into fragment.
TEST_P(ResolvePage, StaysInsideTheArchive) {
    const auto& c = GetParam();
    std::string fragment;
    EXPECT_EQ(resolvePage(c.base, c.href, &fragment), c.page) << c.href;
    EXPECT_EQ(fragment, c.fragment);
}

// ".." never climbs above the archive root, and a leading "/" starts at that root. "./", a query
// and backslash separators are handled, and %20 and %2e are decoded before the path is built. A
// fragment alone keeps the base page. For example, a/b/c.htm with ../d.htm#x gives a/d.htm and x.
INSTANTIATE_TEST_SUITE_P(
    Links, ResolvePage,
    ::testing::Values(ResolveCase{"index.htm", "chapter1/intro.htm", "chapter1/intro.htm", ""},
                      ResolveCase{"a/b/c.htm", "d.htm", "a/b/d.htm", ""},
                      ResolveCase{"a/b/c.htm", "../d.htm#x", "a/d.htm", "x"},
                      ResolveCase{"a/b/c.htm", "../../../x.htm", "x.htm", ""},
                      ResolveCase{"a/c.htm", "/top.htm", "top.htm", ""},
                      ResolveCase{"a/c.htm", "./sub/./p%202.htm?q=1", "a/sub/p 2.htm", ""},
                      ResolveCase{"a/c.htm", "#place", "a/c.htm", "place"},
                      ResolveCase{"a/c.htm", "..\\..\\w.htm", "w.htm", ""},
                      ResolveCase{"c.htm", "%2e%2e/%2e%2e/etc/passwd", "etc/passwd", ""}));

struct LinkCase {
    const char* href;
    LinkKind kind;
    const char* page;
};

class ClassifyLink : public ::testing::TestWithParam<LinkCase> {};

// The links are judged as if on sub/index.htm of /opt/kalvor/Info/firm7.chm. An external link
// passes on its href unchanged as the url.
TEST_P(ClassifyLink, PagesOfThisFileNavigateWebAndMailOpenOthersAreIgnored) {
    const auto& c = GetParam();
    auto t = classifyLink("/opt/kalvor/Info/firm7.chm", "sub/index.htm", c.href);
    EXPECT_EQ(t.kind, c.kind) << c.href;
    EXPECT_EQ(t.page, c.page) << c.href;
    if (c.kind == LinkKind::External) {
        EXPECT_EQ(t.url, c.href);
    }
}

// An ms-its link to a file named firm7.chm, in any letter case or directory, counts as a page of
// this file, and a link to any other CHM file is ignored. http, https and mailto open outside.
// file, javascript, ftp, drive paths and an empty link are all ignored.
INSTANTIATE_TEST_SUITE_P(
    Links, ClassifyLink,
    ::testing::Values(LinkCase{"page2.htm", LinkKind::Page, "sub/page2.htm"},
                      LinkCase{"http://kalvor.example/", LinkKind::External, ""},
                      LinkCase{"HTTPS://kalvor.example/", LinkKind::External, ""},
                      LinkCase{"mailto:info@kalvor.example", LinkKind::External, ""},
                      LinkCase{"ms-its:FIRM7.CHM::/other.htm", LinkKind::Page, "other.htm"},
                      LinkCase{"ms-its:/elsewhere/firm7.chm::/x.htm", LinkKind::Page, "x.htm"},
                      LinkCase{"ms-its:firm8.chm::/index.htm", LinkKind::Ignored, ""},
                      LinkCase{"file:///etc/passwd", LinkKind::Ignored, ""},
                      LinkCase{"javascript:alert(1)", LinkKind::Ignored, ""},
                      LinkCase{"ftp://x/y", LinkKind::Ignored, ""},
                      LinkCase{"C:\\Windows\\notepad.exe", LinkKind::Ignored, ""},
                      LinkCase{"", LinkKind::Ignored, ""}));
