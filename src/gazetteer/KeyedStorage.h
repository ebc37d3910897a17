// SPDX-License-Identifier: MIT
#pragma once
// The part the three gazetteer storages share: keys in file order, each carrying its parsed
// payload, looked up without regard to letter case (the first matching key wins), and the
// loading of a keyed file with the duplicate rule: a record whose key equals a stored key
// (case ignored) is dropped, whatever its payload, including an empty one.
#include "gazetteer/KeyedFile.h"
#include "platform/Cp1251.h"
#include "platform/Result.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::gazetteer {

// What one load found. Problems are reported, never fatal: the records before the damage
// and every record whose payload parsed in part are kept.
struct LoadReport {
    int stored = 0;              // records kept
    int duplicates = 0;          // records dropped because their key was already stored
    std::vector<Error> problems; // file damage and bad payloads, in file order
};

template <class Payload> class KeyedStorage {
public:
    int count() const { return static_cast<int>(keys_.size()); }
    const std::vector<std::string>& keys() const { return keys_; }
    const Payload& payloadAt(int index) const {
        return payloads_.at(static_cast<std::size_t>(index));
    }

    // Position of the first key equal to `key` without regard to case, or -1.
    int indexOf(std::string_view key) const {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (cp1251::equalsNoCase(keys_[i], key)) return static_cast<int>(i);
        return -1;
    }
    const Payload* find(std::string_view key) const {
        int i = indexOf(key);
        return i < 0 ? nullptr : &payloads_[static_cast<std::size_t>(i)];
    }

    // Frees all keys and payloads.
    void clear() {
        keys_.clear();
        payloads_.clear();
    }

protected:
    // Parses one payload; a returned error is reported with the key and the record is kept.
    using Parse = std::function<Status(std::string_view payload, Payload& into)>;

    // Replaces the content with the file's records. Fails only when the file cannot be read.
    Result<LoadReport> loadFile(const std::filesystem::path& path, const Parse& parse) {
        auto bytes = readWholeFile(path);
        if (!bytes) {
            clear();
            return bytes.error();
        }
        return loadBytes(*bytes, path.filename().string(), parse);
    }

    // The same for the bytes of a file called `name` (which only labels the problems).
    LoadReport loadBytes(std::string_view bytes, std::string_view name, const Parse& parse) {
        clear();
        KeyedFileContent content = parseKeyedFile(bytes, name);
        LoadReport report;
        for (auto& record : content.records) {
            if (indexOf(record.key) >= 0) {
                ++report.duplicates;
                continue;
            }
            Payload payload;
            if (auto parsed = parse(record.payload, payload); !parsed) {
                report.problems.push_back(
                    {parsed.error().code, "Файл «" + std::string(name) + "», запись «" +
                                              cp1251::toUtf8(record.key) +
                                              "»: " + parsed.error().message});
            }
            keys_.push_back(std::move(record.key));
            payloads_.push_back(std::move(payload));
        }
        if (content.damage) report.problems.push_back(*content.damage);
        report.stored = count();
        return report;
    }

    std::vector<Payload>& payloads() { return payloads_; }

private:
    std::vector<std::string> keys_;
    std::vector<Payload> payloads_;
};

} // namespace kalvor::gazetteer
