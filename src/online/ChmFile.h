// SPDX-License-Identifier: MIT
#pragma once
// Read access to a compiled HTML help file (.chm) through chmlib. The object owns the
// library's handle and closes it when destroyed; it is movable, not copyable, and not safe
// to share between threads.
//
// Object paths are the archive's own: "/" first, "/" between parts ("/images/logo.png");
// chmlib matches them without regard to letter case. A path given without the leading "/"
// gets one.
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct chmFile;

namespace kalvor::online {

struct ChmEntry {
    std::string path;       // as stored in the archive's directory
    std::uint64_t size = 0; // bytes of the object
};

enum ChmError {
    kChmCannotOpen = 1, // missing, unreadable or not a compiled help file
    kChmNotFound = 2,   // no object of that path
    kChmTooLarge = 3,   // the object is larger than kMaxObjectSize
    kChmDamaged = 4,    // the object could not be read in full
};

class ChmFile {
public:
    // Objects larger than this are refused before any memory is set aside for them.
    static constexpr std::uint64_t kMaxObjectSize = 32u * 1024u * 1024u;

    static Result<ChmFile> open(const std::filesystem::path& file);

    // The directory entry of an object, or nothing when the archive has no such object.
    std::optional<ChmEntry> resolve(std::string_view path) const;
    // The whole object. Error codes: kChmNotFound, kChmTooLarge, kChmDamaged.
    Result<std::string> read(std::string_view path) const;
    // Every object the archive lists (files, folders, special and meta objects), in its
    // directory order.
    std::vector<ChmEntry> entries() const;

    const std::filesystem::path& path() const { return path_; }

private:
    struct Closer {
        void operator()(chmFile* h) const;
    };
    ChmFile(std::unique_ptr<chmFile, Closer> handle, std::filesystem::path path);
    std::unique_ptr<chmFile, Closer> h_;
    std::filesystem::path path_;
};

} // namespace kalvor::online
