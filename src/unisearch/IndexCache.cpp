// SPDX-License-Identifier: MIT
#include "unisearch/IndexCache.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace kalvor::unisearch {
namespace {

// A fixed four-byte mark at the start of every cache file; decodeCache rejects files that lack it.
constexpr char kMagic[4] = {'K', 'U', 'S', 'I'};
// A different number makes a cache stale rather than damaged.
constexpr std::uint32_t kFormatVersion = 1;
// One stored document: an 8-byte id, a kind byte and a field byte, then five 4-byte text numbers,
// 30 bytes in all.
constexpr std::size_t kDocumentBytes = 8 + 1 + 1 + 5 * 4;

// 32-bit FNV-1a over the given bytes. The file's last four bytes hold this sum of everything
// before them.
std::uint32_t fnv1a(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Little-endian: 0x01020304 is written as the bytes 04 03 02 01.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A signed id is written through its unsigned bit pattern, so -1 becomes eight 0xFF bytes and
// i64() turns them back into -1.
void putI64(std::string& out, std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Reads little-endian values from the file's bytes; any read past the end sets `failed`.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
    bool failed = false;

    bool has(std::size_t n) {
        // failed is sticky. After one short read, every later read yields 0 or an empty view, so
        // callers can test it once after a run of reads.
        if (failed || bytes.size() - at < n) failed = true;
        return !failed;
    }
    std::uint64_t unsignedOf(std::size_t n) {
        if (!has(n)) return 0;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += n;
        return v;
    }
    std::uint32_t u32() { return static_cast<std::uint32_t>(unsignedOf(4)); }
    std::uint8_t u8() { return static_cast<std::uint8_t>(unsignedOf(1)); }
    std::int64_t i64() { return static_cast<std::int64_t>(unsignedOf(8)); }
    std::string_view take(std::size_t n) {
        if (!has(n)) return {};
        auto s = bytes.substr(at, n);
        at += n;
        return s;
    }
    // A count of records of `size` bytes each that the rest of the file can hold.
    std::uint32_t count(std::size_t size) {
        const std::uint32_t n = u32();
        // Rejects counts the remaining bytes cannot hold, before anything is sized from them. For
        // example, 1,000,000 documents of 30 bytes with 300 bytes left fail here.
        if (!failed && n > (bytes.size() - at) / size) failed = true;
        return failed ? 0 : n;
    }
};

Error damaged(const std::filesystem::path& file, const char* what) {
    return {kCacheDamaged, "Кэш поиска " + file.string() + " повреждён: " + what};
}

} // namespace

std::string cacheKey(std::string_view editionVersion,
                     const std::vector<std::filesystem::path>& dataFiles) {
    std::string key(editionVersion);
    for (const auto& f : dataFiles) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(f, ec);
        // A missing or unreadable file contributes -1 for both size and time, so a file appearing
        // or vanishing changes the key.
        const long long sizeValue = ec ? -1 : static_cast<long long>(size);
        const auto time = std::filesystem::last_write_time(f, ec);
        const long long timeValue =
            ec ? -1 : static_cast<long long>(time.time_since_epoch().count());
        // Only the file name enters the key, with its size and write time; a change in either
        // gives a different key.
        key += "|" + f.filename().string() + ":" + std::to_string(sizeValue) + ":" +
               std::to_string(timeValue);
    }
    return key;
}

