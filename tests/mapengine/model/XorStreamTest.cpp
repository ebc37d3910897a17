// SPDX-License-Identifier: MIT
#include "mapengine/model/XorStream.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kalvor::map {
namespace {

TEST(XorStream, WritesScrambledBytesAndReadsThemBackWithoutTouchingTheCallersBuffer) {
    test::TempDir dir;
    auto path = dir / "Data.kdb";
    const std::uint8_t plain[] = {0x00, 0x41, 0xA7, 0xFF, 0x10};
    {
        // Create mode with key 0xA7; the writer lives only inside this block, so its lifetime ends
        // before the file is read back below.
        auto out = TtrXorStream::Open(path, TOpenMode::Create, 0xA7);
        ASSERT_TRUE(out);
        std::uint8_t buffer[5];
        std::memcpy(buffer, plain, 5);
        EXPECT_EQ(out->Write(buffer, 5), 5);
        // Write scrambles without changing its input: the caller's buffer still matches the plain
        // bytes afterwards.
        EXPECT_EQ(std::memcmp(buffer, plain, 5), 0);
    }
    std::string stored = test::readFile(path);
    ASSERT_EQ(stored.size(), 5u);
    // Each stored byte is the plain byte XOR the key, e.g. 0x41 ^ 0xA7 = 0xE6 and 0xA7 ^ 0xA7 =
    // 0x00.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(stored[static_cast<std::size_t>(i)]), plain[i] ^ 0xA7);

    auto in = TtrXorStream::Open(path, TOpenMode::Read, 0xA7);
    ASSERT_TRUE(in);
    std::uint8_t back[5] = {};
    EXPECT_EQ(in->Read(back, 5), 5);
    EXPECT_EQ(std::memcmp(back, plain, 5), 0);

    // Seeking back and reading again needs nothing special.
    ASSERT_TRUE(in->Seek(3));
    std::uint8_t one = 0;
    EXPECT_EQ(in->Read(&one, 1), 1);
    // Offset 3 holds the stored byte 0x58 (0xFF ^ 0xA7); the key does not depend on position, so a
    // read after a seek unscrambles the same way.
    EXPECT_EQ(one, 0xFF);
}

TEST(XorStream, ShortReadsUnscrambleOnlyWhatWasReadAndLeaveTheRestOfTheBuffer) {
    test::TempDir dir;
    auto path = dir.write("x.bin", std::string("\x01\x02\x03", 3));
    auto in = TtrXorStream::Open(path, TOpenMode::Read, 0x0F);
    ASSERT_TRUE(in);
    std::uint8_t buffer[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    // A zero-length read returns 0 and leaves the buffer alone.
    EXPECT_EQ(in->Read(buffer, 0), 0);
    EXPECT_EQ(buffer[0], 0xAA);
    // Only 3 bytes exist, so 3 come back: 0x01 ^ 0x0F = 0x0E and 0x03 ^ 0x0F = 0x0C, while
    // buffer[3] keeps its 0xAA.
    EXPECT_EQ(in->Read(buffer, 6), 3);
    EXPECT_EQ(buffer[0], 0x0E);
    EXPECT_EQ(buffer[2], 0x0C);
    EXPECT_EQ(buffer[3], 0xAA);
    EXPECT_EQ(in->Read(buffer, 6), 0); // at the end: nothing changes
    EXPECT_EQ(buffer[0], 0x0E);
}

TEST(XorStream, KeyZeroIsAPlainFileAndAMissingFileIsAnError) {
    test::TempDir dir;
    auto path = dir.write("plain.bin", "abc");
    // XOR with 0 leaves every byte as stored, so key 0 reads an unscrambled file.
    auto in = TtrXorStream::Open(path, TOpenMode::Read, 0);
    ASSERT_TRUE(in);
    char text[4] = {};
    EXPECT_EQ(in->Read(text, 3), 3);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(in->Size(), 3);

    auto missing = TtrXorStream::Open(dir / "none.kdb", TOpenMode::Read, 1);
    ASSERT_FALSE(missing);
    // The error message names the file that could not be opened.
    EXPECT_NE(missing.error().message.find("none.kdb"), std::string::npos);
}

} // namespace
} // namespace kalvor::map
