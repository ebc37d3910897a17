// SPDX-License-Identifier: MIT
// marks.dat: round trip, damaged files with the exact outcome of each, the kept copy of a
// damaged file, and saves that fail half-way.
#include "marks/MarksFile.h"
#include "TempDir.h"
#include "marks/MarksFixture.h"
#include "marks/MarksModel.h"
#include "marks/Thumbnail.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace kalvor::marks {
namespace {

using test::sampleMark;

// Three records that every damage case below cuts into through the second one. The lengths quoted
// in the expected messages (picture 10958, title 5, info 1 27, info 2 16) are those of this second
// record.
std::vector<TMarkRecord> threeMarks() {
    return {sampleMark("Центр", 10), sampleMark("Дом 2", 20), sampleMark("Ёлки-палки", 30)};
}

// The middle record has every text and its picture cleared, which tests zero-length fields. The
// view holds a tiny negative, a value near the float maximum and 0.1, which has no exact binary
// form, so only bit-exact storage compares equal.
TEST(MarksFile, RoundTripKeepsCyrillicEmptyTextsAndEveryFloatBit) {
    auto marks = threeMarks();
    marks[1].Title.clear();
    marks[1].Info1.clear();
    marks[1].Info2.clear();
    marks[1].Picture.clear();
    marks[2].View = {-1.5e-7f, 3.4e38f, 0.1f, 359.99f};
    const std::string bytes = SerializeMarks(marks);
    const TMarksRead read = ParseMarks(bytes);
    // The streamed message is built only when the expectation fails, so the optional is
    // dereferenced only when it holds a text.
    EXPECT_FALSE(read.Damage) << *read.Damage;
    EXPECT_EQ(read.Count, 3);
    EXPECT_EQ(read.Marks, marks);
    // Serializing the parsed records again must give the same bytes, so parsing and serializing
    // are exact inverses for this input.
    EXPECT_EQ(SerializeMarks(read.Marks), bytes);
}

TEST(MarksFile, ThumbnailIsA24BitBitmapOf10958Bytes) {
    const std::string& bmp = sampleMark("a").Picture;
    // 62 × 58 pixels at 3 bytes each make 186-byte rows, padded to 188. That gives 58 × 188 =
    // 10904 pixel bytes, plus the 54 bytes of BMP headers, for 10958.
    ASSERT_EQ(bmp.size(), 10958u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    std::uint16_t bits = 0;
    // Offset 28 is the bits-per-pixel field: 14 bytes of file header plus 14 bytes into the info
    // header.
    std::memcpy(&bits, bmp.data() + 28, 2);
    EXPECT_EQ(bits, 24);
    const QImage back = DecodePicture(bmp);
    ASSERT_EQ(back.size(), QSize(62, 58));
    EXPECT_EQ(back.pixelColor(61, 57), QColor(100, 155, 128)); // sampleMark(…, 100)'s colour
}

TEST(MarksFile, MissingFileIsNoMarksAndNoDamage) {
    test::TempDir dir;
    const auto read = ReadMarksFile(dir / "marks.dat");
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read->Exists);
    EXPECT_TRUE(read->Content.Marks.empty());
    EXPECT_FALSE(read->Content.Damage);
}

// Offsets inside the second record of threeMarks().
struct Layout {
    // record2 is where the second record starts. picture, title, info1 and info2 are where each
    // field's 4-byte length starts, and end2 is one past the second record's last byte.
    std::size_t record2, picture, title, info1, info2, end2;
};
// The file is a 4-byte count followed by records. Each record is 16 bytes of view (four floats),
// then four fields, each led by a 4-byte length, hence 16 + 16 + the field bytes. With the second
// record's 10958-byte picture, title = picture + 4 + 10958.
Layout layoutOf(const std::vector<TMarkRecord>& m) {
    auto size = [](const TMarkRecord& r) {
        return 16 + 16 + r.Picture.size() + r.Title.size() + r.Info1.size() + r.Info2.size();
    };
    Layout l;
    l.record2 = 4 + size(m[0]);
    l.picture = l.record2 + 16;
    l.title = l.picture + 4 + m[1].Picture.size();
    l.info1 = l.title + 4 + m[1].Title.size();
    l.info2 = l.info1 + 4 + m[1].Info1.size();
    l.end2 = l.info2 + 4 + m[1].Info2.size();
    return l;
}

// Overwrites four bytes at `at` with v's in-memory bytes, planting a bad count or length without
// changing the file's size.
void poke32(std::string& b, std::size_t at, std::int32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

struct DamageCase {
    const char* what;
    std::function<void(std::string& bytes, const Layout& l)> damage;
    std::int32_t count;    // the count read
    std::size_t marks;     // records kept
    // A null pointer means the read must report no damage at all.
    const char* mentioned; // in the damage text
    // When set, the middle record must survive with picture bytes that no longer decode.
    bool brokenSecondPicture = false;
};

// Parameterized over DamageCase rows; each row damages a fresh copy of threeMarks()'s bytes.
class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, KeepsTheRecordsBeforeTheDamage) {
    const DamageCase& c = GetParam();
    const auto marks = threeMarks();
    std::string bytes = SerializeMarks(marks);
    c.damage(bytes, layoutOf(marks));
    const TMarksRead read = ParseMarks(bytes);
    EXPECT_EQ(read.Count, c.count) << c.what;
    ASSERT_EQ(read.Marks.size(), c.marks) << c.what;
    // The kept records must be the leading ones in file order, compared by title.
    for (std::size_t i = 0; i < c.marks; ++i)
        EXPECT_EQ(read.Marks[i].Title, marks[i].Title) << c.what;
    if (c.mentioned) {
        ASSERT_TRUE(read.Damage) << c.what;
        EXPECT_NE(read.Damage->find(c.mentioned), std::string::npos) << *read.Damage;
    } else {
        EXPECT_FALSE(read.Damage) << c.what;
    }
    // Damage inside the picture bytes is not structural: the record and its bytes are kept, no
    // damage is reported, and only decoding fails.
    if (c.brokenSecondPicture) {
        EXPECT_TRUE(DecodePicture(read.Marks[1].Picture).isNull());
    }
}

// Cuts the file `extra` bytes after a field's offset (before it when negative).
auto cutAt(std::size_t Layout::*field, int extra) {
    // The offset goes through long so that a negative extra subtracts. For example,
    // cutAt(&Layout::record2, 7) keeps 7 of the 16 view bytes of record 2, and
    // cutAt(&Layout::end2, -1) drops only its last byte.
    return [field, extra](std::string& b, const Layout& l) {
        b.resize(static_cast<std::size_t>(static_cast<long>(l.*field) + extra));
    };
}

// A count of 2^31-1 keeps the three real records and reports the end inside mark 4's view. A count
// of 2 followed by a third record's bytes keeps two records and is not damage. A length field cut
// part-way (picture + 3, title + 1, info2 + 2) is named as the length itself. A length whose bytes
// run past the end is named by its value: title + 4 + 2, for example, leaves 2 of the 5 title
// bytes.
INSTANTIATE_TEST_SUITE_P(
    MarksFile, DamagedFile,
    ::testing::Values(
        DamageCase{"empty file", [](std::string& b, const Layout&) { b.clear(); }, 0, 0,
                   "too short for the count"},
        DamageCase{"count cut", [](std::string& b, const Layout&) { b.resize(2); }, 0, 0,
                   "too short for the count"},
        DamageCase{"count -1", [](std::string& b, const Layout&) { poke32(b, 0, -1); }, -1, 0,
                   "negative (-1)"},
        DamageCase{"count 2^31-1", [](std::string& b, const Layout&) { poke32(b, 0, 2147483647); },
                   2147483647, 3, "mark 4 of 2147483647: the file ends inside the view"},
        DamageCase{"count 2, bytes of a third follow",
                   [](std::string& b, const Layout&) { poke32(b, 0, 2); }, 2, 2, nullptr},
        DamageCase{"cut in the view", cutAt(&Layout::record2, 7), 3, 1,
                   "mark 2 of 3: the file ends inside the view"},
        DamageCase{"cut in the picture length", cutAt(&Layout::picture, 3), 3, 1,
                   "inside the picture length"},
        DamageCase{"cut in the picture", cutAt(&Layout::picture, 4 + 100), 3, 1,
                   "picture length 10958 reaches past the end"},
        DamageCase{"cut in the title length", cutAt(&Layout::title, 1), 3, 1,
                   "inside the title length"},
        DamageCase{"cut in the title", cutAt(&Layout::title, 4 + 2), 3, 1,
                   "title length 5 reaches past the end"},
        DamageCase{"cut in info 1", cutAt(&Layout::info1, 6), 3, 1,
                   "info 1 length 27 reaches past the end"},
        DamageCase{"cut in the info 2 length", cutAt(&Layout::info2, 2), 3, 1,
                   "inside the info 2 length"},
        DamageCase{"cut in info 2", cutAt(&Layout::end2, -1), 3, 1,
                   "info 2 length 16 reaches past the end"},
        DamageCase{"picture length -1",
                   [](std::string& b, const Layout& l) { poke32(b, l.picture, -1); }, 3, 1,
                   "mark 2 of 3: the picture length -1 is negative"},
        DamageCase{"title length -1",
                   [](std::string& b, const Layout& l) { poke32(b, l.title, -1); }, 3, 1,
                   "the title length -1 is negative"},
        DamageCase{"info 2 length 2^31-1",
                   [](std::string& b, const Layout& l) { poke32(b, l.info2, 2147483647); }, 3, 1,
                   "info 2 length 2147483647 reaches past the end"},
        DamageCase{
            "broken bitmap in the middle record",
            [](std::string& b, const Layout& l) { std::memset(b.data() + l.picture + 4, 'x', 60); },
            3, 3, nullptr, true}));

TEST(MarksFile, SaveAfterADamagedLoadKeepsTheDamagedBytesOnceAndNeverOverAnEarlierCopy) {
    test::TempDir dir;
    const auto file = dir / "marks.dat";
    std::string damaged = SerializeMarks(threeMarks());
    // Cutting 2 bytes into the second record's title length leaves one whole mark, so the load
    // keeps one and reports a problem.
    damaged.resize(layoutOf(threeMarks()).title + 2);
    dir.write("marks.dat", damaged);
    dir.write("marks.dat.damaged", "an earlier copy");

    TMarksModel model;
    const auto loaded = model.LoadOnce(file);
    ASSERT_TRUE(loaded.Problem);
    EXPECT_EQ(model.Count(), 1);
    model.Add(sampleMark("Новая"));
    const auto first = model.Save(file);
    ASSERT_TRUE(first.Saved.ok()) << first.Saved.error().message;
    ASSERT_TRUE(first.KeptCopy);
    // Since marks.dat.damaged already holds an earlier copy, the damaged bytes go to the next free
    // name instead of over it.
    EXPECT_EQ(*first.KeptCopy, dir / "marks.dat.damaged-2");
    EXPECT_EQ(test::readFile(*first.KeptCopy), damaged);
    EXPECT_EQ(test::readFile(dir / "marks.dat.damaged"), "an earlier copy");
    // The damaged bytes were kept by the first save, so the second save keeps nothing, and the
    // file now holds the one loaded mark plus the new one.
    const auto again = model.Save(file);
    EXPECT_TRUE(again.Saved.ok());
    EXPECT_FALSE(again.KeptCopy);
    const auto read = ReadMarksFile(file);
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read->Content.Damage);
    EXPECT_EQ(read->Content.Marks.size(), 2u);
}

