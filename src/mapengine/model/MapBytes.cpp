// SPDX-License-Identifier: MIT
#include "mapengine/model/MapBytes.h"

#include <algorithm>

namespace kalvor::map::detail {
namespace {
// The smallest amount asked of the stream per refill. A larger request reads exactly what is
// missing instead.
constexpr std::size_t kChunk = 256 * 1024;
}

// start_ records where reading began, so that the destructor can place the stream. streamLeft_ is
// clamped to 0 when the stream already stands at or past its end.
TByteReader::TByteReader(TStream& stream)
    : stream_(stream), start_(stream.Position()),
      streamLeft_(std::max<std::int64_t>(0, stream.Size() - start_)) {}

TByteReader::~TByteReader() {
    // The buffer may hold bytes read ahead. Seeking to start_ plus consumed_ leaves the stream
    // just after the last byte actually taken, so whoever reads the stream next continues from
    // there.
    stream_.Seek(start_ + consumed_);
}

bool TByteReader::fill(std::size_t need) {
    std::size_t have = buf_.size() - pos_;
    if (have >= need) return true;
    // Returns before touching the buffer when the stream cannot supply the missing bytes, so a
    // failed fill leaves the read position unchanged.
    if (static_cast<std::int64_t>(need - have) > streamLeft_) return false;
    // Keep the unread tail, then read a chunk (or more when a large block is wanted).
    buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(pos_));
    pos_ = 0;
    std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(
        streamLeft_, static_cast<std::int64_t>(std::max(kChunk, need - have))));
    std::size_t old = buf_.size();
    buf_.resize(old + want);
    std::int64_t got = stream_.Read(buf_.data() + old, static_cast<std::int64_t>(want));
    if (got < 0) got = 0;
    buf_.resize(old + static_cast<std::size_t>(got));
    // Setting streamLeft_ to 0 makes every later fill that needs more than the buffer fail, rather
    // than ask the stream again.
    streamLeft_ = got < static_cast<std::int64_t>(want)
                      ? 0
                      : streamLeft_ - got; // a short read ends the stream
    return buf_.size() >= need;
}

void TByteReader::Require(std::int64_t n, const char* what) const {
    // Remaining counts both the buffered bytes and the stream bytes not yet read, so a request
    // bigger than the whole rest of the file is refused here.
    if (n < 0 || n > Remaining())
        throw TReadError(std::string(what) + " runs past the end of the file");
}

void TByteReader::Bytes(void* out, std::int64_t n) {
    if (n <= 0) return;
    // Throws before copying or advancing, so a failed read consumes nothing.
    if (!fill(static_cast<std::size_t>(n))) throw TReadError("the file ends inside a record");
    std::memcpy(out, buf_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    consumed_ += n;
}

std::int64_t TByteReader::BytesOrZero(void* out, std::int64_t n) {
    if (n <= 0) return 0;
    std::int64_t have = std::min(n, Remaining());
    // All n bytes are zeroed first, so when fewer remain the tail of `out` is left as zeros.
    std::memset(out, 0, static_cast<std::size_t>(n));
    if (have > 0) Bytes(out, have);
    return have;
}

void TByteReader::Skip(std::int64_t n) {
    Require(n, "a record");
    // Steps of at most one chunk keep a large skip from buffering more than about 256 KiB beyond
    // the unread bytes.
    while (n > 0) {
        std::size_t step =
            static_cast<std::size_t>(std::min<std::int64_t>(n, static_cast<std::int64_t>(kChunk)));
        if (!fill(step)) throw TReadError("the file ends inside a record");
        pos_ += step;
        consumed_ += static_cast<std::int64_t>(step);
        n -= static_cast<std::int64_t>(step);
    }
}

std::optional<std::string_view> TByteReader::SSView(std::size_t n) {
    // Needs the length byte plus the n bytes of the field. The whole field is consumed even when
    // the text is shorter, because the padding belongs to the field.
    if (!fill(n + 1)) throw TReadError("the file ends inside a short string");
    const std::size_t len = buf_[pos_];
    const std::string_view s(reinterpret_cast<const char*>(buf_.data() + pos_ + 1),
                             std::min(len, n));
    pos_ += n + 1;
    consumed_ += static_cast<std::int64_t>(n + 1);
    // The view was already cut to n, but it is discarded. The position stands after the field
    // either way, so the next field still reads from the right place.
    if (len > n) return std::nullopt;
    return s;
}

void TByteWriter::Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    buf_.insert(buf_.end(), p, p + n);
    // Hands the buffer to the stream once 1 MiB has collected. A failed write shows up only
    // through failed_.
    if (buf_.size() >= kBlock) Flush();
}

void TByteWriter::SS(std::string_view text, std::size_t n) {
    std::size_t len = std::min(text.size(), n);
    U8(static_cast<std::uint8_t>(len));
    Bytes(text.data(), len);
    static const std::uint8_t zeros[256] = {};
    // Pads the field so it always takes n + 1 bytes, the same frame that SSView consumes.
    Bytes(zeros, n - len);
}

bool TByteWriter::Flush() {
    if (!buf_.empty()) {
        if (stream_.Write(buf_.data(), static_cast<std::int64_t>(buf_.size())) !=
            static_cast<std::int64_t>(buf_.size()))
            failed_ = true;
        buf_.clear();
    }
    return !failed_;
}

} // namespace kalvor::map::detail