Status saveCache(const std::filesystem::path& file, const std::string& key,
                 const DocumentSet& documents) {
    // Layout: magic, version, key length and key, count of text ends and the ends, pool length and
    // bytes, document count and documents, then the checksum.
    std::string out(kMagic, sizeof kMagic);
    putU32(out, kFormatVersion);
    putU32(out, static_cast<std::uint32_t>(key.size()));
    out += key;
    const auto& ends = documents.strings.rawEnds();
    putU32(out, static_cast<std::uint32_t>(ends.size()));
    for (auto e : ends)
        putU32(out, e);
    putU32(out, static_cast<std::uint32_t>(documents.strings.rawBytes().size()));
    out += documents.strings.rawBytes();
    putU32(out, static_cast<std::uint32_t>(documents.documents.size()));
    for (const auto& d : documents.documents) {
        putI64(out, d.id);
        out.push_back(static_cast<char>(d.kind));
        out.push_back(static_cast<char>(d.field));
        for (auto v : {d.a, d.b, d.c, d.words, d.digits})
            putU32(out, v);
    }
    // The checksum covers every byte written before it, the magic included.
    putU32(out, fnv1a(out));

    auto temporary = file;
    // Writing to a side file and renaming it over the cache means an interrupted write never
    // leaves a partial file under the real name.
    temporary += ".new";
    {
        std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        // Tested after the write; a stream that failed to open also fails here.
        if (!f) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return Error{kCacheNotWritten, "Кэш поиска не записан: " + temporary.string()};
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return Error{kCacheNotWritten, "Кэш поиска не записан: " + file.string()};
    }
    return Ok{};
}

Result<DocumentSet> loadCache(const std::filesystem::path& file, const std::string& key) {
    std::string bytes;
    {
        std::ifstream f(file, std::ios::binary);
        // A file that cannot be opened is reported as missing, with its own code, not as damaged.
        if (!f) return Error{kCacheMissing, "Нет кэша поиска " + file.string()};
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    return decodeCache(bytes, key, file);
}

Result<DocumentSet> decodeCache(std::string_view bytes, const std::string& key,
                                const std::filesystem::path& file) {
    Reader r{bytes};
    if (r.take(4) != std::string_view(kMagic, 4)) return damaged(file, "не файл кэша");
    const auto version = r.u32();
    if (r.failed) return damaged(file, "файл обрезан");
    if (version != kFormatVersion)
        return Error{kCacheStale, "Кэш поиска другой версии: " + file.string()};
    const auto keyLength = r.count(1);
    // A key mismatch means stale; a read past the end at this point means damage, and r.failed
    // tells the two apart.
    if (r.take(keyLength) != key) {
        if (r.failed) return damaged(file, "файл обрезан");
        return Error{kCacheStale, "Кэш поиска составлен для других данных: " + file.string()};
    }
    // The checksum is tested only after the key, so a cache built for other data is reported stale
    // even when it is also damaged.
    if (bytes.size() < 4 ||
        fnv1a(bytes.substr(0, bytes.size() - 4)) != Reader{bytes.substr(bytes.size() - 4)}.u32())
        return damaged(file, "контрольная сумма не сходится");

    // r.count(4) bounds the number of ends before the vector is sized.
    std::vector<std::uint32_t> ends(r.count(4));
    for (auto& e : ends)
        e = r.u32();
    const auto poolBytes = r.count(1);
    std::string pool(r.take(poolBytes));
    DocumentSet set;
    // fromRaw checks that the ends start at 0, never fall and finish at the pool's length.
    if (r.failed || !StringPool::fromRaw(std::move(pool), std::move(ends), set.strings))
        return damaged(file, "таблица текстов");
    const auto count = r.count(kDocumentBytes);
    set.documents.resize(count);
    const std::uint32_t texts = set.strings.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        Document& d = set.documents[i];
        d.id = r.i64();
        const auto kind = r.u8();
        const auto field = r.u8();
        // Kinds outside the six groups and fields past Site are rejected before the casts.
        if (kind >= kKindCount || field > static_cast<int>(Field::Site))
            return damaged(file, "вид документа");
        d.kind = static_cast<Kind>(kind);
        d.field = static_cast<Field>(field);
        for (auto* v : {&d.a, &d.b, &d.c, &d.words, &d.digits}) {
            *v = r.u32();
            // Every text number must name a text of this pool, so no document refers past the
            // loaded pool.
            if (*v >= texts) return damaged(file, "ссылка на текст");
        }
        // Kinds must not decrease, which keeps the by-kind order the builder produced. Order
        // within a kind is not checked.
        if (i > 0 && d.kind < set.documents[i - 1].kind) return damaged(file, "порядок документов");
    }
    // The checksum must follow the last document exactly; extra or missing bytes count as damage.
    if (r.failed || r.at + 4 != bytes.size()) return damaged(file, "длина файла");
    return set;
}

} // namespace kalvor::unisearch
