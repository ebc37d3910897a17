// SPDX-License-Identifier: MIT
// Icon libraries (.kimg: Data/Markers.kimg, Banners.kimg) through ReadIconLibrary and the
// icon list the map draws from: the entries read are whole, written back they read back the
// same without damage, and every picture either decodes or is refused.
#include "FuzzQt.h"
#include "FuzzSupport.h"
#include "mapengine/render/IconLibraryFile.h"
#include "mapengine/render/OrxIconList.h"

using namespace kalvor::render;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kalvor::fuzz::startQt(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    const std::span bytes(data, size);
    auto read = ReadIconLibrary(bytes);
    if (!read) {
        FUZZ_CHECK(size < kIconFileHeaderSize);
        return 0;
    }
    const TIconLibraryFile& lib = read->Library;
    FUZZ_CHECK(lib.Name.size() <= kIconNameMax);
    std::size_t stored = 0;
    for (const auto& e : lib.Entries) {
        FUZZ_CHECK(e.Name.size() <= kIconNameMax);
        stored += kIconEntryHeaderSize + e.Image.size();
    }
    FUZZ_CHECK(stored <= size);

    const auto written = WriteIconLibrary(lib);
    auto again = ReadIconLibrary(written);
    FUZZ_CHECK(again && again->Damage.empty());
    FUZZ_CHECK(again->Library.Entries.size() == lib.Entries.size());
    FUZZ_CHECK(WriteIconLibrary(again->Library) == written);

    TOrxIconList list;
    (void)list.Load(bytes);
    for (int i = 0; i < list.Count() && i < 64; ++i) {
        const TIconBitmap bitmap = list.BitmapByIndex(i);
        if (bitmap) FUZZ_CHECK(!bitmap->Image.isNull());
    }
    return 0;
}
