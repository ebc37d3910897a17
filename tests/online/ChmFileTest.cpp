// SPDX-License-Identifier: MIT
#include "online/ChmFile.h"
#include "TempDir.h"
#include "TestData.h"
#include "support/help/HelpFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kalvor;
using namespace kalvor::online;

namespace {

std::filesystem::path pychm(const char* name) {
    return test::sharedTestData() / "chm" / "pychm" / name;
}

const ChmEntry* entry(const std::vector<ChmEntry>& list, const std::string& path) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const ChmEntry& e) { return e.path == path; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

TEST(ChmFile, ReadsTheSampleFilesOfAnotherCompiler) {
    KALVOR_NEED_TESTDATA("chm/pychm/example.chm");
    KALVOR_NEED_TESTDATA("chm/pychm/combined.chm");
    auto example = ChmFile::open(pychm("example.chm"));
    ASSERT_TRUE(example) << example.error().message;
    auto list = example->entries();
    ASSERT_TRUE(entry(list, "/page 1.html"));
    EXPECT_EQ(entry(list, "/page 1.html")->size, 170u);
    EXPECT_EQ(entry(list, "/Documents/Table of Contents.hhc")->size, 566u);
    auto page = example->read("page 1.html"); // the leading "/" is added
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), 170u);
    EXPECT_EQ(page->substr(99, 10), "head>\n  <t");
    EXPECT_EQ(example->read("/PAGE 2.HTML")->size(), 181u); // letter case aside

    auto combined = ChmFile::open(pychm("combined.chm"));
    ASSERT_TRUE(combined);
    auto hello = combined->read("/Untitled1.htm");
    ASSERT_TRUE(hello);
    EXPECT_NE(hello->find("Hello, world"), std::string::npos);
    EXPECT_EQ(combined->read("/nothing.htm").error().code, kChmNotFound);
}

TEST(ChmFile, ReadsBackWhatChmcmdWrote) {
    test::TempDir dir;
    test::buildHelpFixture(dir / "help.chm");
    auto chm = ChmFile::open(dir / "help.chm");
    ASSERT_TRUE(chm) << chm.error().message;
    for (const auto& f : test::helpFixtureProject().files) {
        auto bytes = chm->read(f.path);
        ASSERT_TRUE(bytes) << f.path << ": " << bytes.error().message;
        EXPECT_EQ(*bytes, f.bytes) << f.path;
        ASSERT_TRUE(chm->resolve(f.path));
        EXPECT_EQ(chm->resolve(f.path)->size, f.bytes.size());
    }
}

// A directory entry whose length says 33 MiB (the object itself is 2 MiB and a little).
TEST(ChmFile, RefusesObjectsOverTheSizeLimitBeforeReadingThem) {
    test::TempDir dir;
    online::ChmProject p;
    p.title = "big";
    p.defaultTopic = "index.htm";
    constexpr std::size_t kSize = (1u << 21) + 100; // its length takes four bytes in the entry
    p.files = {{"index.htm", "<html></html>"}, {"big.bin", std::string(kSize, '\0')}};
    ASSERT_TRUE(writeChm(dir / "big.chm", p));
    ASSERT_EQ(ChmFile::open(dir / "big.chm")->read("big.bin")->size(), kSize);

    // Entry: name length, name, then section, offset and length as 7-bit groups, high first.
    std::string bytes = test::readFile(dir / "big.chm");
    const std::string name = "\x08/big.bin";
    auto at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    at += name.size();
    for (int field = 0; field < 2; ++field) // section, offset
        while (static_cast<unsigned char>(bytes[at++]) & 0x80) {
        }
    const std::uint32_t big = ChmFile::kMaxObjectSize + (1u << 20);
    const char length[] = {
        static_cast<char>(0x80 | (big >> 21)), static_cast<char>(0x80 | ((big >> 14) & 0x7F)),
        static_cast<char>(0x80 | ((big >> 7) & 0x7F)), static_cast<char>(big & 0x7F)};
    ASSERT_TRUE(static_cast<unsigned char>(bytes[at + 2]) & 0x80); // four bytes long
    bytes.replace(at, 4, length, 4);
    auto chm = ChmFile::open(dir.write("patched.chm", bytes));
    ASSERT_TRUE(chm);
    EXPECT_EQ(chm->resolve("big.bin")->size, big);
    auto read = chm->read("big.bin");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().code, kChmTooLarge);
}

