// SPDX-License-Identifier: MIT
// The encoded pictures of map picture objects: the JPEG header, the JPEG decoded at 1/1, 1/2,
// 1/4 and 1/8 of its size, and the Windows bitmap.
#include "FuzzQt.h"
#include "FuzzSupport.h"
#include "mapengine/render/PictureDecoder.h"

using namespace kalvor::render;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kalvor::fuzz::startQt(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (4u << 20)) return 0;
    const std::span<const std::uint8_t> bytes(data, size);
    const QSize full = JpegSize(bytes);
    for (int denominator : {1, 2, 4, 8}) {
        const QImage image = DecodeJpeg(bytes, denominator);
        if (image.isNull()) continue;
        // The decoder scales by 1/denominator, rounding up.
        FUZZ_CHECK(full.isValid());
        FUZZ_CHECK(image.width() == (full.width() + denominator - 1) / denominator);
        FUZZ_CHECK(image.height() == (full.height() + denominator - 1) / denominator);
    }
    (void)DecodeBmp(bytes);
    return 0;
}
