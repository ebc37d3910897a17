// SPDX-License-Identifier: MIT
#pragma once
// Byte streams the map reader and writer work on: an abstract stream, one in memory and one
// over a file. Positions and sizes are in bytes from the start.
#include "platform/Result.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace kalvor::map {

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to `count` bytes; returns how many were read (fewer at the end, 0 on error).
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    // Writes `count` bytes; returns how many were written.
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Position() const = 0;
    virtual bool Seek(std::int64_t position) = 0; // from the start; false when impossible
    virtual std::int64_t Size() const = 0;
};

// A stream over a growable block of memory.
class TMemoryStream final : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Position() const override { return pos_; }
    bool Seek(std::int64_t position) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t pos_ = 0;
};

enum class TOpenMode { Read, Create };

// A stream over a file, closed when the object goes.
class TFileStream : public TStream {
public:
    // Opens `path` for reading (shared) or creates/truncates it for writing. Fails with a
    // message naming the file when it cannot be opened.
    static Result<TFileStream> Open(const std::filesystem::path& path, TOpenMode mode);

    TFileStream(TFileStream&& other) noexcept;
    TFileStream& operator=(TFileStream&& other) noexcept;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    ~TFileStream() override;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Position() const override;
    bool Seek(std::int64_t position) override;
    std::int64_t Size() const override;
    // Writes buffered bytes to the file; false on a write error.
    bool Flush();

protected:
    explicit TFileStream(std::FILE* file) : file_(file) {}

private:
    std::FILE* file_ = nullptr;
};

} // namespace kalvor::map
