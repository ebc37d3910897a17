// SPDX-License-Identifier: MIT
// Icon library files, the icon lists with their picture cache, the icon set and the built-in
// library.
#include "TempDir.h"
#include "mapengine/render/DefaultIcons.h"
#include "mapengine/render/IconCanvas.h"
#include "mapengine/render/IconLibraryFile.h"
#include "mapengine/render/OrxIcon.h"
#include "mapengine/render/TransparentImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace kalvor::render {
namespace {

// Colours keep red in the low byte, so kRed reads back as QColor(255, 0, 0) and kBlue as QColor(0,
// 0, 255).
constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;

// A 32 × 32 picture: one colour on aqua, with a mark in the top-left corner.
std::vector<std::uint8_t> picture(std::uint32_t colour, bool eightBits = true) {
    // Corners such as (31, 31) stay aqua, so the transparency checks can sample them; the square
    // from 8 to 23 covers the centre (16, 16).
    TIconCanvas c(32, 32, kIconAqua);
    c.FillRect(8, 8, 23, 23, colour);
    c.Pixel(0, 0, 0x000000);
    // Entries of both depths let the tests cover 8-bit and 24-bit bitmaps.
    return eightBits ? c.Bmp8() : c.Bmp24();
}

TIconLibraryFile sample() {
    TIconLibraryFile lib;
    lib.Signature = "test";
    lib.Name = "Markers";
    // Fields in order: name, transparent colour, transparent flag, image bytes.
    lib.Entries.push_back({"RMARKER", kIconAqua, true, picture(kRed)});
    // The spaced name, the opaque flag and the 24-bit picture test key trimming, opaque drawing
    // and the second depth.
    lib.Entries.push_back({" gps ", 0x00FFFFFF, false, picture(kBlue, false)});
    return lib;
}

// Writes the 4 bytes of v in host byte order at offset at, overwriting a field of a written
// library.
void putInt(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

TEST(IconLibraryFile, RoundTripsAndCutsLongNames) {
    TIconLibraryFile lib = sample();
    // A 40-character library name and a 35-character entry name both come back cut to 30
    // characters.
    lib.Name = std::string(40, 'L');
    lib.Entries[0].Name = std::string(35, 'N');
    auto read = ReadIconLibrary(WriteIconLibrary(lib));
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_TRUE(read->Damage.empty());
    EXPECT_EQ(read->Library.Signature, "test");
    EXPECT_EQ(read->Library.Name, std::string(30, 'L'));
    ASSERT_EQ(read->Library.Entries.size(), 2u);
    EXPECT_EQ(read->Library.Entries[0].Name, std::string(30, 'N'));
    // The stored name keeps its spaces and case; only the icon set's keys are trimmed and
    // upper-cased.
    EXPECT_EQ(read->Library.Entries[1].Name, " gps ");
    EXPECT_EQ(read->Library.Entries[1].TransparentColor, 0x00FFFFFFu);
    EXPECT_FALSE(read->Library.Entries[1].Transparent);
    EXPECT_EQ(read->Library.Entries[0].Image, lib.Entries[0].Image);
}

TEST(IconLibraryFile, DamageKeepsTheIconsBeforeIt) {
    const std::vector<std::uint8_t> good = WriteIconLibrary(sample());
    // The offsets in the rows rely on this layout: a 181-byte header whose last 4 bytes (offset
    // 177) hold the entry count, then per entry a 40-byte header, with the image size at +36,
    // followed by the image.
    const std::size_t second = 181 + 40 + sample().Entries[0].Image.size(); // the 2nd entry
    // readable is whether ReadIconLibrary succeeds at all, kept is how many entries survive, and
    // reported is whether Damage is non-empty; a count larger than the stored entries still keeps
    // both real ones, and a bad second entry keeps only the first.
    struct Row {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool readable;
        std::size_t kept;
        bool reported;
    } rows[] = {
        {"header cut", [](auto& b) { b.resize(180); }, false, 0, false},
        {"flag 0", [](auto& b) { putInt(b, 71, 0); }, true, 0, false},
        {"count -1", [](auto& b) { putInt(b, 177, -1); }, true, 0, true},
        {"count 2^31-1", [](auto& b) { putInt(b, 177, 0x7FFFFFFF); }, true, 2, true},
        {"count 3", [](auto& b) { putInt(b, 177, 3); }, true, 2, true},
        {"size -1", [&](auto& b) { putInt(b, second + 36, -1); }, true, 1, true},
        {"size past the end", [&](auto& b) { putInt(b, second + 36, 1 << 20); }, true, 1, true},
        {"cut in an entry header", [&](auto& b) { b.resize(second + 20); }, true, 1, true},
        {"cut in an image", [](auto& b) { b.pop_back(); }, true, 1, true},
        {"name length 255", [](auto& b) { b[181] = 255; }, true, 2, false},
    };
    // Each row damages a fresh copy of the good bytes, so the rows do not affect one another.
    for (const Row& row : rows) {
        std::vector<std::uint8_t> bytes = good;
        row.damage(bytes);
        auto read = ReadIconLibrary(bytes);
        ASSERT_EQ(read.ok(), row.readable) << row.what;
        // An unreadable file has no library to check.
        if (!read) continue;
        EXPECT_EQ(read->Library.Name, "Markers") << row.what;
        EXPECT_EQ(read->Library.Entries.size(), row.kept) << row.what;
        EXPECT_EQ(!read->Damage.empty(), row.reported) << row.what;
        // Whatever the damage, including a name length byte of 255, no name comes back longer than
        // 30 characters.
        for (const auto& e : read->Library.Entries)
            EXPECT_LE(e.Name.size(), 30u) << row.what;
    }
}

TEST(IconSet, FindsLibrariesAndIconsWithoutRegardToCase) {
    TOrxIcon set;
    EXPECT_TRUE(set.AddLibraryFromBytes(WriteIconLibrary(sample())).empty());
    // Lookups trim spaces and ignore case, so " markers " finds "Markers".
    EXPECT_EQ(set.LibraryIndex(" markers "), 0);
    EXPECT_EQ(set.IconIndex("markers", "rmarker"), 0);
    EXPECT_EQ(set.IconName("MARKERS", 1), "GPS"); // keys are trimmed and upper-cased
    const TIconBitmap red = set.BitmapByName("Markers", "rmarker");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->Image.size(), QSize(32, 32));
    EXPECT_EQ(red->Image.pixelColor(16, 16), QColor(255, 0, 0));
    EXPECT_TRUE(red->Transparent);
    // KeyedImage gives the transparent colour alpha 0 when the flag is set; (31, 31) is aqua
    // background.
    EXPECT_EQ(KeyedImage(*red).pixelColor(31, 31).alpha(), 0);
    // A transparent flag of 0 draws the stored colour opaque.
    const TIconBitmap gps = set.BitmapByName("markers", "GPS");
    ASSERT_TRUE(gps);
    // With the flag off the aqua corner stays opaque.
    EXPECT_EQ(KeyedImage(*gps).pixelColor(31, 31), QColor(0, 255, 255));
    EXPECT_EQ(set.BitmapByName("other", "rmarker"), nullptr);
    EXPECT_EQ(set.BitmapByName("markers", "none"), nullptr);
    EXPECT_EQ(set.IconSize("markers", "rmarker").Width, 32);
    // An unknown icon reports the size of the error bitmap, 32 wide.
    EXPECT_EQ(set.IconSize("markers", "none").Width, 32); // the error bitmap's size
}

TEST(IconList, ThirtySecondIconReplacesTheLeastUsedAndHeldPicturesSurvive) {
    TOrxIconList list("Many");
    for (int i = 0; i < 40; ++i)
        list.Add({std::to_string(i), kIconAqua, true,
                  picture(0x010101u * static_cast<std::uint32_t>(i))});
    std::vector<TIconBitmap> held;
    for (int i = 0; i < 31; ++i)
        held.push_back(list.BitmapByName(std::to_string(i)));
    for (int i = 0; i < 31; ++i)
        if (i != 5) list.BitmapByName(std::to_string(i)); // every one used again but "5"
    // The first 31 fetches fill the cache; "5" is the only one fetched once while the others were
    // fetched twice.
    EXPECT_EQ(list.CachedCount(), 31u);
    const TIconBitmap fresh = list.BitmapByName("35");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Image.pixelColor(16, 16), QColor(35, 35, 35));
    EXPECT_EQ(list.CachedCount(), 31u);
    // A use count of -1 means "5" is no longer cached.
    EXPECT_EQ(list.UseCount("5"), -1);                             // replaced
    // The caller's held picture keeps its pixels after its cache slot is reused.
    EXPECT_EQ(held[5]->Image.pixelColor(16, 16), QColor(5, 5, 5)); // still whole
    // Indexes run 0 to 39, so 40 has no bitmap.
    EXPECT_EQ(list.BitmapByIndex(40), nullptr);
    list.LoadingEnabled = false;
    // With loading off, an icon that is not cached gives null instead of being loaded.
    EXPECT_EQ(list.BitmapByName("39"), nullptr);
}

