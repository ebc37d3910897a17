// SPDX-License-Identifier: MIT
#include "gazetteer/KeyedFile.h"
#include "gazetteer/Bytes.h"
#include "gazetteer/GazetteerError.h"
#include "gazetteer/TextLines.h"

#include <gtest/gtest.h>

namespace kalvor::gazetteer {
namespace {

// Builds the three records the corruption cases start from: a one-letter key, an empty key with an
// empty payload, and a key that fills the whole 255-byte key field. The offsets used below,
// kSecond among them, depend on this layout.
std::string threeRecords() {
    auto bytes = buildKeyedFile({{"A", "payload-a"}, {"", ""}, {std::string(255, 'k'), "c"}});
    EXPECT_TRUE(bytes);
    return *bytes;
}

// Overwrites the four bytes at offset `at` with v as encoded by bytes::putI32. The length of the
// file does not change, so only the field under test goes bad.
void putI32At(std::string& bytes, std::size_t at, std::int32_t v) {
    std::string le;
    bytes::putI32(le, v);
    bytes.replace(at, 4, le);
}

TEST(KeyedFile, RecordsRoundTripWithTheFixedHeadLayout) {
    const std::string bytes = threeRecords();
    // The expected size is the 4-byte record count, one fixed head per record, and payloads of 9,
    // 0 and 1 bytes.
    ASSERT_EQ(bytes.size(), 4 + 3 * kRecordHeadSize + 9 + 0 + 1);
    EXPECT_EQ(bytes[4], '\x01');              // key length
    EXPECT_EQ(bytes[5], 'A');                 // key text
    // The length byte is at 4 and the key field runs from 5 for 255 bytes, so the first record's
    // payload size starts at 4 + 1 + 255 = 260.
    EXPECT_EQ(bytes::i32(bytes, 4 + 256), 9); // payload size after the 255-byte key field
    auto content = parseKeyedFile(bytes, "x.kdb");
    EXPECT_FALSE(content.damage);
    EXPECT_EQ(content.announced, 3);
    ASSERT_EQ(content.records.size(), 3u);
    EXPECT_EQ(content.records[0].payload, "payload-a");
    EXPECT_EQ(content.records[1].key, "");
    EXPECT_EQ(content.records[2].key, std::string(255, 'k'));
    EXPECT_EQ(content.records[2].payload, "c");
}

TEST(KeyedFile, PaddingAfterTheKeyIsIgnored) {
    std::string bytes = threeRecords();
    // Offset 6 is 4 for the count, plus 1 for the length byte, plus 1 for the key "A". The parser
    // must take only as many key bytes as the length byte says.
    bytes[4 + 1 + 1] = 'Z'; // first byte of padding after key "A"
    auto content = parseKeyedFile(bytes, "x.kdb");
    ASSERT_EQ(content.records.size(), 3u);
    EXPECT_EQ(content.records[0].key, "A");
}

// One damage case. damage edits the bytes in place, and recordsKept is how many records the parser
// must still return before it reports code. name becomes the suffix of the test name.
struct Corruption {
    const char* name;
    std::function<void(std::string&)> damage;
    std::size_t recordsKept;
    int code;
};

class KeyedFileCorruption : public ::testing::TestWithParam<Corruption> {};

TEST_P(KeyedFileCorruption, ReadingStopsAtTheDamageAndKeepsTheRecordsBefore) {
    std::string bytes = threeRecords();
    GetParam().damage(bytes);
    auto content = parseKeyedFile(bytes, "Houses.kdb");
    EXPECT_EQ(content.records.size(), GetParam().recordsKept);
    ASSERT_TRUE(content.damage);
    EXPECT_EQ(content.damage->code, GetParam().code);
    EXPECT_NE(content.damage->message.find("Houses.kdb"), std::string::npos);
    // A case that keeps any record keeps the first one, so that record's payload must come through
    // intact.
    if (!content.records.empty()) {
        EXPECT_EQ(content.records[0].payload, "payload-a");
    }
}

// The count takes 4 bytes, the first head follows, and then come the 9 bytes of "payload-a".
const std::size_t kSecond = 4 + kRecordHeadSize + 9; // offset of the second record

// HugeCount keeps all three real records, then fails for lack of a fourth head. kSecond + 256 is
// the second record's size field, so only the first record survives NegativeSize and HugeSize.
// TruncatedPayload removes the one byte of payload "c", which leaves two records. TruncatedHead
// cuts the second head 100 bytes in.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyedFileCorruption,
    ::testing::Values(
        Corruption{"Empty", [](std::string& b) { b.clear(); }, 0, kShortFile},
        Corruption{"NegativeCount", [](std::string& b) { putI32At(b, 0, -1); }, 0, kBadCount},
        Corruption{"HugeCount", [](std::string& b) { putI32At(b, 0, 0x7FFFFFFF); }, 3, kShortFile},
        Corruption{"NegativeSize", [](std::string& b) { putI32At(b, kSecond + 256, -5); }, 1,
                   kBadSize},
        Corruption{"HugeSize", [](std::string& b) { putI32At(b, kSecond + 256, 0x7FFFFFF0); }, 1,
                   kShortFile},
        Corruption{"TruncatedPayload", [](std::string& b) { b.pop_back(); }, 2, kShortFile},
        Corruption{"TruncatedHead", [](std::string& b) { b.resize(kSecond + 100); }, 1,
                   kShortFile}),
    [](const ::testing::TestParamInfo<Corruption>& c) { return std::string(c.param.name); });

TEST(KeyedFile, WriterRefusesAKeyLongerThanTheField) {
    // A 256-byte key is one byte longer than the 255-byte field.
    auto bytes = buildKeyedFile({{std::string(256, 'x'), ""}});
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().code, kKeyTooLong);
}

TEST(KeyedFile, AMissingFileIsAnErrorNotAnEmptyContent) {
    // A file that cannot be opened gives an error, unlike a damaged file, which yields the records
    // read before the damage.
    auto content = readKeyedFile("/nonexistent/Houses.kdb");
    ASSERT_FALSE(content);
    EXPECT_EQ(content.error().code, kCannotRead);
}

TEST(TextLines, EveryLineEndCountsAndAFinalLineNeedsNone) {
    using L = std::vector<std::string>;
    // CRLF, a lone CR and a lone LF each end one line. joinLines ends every line with CRLF and
    // refuses a line that holds a line end of its own.
    EXPECT_EQ(splitLines("a\r\nb\r\n"), (L{"a", "b"}));
    EXPECT_EQ(splitLines("a\rb\nc"), (L{"a", "b", "c"}));
    EXPECT_EQ(splitLines("a\n\r\nb"),
              (L{"a", "", "b"}));                       // an empty line is kept: lines are numbered
    EXPECT_EQ(splitLines("a\n\rb"), (L{"a", "", "b"})); // LF then a lone CR: two line ends
    EXPECT_EQ(splitLines("\r\n"), (L{""}));
    EXPECT_EQ(splitLines(""), L{});
    EXPECT_EQ(*joinLines({"x", "", "y"}), "x\r\n\r\ny\r\n");
    EXPECT_FALSE(joinLines({"two\nlines"}));
}

} // namespace
} // namespace kalvor::gazetteer
