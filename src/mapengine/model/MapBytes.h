// SPDX-License-Identifier: MIT
#pragma once
// Little-endian reading and writing of map file fields over a TStream, buffered so that the
// many small fields of a record cost no stream call each. Internal to the map file code.
#include "mapengine/model/MapTypes.h"
#include "mapengine/model/Stream.h"

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalvor::map::detail {

// Thrown when the file cannot hold what a record announces, so that where the record ends
// cannot be made out; the loader catches it, drops that record and stops.
struct TReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TByteReader {
public:
    explicit TByteReader(TStream& stream);
    // Puts the stream at the first byte not consumed.
    ~TByteReader();
    TByteReader(const TByteReader&) = delete;
    TByteReader& operator=(const TByteReader&) = delete;

    // Bytes left between the read position and the end of the stream.
    std::int64_t Remaining() const {
        return static_cast<std::int64_t>(buf_.size() - pos_) + streamLeft_;
    }
    std::int64_t Consumed() const { return consumed_; }

    // Reads exactly n bytes or throws TReadError (consuming nothing).
    void Bytes(void* out, std::int64_t n);
    // Reads up to n bytes; returns how many. Missing bytes of `out` are zeroed.
    std::int64_t BytesOrZero(void* out, std::int64_t n);
    void Skip(std::int64_t n);
    // Throws TReadError unless n bytes remain (n < 0 counts as impossible).
    void Require(std::int64_t n, const char* what) const;

    std::uint8_t U8() { return Get<std::uint8_t>(); }
    std::int16_t I16() { return Get<std::int16_t>(); }
    std::int32_t I32() { return Get<std::int32_t>(); }
    std::uint32_t U32() { return Get<std::uint32_t>(); }
    float F32() { return Get<float>(); }
    double F64() { return Get<double>(); }
    TMapPoint Point() { return {F32(), F32()}; }
    // A short string SS[n]: n + 1 bytes, always consumed whole, as a view into the read
    // buffer (valid until the next read). Nothing when its length byte is above n: the field
    // is damaged, the bytes around it are not. TReadError when the file ends first.
    std::optional<std::string_view> SSView(std::size_t n);

    template <class T> T Get() {
        T v;
        if (pos_ + sizeof(T) <= buf_.size()) {
            std::memcpy(&v, buf_.data() + pos_, sizeof(T));
            pos_ += sizeof(T);
            consumed_ += static_cast<std::int64_t>(sizeof(T));
        } else {
            Bytes(&v, sizeof(T));
        }
        return v;
    }

private:
    bool fill(std::size_t need); // makes `need` bytes available if the stream has them
    TStream& stream_;
    std::int64_t start_;
    std::int64_t streamLeft_;
    std::vector<std::uint8_t> buf_;
    std::size_t pos_ = 0;
    std::int64_t consumed_ = 0;
};

// Collects bytes in memory and hands them to the stream in large blocks.
class TByteWriter {
public:
    explicit TByteWriter(TStream& stream) : stream_(stream) { buf_.reserve(kBlock); }
    void Bytes(const void* data, std::size_t n);
    template <class T> void Put(T v) { Bytes(&v, sizeof(T)); }
    void U8(std::uint8_t v) { Put(v); }
    void I16(std::int16_t v) { Put(v); }
    void I32(std::int32_t v) { Put(v); }
    void U32(std::uint32_t v) { Put(v); }
    void F32(float v) { Put(v); }
    void F64(double v) { Put(v); }
    void Point(TMapPoint p) { F32(p.X), F32(p.Y); }
    // SS[n]: the length byte, the text (cut at n bytes) and zero padding to n bytes.
    void SS(std::string_view text, std::size_t n);
    // Writes what is collected; false when the stream took fewer bytes.
    bool Flush();
    bool Failed() const { return failed_; }

private:
    static constexpr std::size_t kBlock = 1 << 20;
    TStream& stream_;
    std::vector<std::uint8_t> buf_;
    bool failed_ = false;
};

} // namespace kalvor::map::detail
