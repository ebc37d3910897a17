// SPDX-License-Identifier: MIT
#include "gazetteer/KeyedFile.h"

#include "gazetteer/Bytes.h"
#include "gazetteer/GazetteerError.h"

#include <fstream>
#include <limits>

namespace kalvor::gazetteer {
namespace {

Error damaged(std::string_view name, int code, const std::string& what) {
    // Every damage message names the file and then says what is wrong.
    return Error{code, "Файл «" + std::string(name) + "» повреждён: " + what};
}

} // namespace

KeyedFileContent parseKeyedFile(std::string_view bytes, std::string_view name) {
    // Records parsed before any damage are kept in `records`, and parsing stops at the first
    // damage. `announced` lets a caller compare the count in the header with what was actually
    // read.
    KeyedFileContent content;
    if (bytes.size() < 4) {
        content.damage = damaged(name, kShortFile, "нет счётчика записей");
        return content;
    }
    const std::int32_t count = bytes::i32(bytes, 0);
    if (count < 0) {
        content.damage =
            damaged(name, kBadCount, "отрицательное число записей " + std::to_string(count));
        return content;
    }
    content.announced = count;
    std::size_t at = 4;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string where = "запись " + std::to_string(i + 1) + " из " +
                                  std::to_string(count) + " (смещение " + std::to_string(at) + ")";
        // `at` never exceeds bytes.size(): it starts at 4, after the size check, and advances only
        // past lengths already checked. So this subtraction cannot wrap.
        if (bytes.size() - at < kRecordHeadSize) {
            content.damage = damaged(name, kShortFile, where + ": файл обрывается в заголовке");
            return content;
        }
        // Only the first keyLength bytes of the key field form the key. The rest of the field is
        // padding and is not read.
        const auto keyLength = static_cast<unsigned char>(bytes[at]);
        const std::int32_t size = bytes::i32(bytes, at + 1 + kKeyFieldSize);
        if (size < 0) {
            content.damage = damaged(
                name, kBadSize, where + ": отрицательный размер данных " + std::to_string(size));
            return content;
        }
        const std::size_t payloadAt = at + kRecordHeadSize;
        // The payload size is checked against the bytes left before substr takes it. So a size
        // near the int32 limit ends as kShortFile instead of reading past the buffer.
        if (bytes.size() - payloadAt < static_cast<std::size_t>(size)) {
            content.damage =
                damaged(name, kShortFile,
                        where + ": объявлено " + std::to_string(size) + " байт данных, осталось " +
                            std::to_string(bytes.size() - payloadAt));
            return content;
        }
        content.records.push_back(
            {std::string(bytes.substr(at + 1, keyLength)),
             std::string(bytes.substr(payloadAt, static_cast<std::size_t>(size)))});
        at = payloadAt + static_cast<std::size_t>(size);
    }
    return content;
}

Result<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{kCannotRead, "Не удаётся открыть файл «" + path.string() + "»"};
    std::error_code ec;
    // If file_size fails, the buffer is left empty and the check below turns that failure into
    // kCannotRead. A read shorter than the size that was found also fails.
    const auto size = std::filesystem::file_size(path, ec);
    std::string bytes(ec ? 0 : static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (ec || in.gcount() != static_cast<std::streamsize>(bytes.size()))
        return Error{kCannotRead, "Ошибка чтения файла «" + path.string() + "»"};
    return bytes;
}

Status writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Open, write and close failures all show up in the stream state after close, and all give the
    // same kCannotWrite.
    if (!out) return Error{kCannotWrite, "Не удаётся записать файл «" + path.string() + "»"};
    return Ok{};
}

Result<KeyedFileContent> readKeyedFile(const std::filesystem::path& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) return bytes.error();
    // Failing to open or read is the returned error. Damage found while parsing is returned inside
    // the content, with messages naming only the file name.
    return parseKeyedFile(*bytes, path.filename().string());
}

Result<std::string> buildKeyedFile(const std::vector<KeyedRecord>& records) {
    // Writes the layout that parseKeyedFile reads: an int32 count, then per record a length byte,
    // the key padded with zero bytes to kKeyFieldSize, an int32 payload size and the payload.
    // Sizes are limited to the int32 range that the reader accepts.
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (records.size() > kMax) return Error{kCannotWrite, "слишком много записей"};
    std::string out;
    bytes::putI32(out, static_cast<std::int32_t>(records.size()));
    for (const auto& r : records) {
        // The first bad record fails the whole build, and no partial bytes are returned.
        if (r.key.size() > kKeyFieldSize)
            return Error{kKeyTooLong, "ключ длиннее 255 байт: " + std::to_string(r.key.size())};
        if (r.payload.size() > kMax) return Error{kCannotWrite, "слишком длинные данные записи"};
        out.push_back(static_cast<char>(r.key.size()));
        out += r.key;
        out.append(kKeyFieldSize - r.key.size(), '\0');
        bytes::putI32(out, static_cast<std::int32_t>(r.payload.size()));
        out += r.payload;
    }
    return out;
}

Status writeKeyedFile(const std::filesystem::path& path, const std::vector<KeyedRecord>& records) {
    // The whole image is built before the file is opened. A record that fails therefore leaves the
    // existing file untouched.
    auto bytes = buildKeyedFile(records);
    if (!bytes) return bytes.error();
    return writeWholeFile(path, *bytes);
}

} // namespace kalvor::gazetteer
