// SPDX-License-Identifier: MIT
// The marks file marks.dat: the records read from any bytes are whole, written back they read
// back as the same records with no damage, and every thumbnail either decodes or is left out.
#include "FuzzQt.h"
#include "FuzzSupport.h"
#include "marks/MarksFile.h"
#include "marks/Thumbnail.h"

using namespace kalvor::marks;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kalvor::fuzz::startQt(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TMarksRead read = ParseMarks({reinterpret_cast<const char*>(data), size});
    if (read.Damage) FUZZ_CHECK(!read.Damage->empty());

    // Compared as bytes: a NaN read from the file is kept as it was and never equals itself.
    const std::string written = SerializeMarks(read.Marks);
    const TMarksRead again = ParseMarks(written);
    FUZZ_CHECK(!again.Damage);
    FUZZ_CHECK(again.Marks.size() == read.Marks.size());
    FUZZ_CHECK(SerializeMarks(again.Marks) == written);

    for (const TMarkRecord& mark : read.Marks) (void)DecodePicture(mark.Picture);
    return 0;
}
