// SPDX-License-Identifier: MIT
#include "online/ChmFile.h"

#include "online/ChmDirectoryCheck.h"

#include <chm_lib.h>
#include <fstream>

namespace kalvor::online {
namespace {

// Prefixes "/" when the path is empty or does not start with one, so "" becomes "/" and
// "images/a.png" becomes "/images/a.png"; a path already starting with "/" is returned unchanged.
std::string archivePath(std::string_view path) {
    std::string p(path);
    if (p.empty() || p.front() != '/') p.insert(p.begin(), '/');
    return p;
}

// Callback for chm_enumerate: `context` is the vector handed in by entries(), and each unit chmlib
// visits is appended with its path and length; it always answers CONTINUE, so the walk never stops
// early.
int collect(chmFile*, chmUnitInfo* ui, void* context) {
    static_cast<std::vector<ChmEntry>*>(context)->push_back({ui->path, ui->length});
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

void ChmFile::Closer::operator()(chmFile* h) const {
    chm_close(h);
}

ChmFile::ChmFile(std::unique_ptr<chmFile, Closer> handle, std::filesystem::path path)
    : h_(std::move(handle)), path_(std::move(path)) {}

// The order matters: the regular-file test (with an error code, so it reports false instead of
// throwing), then the directory check on a stream of its own, and only then chm_open, since chmlib
// may divide by zero or loop for ever on the damage the check looks for.
Result<ChmFile> ChmFile::open(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Error{kChmCannotOpen, "no such file: " + file.string()};
    std::ifstream in(file, std::ios::binary);
    if (auto fault = chmDirectoryFault(in))
        return Error{kChmCannotOpen, "damaged compiled help file " + file.string() + ": " + *fault};
    std::unique_ptr<chmFile, Closer> h(chm_open(file.c_str()));
    if (!h) return Error{kChmCannotOpen, "not a readable compiled help file: " + file.string()};
    return ChmFile(std::move(h), file);
}

std::optional<ChmEntry> ChmFile::resolve(std::string_view path) const {
    const std::string p = archivePath(path);
    // Longer paths are refused here before they are handed to chmlib.
    if (p.size() > CHM_MAX_PATHLEN) return std::nullopt;
    chmUnitInfo ui{};
    if (chm_resolve_object(h_.get(), p.c_str(), &ui) != CHM_RESOLVE_SUCCESS) return std::nullopt;
    return ChmEntry{ui.path, ui.length};
}

Result<std::string> ChmFile::read(std::string_view path) const {
    const std::string p = archivePath(path);
    chmUnitInfo ui{};
    if (p.size() > CHM_MAX_PATHLEN ||
        chm_resolve_object(h_.get(), p.c_str(), &ui) != CHM_RESOLVE_SUCCESS)
        return Error{kChmNotFound, "no object " + p + " in " + path_.string()};
    // Checked before the buffer below is allocated, so a directory entry claiming a huge length
    // costs no memory.
    if (ui.length > kMaxObjectSize)
        return Error{kChmTooLarge,
                     "object " + p + " is too large (" + std::to_string(ui.length) + " bytes)"};
    std::string bytes(static_cast<std::size_t>(ui.length), '\0');
    LONGUINT64 done = 0;
    // chmlib may hand back fewer bytes than asked, so each call continues at offset `done` into
    // the buffer at `done`: for a length of 10000, a first call giving 6000 leads to a second
    // asking 4000 at offset 6000. A result of 0 or less ends the loop with an error instead of
    // retrying without end.
    while (done < ui.length) {
        auto got = chm_retrieve_object(h_.get(), &ui,
                                       reinterpret_cast<unsigned char*>(bytes.data()) + done, done,
                                       static_cast<LONGINT64>(ui.length - done));
        if (got <= 0)
            return Error{kChmDamaged, "object " + p + " is damaged: " + std::to_string(done) +
                                          " of " + std::to_string(ui.length) + " bytes read"};
        done += static_cast<LONGUINT64>(got);
    }
    return bytes;
}

std::vector<ChmEntry> ChmFile::entries() const {
    std::vector<ChmEntry> list;
    // The return value of chm_enumerate is not looked at; the list holds whatever the callback
    // collected.
    chm_enumerate(h_.get(), CHM_ENUMERATE_ALL, &collect, &list);
    return list;
}

} // namespace kalvor::online
