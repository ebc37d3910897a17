// SPDX-License-Identifier: MIT
// Compiled help files (kalvor.chm, the articles Info/<name>.chm): the archive opened through
// chmlib, its objects read as the page view reads them, and the links of its pages resolved.
// A link that resolves to a page of the archive names a path inside it: no "..", no "." and
// no empty part, no leading "/", no "\".
//
// chmlib opens paths only: the bytes go to an in-memory file (memfd_create), opened through
// /proc/self/fd, so nothing is written to disk.
#include "FuzzQt.h"
#include "FuzzSupport.h"
#include "online/ChmAddress.h"
#include "online/ChmFile.h"
#include "online/ChmPageSource.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

using namespace kalvor::online;

namespace {

// Objects read per input, and the largest read: damaged archives announce any size up to the
// reader's limit, and decompressing that much per input would make the run crawl.
constexpr std::size_t kObjectsRead = 64;
constexpr std::uint64_t kLargestRead = 1u << 20;
constexpr std::size_t kLinksFollowed = 32;

const std::filesystem::path& memoryFile() {
    static const std::filesystem::path path = [] {
        const int fd = memfd_create("fuzz_chm", 0);
        if (fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        return std::filesystem::path("/proc/self/fd/" + std::to_string(fd));
    }();
    return path;
}

void putBytes(const std::uint8_t* data, std::size_t size) {
    const int fd = std::stoi(memoryFile().filename().string());
    FUZZ_CHECK(ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        FUZZ_CHECK(n > 0);
        done += static_cast<std::size_t>(n);
    }
}

bool endsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<long>(end.size()),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

bool insideArchive(const std::string& page) {
    if (page.empty()) return true; // the archive's root
    if (page.front() == '/' || page.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= page.size()) {
        auto end = page.find('/', start);
        if (end == std::string::npos) end = page.size();
        const std::string_view part(page.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool printableAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 127; });
}

// The values of href="..." and src="..." attributes (quoted with " or '), at most `limit`.
std::vector<std::string_view> links(std::string_view html, std::size_t limit) {
    std::vector<std::string_view> found;
    for (std::string_view name : {"href=", "src="}) {
        for (std::size_t at = html.find(name); at != std::string_view::npos && found.size() < limit;
             at = html.find(name, at + 1)) {
            const std::size_t open = at + name.size();
            if (open >= html.size() || (html[open] != '"' && html[open] != '\'')) continue;
            const std::size_t close = html.find(html[open], open + 1);
            if (close == std::string_view::npos) break;
            found.push_back(html.substr(open + 1, close - open - 1));
        }
    }
    return found;
}

void followLinks(ChmPageSource& source, const std::string& page, std::string_view html) {
    for (std::string_view href : links(html, kLinksFollowed)) {
        const LinkTarget link = classifyLink(source.file().string(), page, href);
        if (link.kind != LinkKind::Page) continue;
        FUZZ_CHECK(insideArchive(link.page));
        const QUrl url = pageUrl(link.page);
        if (printableAscii(link.page)) FUZZ_CHECK(pageOfUrl(url, source.file()) == link.page);
        (void)source.resource(ResourceKind::Picture, url);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kalvor::fuzz::startQt(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (4u << 20)) return 0;
    putBytes(data, size);
    auto opened = ChmFile::open(memoryFile());
    if (!opened) return 0;
    const ChmFile& chm = *opened;
    ChmPageSource source(memoryFile());

    std::size_t read = 0;
    for (const ChmEntry& entry : chm.entries()) {
        if (read == kObjectsRead) break;
        if (entry.size > kLargestRead) {
            // Refused before anything is set aside for it.
            const auto found = chm.resolve(entry.path);
            if (found && found->size > ChmFile::kMaxObjectSize) {
                const auto refused = chm.read(entry.path);
                FUZZ_CHECK(!refused && refused.error().code == kChmTooLarge);
            }
            continue;
        }
        ++read;
        auto bytes = chm.read(entry.path);
        if (!bytes) continue;
        const auto resolved = chm.resolve(entry.path);
        FUZZ_CHECK(resolved && resolved->size == bytes->size());

        if (!endsWithNoCase(entry.path, ".htm") && !endsWithNoCase(entry.path, ".html")) continue;
        const std::string page = resolvePage("", entry.path);
        FUZZ_CHECK(insideArchive(page));
        (void)decodeHtml(*bytes);
        (void)source.resource(ResourceKind::Page, pageUrl(page));
        followLinks(source, page, *bytes);
    }
    return 0;
}
