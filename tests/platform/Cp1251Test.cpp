// SPDX-License-Identifier: MIT
#include "platform/Cp1251.h"
#include "platform/Cp1251Qt.h"

#include <gtest/gtest.h>
#include <iconv.h>

using namespace kalvor;

namespace {

// Bytes 1 to 255 in ascending order. NUL is left out, so every byte that can sit inside a C string
// is covered.
std::string allBytes() {
    std::string s;
    for (int b = 1; b < 256; ++b)
        s.push_back(static_cast<char>(b));
    return s;
}

// glibc's converter, an independent table.
std::string iconvToUtf8(const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    // One CP1251 byte becomes at most three UTF-8 bytes, so four output bytes per input byte
    // always leave room.
    std::string src = in, out(in.size() * 4, '\0');
    char* ip = src.data();
    char* op = out.data();
    size_t il = src.size(), ol = out.size();
    size_t rc = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // The marker is seven bytes long, while a single converted byte yields at most three. A failed
    // conversion therefore can never compare equal to the library's output.
    if (rc == static_cast<size_t>(-1)) return "<error>";
    // `ol` is the space iconv left unused, so cutting it off leaves exactly the converted bytes.
    out.resize(out.size() - ol);
    return out;
}

} // namespace

TEST(Cp1251, EveryByteRoundTripsThroughUtf8AndQString) {
    const std::string bytes = allBytes();
    EXPECT_EQ(cp1251::fromUtf8(cp1251::toUtf8(bytes)), bytes);
    EXPECT_EQ(cp1251::fromQString(cp1251::toQString(bytes)), bytes);
}

TEST(Cp1251, AgreesWithGlibcOnEveryDefinedByte) {
    for (int b = 1; b < 256; ++b) {
        // 0x98 is the one byte with no character in the code page. Its mapping to U+0098 is
        // checked by the next test instead.
        if (b == 0x98) continue;
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp1251::toUtf8(one), iconvToUtf8(one)) << "byte " << b;
    }
}

TEST(Cp1251, UndefinedByteMapsToItsC1ControlAndBack) {
    EXPECT_EQ(cp1251::toUnicode(0x98), U'\u0098');
    EXPECT_EQ(cp1251::fromUnicode(U'\u0098'), 0x98);
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // "€" exists in the code page as 0x88, but "中" does not. So three characters give "a", 0x88
    // and '?'.
    EXPECT_EQ(cp1251::fromUtf8("a\xE2\x82\xAC\xE4\xB8\xAD"), std::string("a\x88?"));
    // A lone UTF-8 lead byte with its continuation missing still yields one '?', not nothing.
    EXPECT_EQ(cp1251::fromUtf8("\xD0"), "?"); // cut sequence
}

TEST(Cp1251, CasingFollowsRussianRules) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"ёлка", "ЁЛКА"},
        {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {"ulitsa lenina 12а", "ULITSA LENINA 12А"},
        {"№ 5 «дом»", "№ 5 «ДОМ»"},
        {"їєіґў", "ЇЄІҐЎ"},
    };
    for (const auto& c : cases) {
        auto lower = cp1251::fromUtf8(c.lower), upper = cp1251::fromUtf8(c.upper);
        EXPECT_EQ(cp1251::toUpper(lower), upper) << c.lower;
        EXPECT_EQ(cp1251::toLower(upper), lower) << c.upper;
        EXPECT_TRUE(cp1251::equalsNoCase(lower, upper));
    }
    // Non-letters stay as they are.
    for (unsigned char b : {0x20, 0x31, 0xA0, 0xB9, 0xAB, 0x98})
        EXPECT_EQ(cp1251::toUpper(b), b);
}

TEST(Cp1251, CaseInsensitiveOrderPutsYoAmongCapitals) {
    auto a = cp1251::fromUtf8("ёж"), b = cp1251::fromUtf8("ЁЖИК");
    // Case-insensitively "ЁЖ" matches the start of "ЁЖИК", so the shorter text sorts first.
    EXPECT_LT(cp1251::compareNoCase(a, b), 0);
    EXPECT_EQ(cp1251::compareNoCase(cp1251::fromUtf8("Мир"), cp1251::fromUtf8("МИР")), 0);
}
