// SPDX-License-Identifier: MIT
#include "mapengine/model/Stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace kalvor::map {

// Reads at most what remains past the position; at or past the end it returns 0.
std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
    if (count <= 0 || pos_ >= Size()) return 0;
    std::int64_t n = std::min(count, Size() - pos_);
    std::memcpy(buffer, bytes_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    // A write beyond the end grows the buffer, and after a Seek past the end, resize fills the
    // gap.
    if (pos_ + count > Size()) bytes_.resize(static_cast<std::size_t>(pos_ + count));
    std::memcpy(bytes_.data() + pos_, buffer, static_cast<std::size_t>(count));
    pos_ += count;
    return count;
}

// Any non-negative position is accepted, including one past the end, where Read then returns 0.
bool TMemoryStream::Seek(std::int64_t position) {
    if (position < 0) return false;
    pos_ = position;
    return true;
}

Result<TFileStream> TFileStream::Open(const std::filesystem::path& path, TOpenMode mode) {
    std::FILE* f = std::fopen(path.c_str(), mode == TOpenMode::Read ? "rb" : "wb");
    if (!f) {
        // If fopen left errno at 0, EIO is reported so the message always has a cause.
        const int code = errno ? errno : EIO;
        return Error{code, "cannot open " + path.string() + ": " + std::strerror(code)};
    }
    return TFileStream(f);
}

TFileStream::TFileStream(TFileStream&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)) {}

// The file held before is closed first, and the source is left empty so its destructor closes
// nothing.
TFileStream& TFileStream::operator=(TFileStream&& other) noexcept {
    if (this != &other) {
        if (file_) std::fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
}

TFileStream::~TFileStream() {
    if (file_) std::fclose(file_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
    if (!file_ || count <= 0) return 0;
    // fread may return fewer bytes than asked, at the end of the file or on an error.
    return static_cast<std::int64_t>(std::fread(buffer, 1, static_cast<std::size_t>(count), file_));
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
    if (!file_ || count <= 0) return 0;
    return static_cast<std::int64_t>(
        std::fwrite(buffer, 1, static_cast<std::size_t>(count), file_));
}

std::int64_t TFileStream::Position() const {
    return file_ ? static_cast<std::int64_t>(std::ftell(file_)) : 0;
}

bool TFileStream::Seek(std::int64_t position) {
    return file_ && position >= 0 && std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0;
}

// Finds the size by seeking to the end and back to the saved position.
std::int64_t TFileStream::Size() const {
    if (!file_) return 0;
    long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    long size = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return size;
}

// False when there is no file or the buffered bytes cannot be handed on.
bool TFileStream::Flush() {
    return file_ && std::fflush(file_) == 0;
}

} // namespace kalvor::map
