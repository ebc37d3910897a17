// SPDX-License-Identifier: MIT
#include "mapengine/render/PictureDecoder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>

namespace kalvor::render {
namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void onJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(err->jump, 1);
}

void onJpegMessage(j_common_ptr, int) {} // warnings of damaged files are not printed

// Errors jump back to the caller's setjmp instead of ending the process.
void routeErrors(jpeg_decompress_struct& info, JpegError& err) {
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    err.mgr.emit_message = onJpegMessage;
}

} // namespace

int JpegScaleDenominator(double s) {
    if (s > 0.5) return 1;
    if (s > 0.25) return 2;
    if (s > 0.125) return 4;
    return 8;
}

namespace {

// Decodes into *out, which lives in the caller's frame so that a jump back from the error
// handler never leaves it half-updated in a register.
bool decodeInto(std::span<const std::uint8_t> data, int denominator, QImage* out) {
    jpeg_decompress_struct info{};
    JpegError err{};
    routeErrors(info, err);
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool known = denominator == 2 || denominator == 4 || denominator == 8;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(known ? denominator : 1);
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.out_color_space = JCS_EXT_BGRX; // the byte order of QImage::Format_RGB32
    jpeg_calc_output_dimensions(&info);
    if (std::uint64_t{info.image_width} * info.image_height > kMaxJpegSourcePixels ||
        std::uint64_t{info.output_width} * info.output_height > kMaxPicturePixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Past this libjpeg fails (it has no backing store) instead of taking more memory.
    info.mem->max_memory_to_use = kMaxJpegWorkingBytes;
    jpeg_start_decompress(&info);
    *out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                  QImage::Format_RGB32);
    if (out->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QSize JpegSize(std::span<const std::uint8_t> data) {
    if (data.empty()) return {};
    jpeg_decompress_struct info{};
    JpegError err{};
    routeErrors(info, err);
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    const bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    const int w = ok ? static_cast<int>(info.image_width) : 0;
    const int h = ok ? static_cast<int>(info.image_height) : 0;
    jpeg_destroy_decompress(&info);
    return ok ? QSize(w, h) : QSize();
}

QImage DecodeJpeg(std::span<const std::uint8_t> data, int denominator) {
    QImage image;
    if (data.empty() || !decodeInto(data, denominator, &image)) return {};
    return image;
}

QImage DecodeBmp(std::span<const std::uint8_t> data) {
    if (data.empty()) return {};
    return QImage::fromData(data.data(), static_cast<int>(data.size()), "BMP");
}

} // namespace kalvor::render