TEST(MarksFile, WholeFileIsNotCopiedAside) {
    test::TempDir dir;
    dir.write("marks.dat", SerializeMarks(threeMarks()));
    TMarksModel model;
    EXPECT_FALSE(model.LoadOnce(dir / "marks.dat").Problem);
    model.Add(sampleMark("d"));
    const auto saved = model.Save(dir / "marks.dat");
    EXPECT_TRUE(saved.Saved.ok());
    EXPECT_FALSE(saved.KeptCopy);
    EXPECT_FALSE(std::filesystem::exists(dir / "marks.dat.damaged"));
}

// Runs `body` in a child process whose files may not grow past `limit` bytes (as on a full
// disk); returns the child's exit code.
int withFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
    // Only the child sets the limit, so the test process itself keeps writing normally.
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // writes past the limit fail instead of killing
        const rlimit r{limit, limit};
        // Soft and hard limits are both set, so the child cannot raise the limit again.
        setrlimit(RLIMIT_FSIZE, &r);
        // _exit leaves without running the inherited test framework's exit-time work and passes
        // body's result as the exit code.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal reports -1, which no body returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MarksFile, SaveThatFailsHalfWayLeavesTheOldFileAndSaysSo) {
    test::TempDir dir;
    const auto file = dir / "marks.dat";
    const std::string old = SerializeMarks(std::vector{sampleMark("old")});
    dir.write("marks.dat", old);
    // The limit leaves room for the old file's size plus 100 bytes, while three marks with
    // 10958-byte pictures need far more, so the write must fail part-way. The child returns 0 only
    // if the save failed with a "cannot write" message.
    const int code = withFileSizeLimit(old.size() + 100, [&] {
        const Status s = WriteMarksFile(file, threeMarks());
        return !s.ok() && s.error().message.find("cannot write") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "the save did not report its failure";
    EXPECT_EQ(test::readFile(file), old);
    // marks.dat must be the only entry, so no partial or temporary file may remain beside it.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename(), "marks.dat") << "left behind";
}

TEST(MarksFile, AMarksFileThatCannotBeReadIsMovedAsideBeforeTheSave) {
    test::TempDir dir;
    const auto file = dir / "marks.dat";
    // A directory at the file's path makes the load fail. The save moves it aside, reports it as
    // KeptCopy, and writes a one-mark file in its place.
    std::filesystem::create_directory(file); // exists, yet no file can be read from it
    TMarksModel model;
    EXPECT_TRUE(model.LoadOnce(file).Problem);
    model.Add(sampleMark("a"));
    const auto saved = model.Save(file);
    ASSERT_TRUE(saved.Saved.ok()) << saved.Saved.error().message;
    ASSERT_TRUE(saved.KeptCopy);
    EXPECT_TRUE(std::filesystem::is_directory(*saved.KeptCopy));
    EXPECT_EQ(ReadMarksFile(file)->Content.Marks.size(), 1u);
}

TEST(MarksFile, SaveIntoAMissingFolderFails) {
    test::TempDir dir;
    // The missing parent folder is not created, so the write reports failure.
    const Status s = WriteMarksFile(dir / "no-such-folder" / "marks.dat", threeMarks());
    EXPECT_FALSE(s.ok());
}

} // namespace
} // namespace kalvor::marks
