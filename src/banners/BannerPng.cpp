// SPDX-License-Identifier: MIT
#include "banners/BannerPng.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace kalvor::banners {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kStartMarker("\x89PNG", 4);
constexpr std::string_view kEndMarker("END\xae\x42\x60\x82", 7);

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    if (length > src->size - src->at) png_error(png, "unexpected end of banner data");
    std::memcpy(out, src->data + src->at, length);
    src->at += length;
}

void silentWarning(png_structp, png_const_charp) {}

// Errors end the decoding through the jump buffer without printing anything.
[[noreturn]] void silentError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// libpng allocates a chunk's announced length before it reads the chunk, without a limit for
// several ancillary chunks: a stream whose chunks announce more bytes than follow them is
// refused here, before libpng sees it, so that a few bytes cannot ask for gigabytes. That
// holds for a last chunk too whose header (length and type, 8 bytes) is all that follows.
bool chunksFit(std::string_view png) {
    std::size_t at = kSignature.size();
    while (png.size() - at >= 8) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(png[at + i]); };
        const std::uint32_t length =
            (std::uint32_t{byte(0)} << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
        if (std::uint64_t{length} + 12 > png.size() - at) return false;
        if (png.substr(at + 4, 4) == "IEND") break;
        at += 12 + std::size_t{length};
    }
    return true;
}

Error badBanner(const char* detail) {
    return Error{kBadBanner, std::string(kBadBannerMessage) + " (" + detail + ")"};
}

// Decodes within one function frame, as libpng's longjmp error handling requires; locals
// that live across setjmp are not changed after it.
bool decode(Source& src, BannerImage& image, const char*& error) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "damaged picture";
        return false;
    }
    png_set_read_fn(png, &src, readFromMemory);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || static_cast<std::uint64_t>(w) * h > kMaxBannerPixels)
        png_error(png, "picture too large");
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = image.rgba.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

Result<std::string_view> cutOutBannerPng(std::string_view blob) {
    const auto start = blob.find(kStartMarker);
    if (start == std::string_view::npos) return badBanner("no PNG signature");
    // The end marker is looked for after the start: bytes before the picture may hold it.
    const auto end = blob.find(kEndMarker, start + kStartMarker.size());
    if (end == std::string_view::npos) return badBanner("no end of the picture");
    return blob.substr(start, end + kEndMarker.size() - start);
}

Result<BannerImage> extractBannerPng(std::string_view blob) {
    auto cut = cutOutBannerPng(blob);
    if (!cut) return cut.error();
    const std::string_view png = *cut;
    if (png.substr(0, kSignature.size()) != kSignature) return badBanner("no PNG signature");
    if (!chunksFit(png)) return badBanner("a chunk runs past the end");
    Source src{reinterpret_cast<const std::uint8_t*>(png.data()), png.size()};
    BannerImage image;
    const char* error = nullptr;
    if (!decode(src, image, error)) return badBanner(error);
    return image;
}

std::optional<BannerSize> bannerPngSize(std::string_view blob) {
    auto at = blob.find(kSignature);
    if (at == std::string_view::npos) return std::nullopt;
    // Signature, then the IHDR chunk: length (4), type (4), width (4), height (4), big-endian.
    std::string_view png = blob.substr(at);
    if (png.size() < 24 || png.substr(12, 4) != "IHDR") return std::nullopt;
    auto be32 = [&](std::size_t pos) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<std::uint8_t>(png[pos + i]);
        return v;
    };
    BannerSize size{be32(16), be32(20)};
    if (size.width == 0 || size.height == 0 ||
        static_cast<std::uint64_t>(size.width) * size.height > kMaxBannerPixels)
        return std::nullopt;
    return size;
}

} // namespace kalvor::banners