TEST(BuiltinIcons, DefaultHoldsSixtyTwoIconsOnSeeThroughAqua) {
    auto set = TOrxIcon::Builtin();
    ASSERT_EQ(set->LibraryCount(), 1);
    EXPECT_EQ(set->LibraryName(0), "Default");
    ASSERT_EQ(set->IconCount("default"), 62);
    for (int i = 0; i < 62; ++i) {
        ASSERT_EQ(set->IconName("Default", i), std::to_string(i));
        const TIconFileEntry* e = set->LibraryAt(0)->Entry(i);
        EXPECT_EQ(e->TransparentColor, kIconAqua);
        EXPECT_TRUE(e->Transparent);
        // Byte 28 of a BMP file is the bits-per-pixel field of the info header, so every built-in
        // icon is 8-bit.
        EXPECT_EQ(e->Image[28], 8); // bits per pixel
        const TIconBitmap b = set->BitmapByIndex("Default", i);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Image.size(), QSize(32, 32));
        EXPECT_EQ(b->Image.pixelColor(0, 0), QColor(0, 255, 255)); // the corner is background
    }
}

// Pillow, an independent reader, opens our 8- and 24-bit bitmaps with the same pixels.
TEST(IconCanvas, BitmapsOpenInPillow) {
    // The system's Python, where the Debian package puts Pillow.
    const std::string python =
        std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // The test is skipped, not failed, when Pillow cannot be imported.
    if (std::system((python + " -c 'import PIL' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "python3-pil is not installed";
    test::TempDir dir;
    // A 13-pixel row takes 13 bytes at 8 bits (padded to 16) and 39 bytes at 24 bits (padded to
    // 40).
    TIconCanvas c(13, 7, kIconAqua); // odd sizes: rows are padded to 4 bytes
    c.FillRect(2, 1, 5, 3, kRed);
    // (3, 2) lies in the red rectangle, (12, 6) is the blue pixel and (0, 0) is aqua; the script
    // prints exactly these three.
    c.Pixel(12, 6, kBlue);
    for (const auto& [name, bytes] :
         {std::pair{"eight.bmp", c.Bmp8()}, std::pair{"twentyfour.bmp", c.Bmp24()}}) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        const std::string out = (dir / (std::string(name) + ".txt")).string();
        const std::string script =
            "from PIL import Image; im = Image.open('" + (dir / name).string() +
            "').convert('RGB'); open('" + out +
            "', 'w').write('%s %s %s %s' % (im.size, im.getpixel((3, 2)), im.getpixel((12, 6)), "
            "im.getpixel((0, 0))))";
        ASSERT_EQ(std::system((python + " -c \"" + script + "\"").c_str()), 0) << name;
        // Pillow prints the size and RGB tuples in this form, and both depths must match it.
        EXPECT_EQ(test::readFile(out), "(13, 7) (255, 0, 0) (0, 0, 255) (0, 255, 255)") << name;
    }
}

} // namespace
} // namespace kalvor::render