// Damaged files: each row says what opening and reading "index.htm" give.
TEST(ChmFile, AnswersDamagedFilesWithErrors) {
    test::TempDir dir;
    test::buildHelpFixture(dir / "good.chm");
    const std::string good = test::readFile(dir / "good.chm");
    struct Row {
        const char* name;
        std::string bytes;
        bool opens;
    };
    std::string flippedHeader = good;
    flippedHeader[0] ^= 0x20; // "ITSF" signature
    const Row rows[] = {
        {"empty", "", false},
        {"header only", good.substr(0, 0x60), false},
        {"bad signature", flippedHeader, false},
        {"text", std::string(4096, 'x'), false},
    };
    for (const auto& row : rows) {
        auto path = dir.write(std::string(row.name) + ".chm", row.bytes);
        auto chm = ChmFile::open(path);
        EXPECT_EQ(static_cast<bool>(chm), row.opens) << row.name;
        if (!chm) {
            EXPECT_EQ(chm.error().code, kChmCannotOpen) << row.name;
        }
    }
    EXPECT_EQ(ChmFile::open(dir / "missing.chm").error().code, kChmCannotOpen);

    // Cut anywhere, or a byte changed anywhere: an error or the bytes, never a crash.
    for (std::size_t cut = 0x100; cut < good.size(); cut += 997) {
        auto path = dir.write("cut.chm", good.substr(0, cut));
        if (auto chm = ChmFile::open(path))
            for (const auto& f : test::helpFixtureProject().files)
                (void)chm->read(f.path);
    }
    for (std::size_t at = 0; at < good.size(); at += 61) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0xA5);
        auto path = dir.write("flip.chm", bytes);
        if (auto chm = ChmFile::open(path)) {
            (void)chm->entries();
            for (const auto& f : test::helpFixtureProject().files)
                (void)chm->read(f.path);
        }
    }
}

// Directories that made chmlib divide by zero or go round for ever are refused before chmlib
// sees them (fuzz regressions in tests/fuzz/regressions/fuzz_chm): an object listed in a
// section other than 0 or 1 (read as compressed before the block cache exists), a reset table
// whose blocks have no length, a listing chunk that leads back to itself.
TEST(ChmFile, RefusesDirectoriesChmlibCannotRead) {
    test::TempDir dir;
    test::buildHelpFixture(dir / "good.chm");
    const std::string good = test::readFile(dir / "good.chm");
    auto refused = [&](const std::string& bytes) {
        auto chm = ChmFile::open(dir.write("damaged.chm", bytes));
        return !chm && chm.error().code == kChmCannotOpen;
    };
    // Entry: name length, name, then section, offset and length as 7-bit groups, high first.
    for (const std::string name : {"/InstanceData/ResetTable", "/index.htm"}) {
        std::string bytes = good;
        auto at = bytes.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        at += name.size();
        ASSERT_LT(static_cast<unsigned char>(bytes[at]), 2) << name; // section 0 or 1
        bytes[at] = 46;
        EXPECT_TRUE(refused(bytes)) << name;
    }
    std::string bytes = good;
    std::size_t at = bytes.find("/InstanceData/ResetTable") + 25; // past the section
    std::size_t start = 0;
    do
        start = (start << 7) | (static_cast<unsigned char>(bytes[at]) & 0x7F);
    while (static_cast<unsigned char>(bytes[at++]) & 0x80);
    std::size_t data = 0; // version 3 header: where section 0 begins
    for (int i = 7; i >= 0; --i)
        data = (data << 8) | static_cast<unsigned char>(bytes[0x58 + static_cast<std::size_t>(i)]);
    ASSERT_NE(bytes.substr(data + start + 0x20, 8), std::string(8, '\0'));
    bytes.replace(data + start + 0x20, 8, std::string(8, '\0')); // block length
    EXPECT_TRUE(refused(bytes));

    // The first listing chunk names itself as the next one (listing-chunks-in-a-circle.chm).
    bytes = good;
    at = bytes.find("PMGL");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + 0x10, 4, std::string(4, '\0'));
    EXPECT_TRUE(refused(bytes));
    EXPECT_TRUE(ChmFile::open(dir.write("good-again.chm", good)));
}
