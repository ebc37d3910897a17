// SPDX-License-Identifier: MIT
#include "mapengine/render/OrxIconList.h"

#include "mapengine/model/NameDictionary.h"

#include <QImage>

#include <algorithm>

namespace kalvor::render {
// The name is normalised first, then cut to kIconNameMax bytes. Two names that differ only past
// the limit share a key, and IconIndex finds the first of them.
std::string IconKey(std::string_view name) {
    std::string k = map::NormalizeName(name);
    if (k.size() > kIconNameMax) k.resize(kIconNameMax);
    return k;
}

TOrxIconList::TOrxIconList(std::string name) : name_(std::move(name)) {
    if (name_.size() > kIconNameMax) name_.resize(kIconNameMax);
}

// Both lists are cleared first, so a failed read leaves an empty library under the old name and
// returns the error message as the damage text. Entries go through Add so that their names become
// keys.
std::string TOrxIconList::Load(std::span<const std::uint8_t> bytes) {
    cache_.clear();
    entries_.clear();
    auto read = ReadIconLibrary(bytes);
    if (!read) return read.error().message;
    name_ = read->Library.Name;
    for (TIconFileEntry& e : read->Library.Entries)
        Add(std::move(e));
    return read->Damage;
}

// The whole cache is dropped, use counts included. Pictures already handed out survive through
// their shared_ptr.
void TOrxIconList::Add(TIconFileEntry entry) {
    entry.Name = IconKey(entry.Name);
    entries_.push_back(std::move(entry));
    cache_.clear();
}

std::string TOrxIconList::IconName(int i) const {
    const TIconFileEntry* e = Entry(i);
    return e ? e->Name : std::string();
}

const TIconFileEntry* TOrxIconList::Entry(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= entries_.size()) return nullptr;
    return &entries_[static_cast<std::size_t>(i)];
}

int TOrxIconList::IconIndex(std::string_view name) const {
    const std::string k = IconKey(name);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Name == k) return static_cast<int>(i);
    return -1;
}

// Gives -1 when the icon is not cached and 0 right after it is decoded.
int TOrxIconList::UseCount(std::string_view name) const {
    const std::string k = IconKey(name);
    for (const TCached& c : cache_)
        if (c.Name == k) return c.Uses;
    return -1;
}

// A cache hit counts a use and returns even when LoadingEnabled is false; only a miss checks it.
TIconBitmap TOrxIconList::BitmapByName(std::string_view name) {
    const std::string k = IconKey(name);
    for (TCached& c : cache_)
        if (c.Name == k) {
            ++c.Uses;
            return c.Bitmap;
        }
    const int i = IconIndex(k);
    if (i < 0 || !LoadingEnabled) return nullptr;
    return make(i);
}

// Cache entries match by Index. An out-of-range index never matches, and Entry rejects it before
// decoding.
TIconBitmap TOrxIconList::BitmapByIndex(int i) {
    for (TCached& c : cache_)
        if (c.Index == i) {
            ++c.Uses;
            return c.Bitmap;
        }
    if (Entry(i) == nullptr || !LoadingEnabled) return nullptr;
    return make(i);
}

// A picture that fails to decode is not cached, so it is decoded again on each request. The colour
// key keeps its low 24 bits only.
TIconBitmap TOrxIconList::make(int i) {
    const TIconFileEntry& e = entries_[static_cast<std::size_t>(i)];
    QImage image;
    if (!image.loadFromData(e.Image.data(), static_cast<int>(e.Image.size()), "BMP"))
        return nullptr;
    auto bitmap = std::make_shared<TTransparentBitmap>();
    bitmap->Image = image.convertToFormat(QImage::Format_RGB32);
    bitmap->TransparentColor = e.TransparentColor & 0xFFFFFF;
    bitmap->Transparent = e.Transparent;
    TCached entry{i, e.Name, bitmap, 0};
    // New entries start at 0 uses, and min_element returns the first of the least used. With uses
    // 5, 0, 0, …, the entry at position 1 is replaced, so a freshly decoded picture is the likely
    // next to go.
    if (cache_.size() < kCacheSize) {
        cache_.push_back(std::move(entry));
    } else {
        // The first of the least used goes; whoever holds its picture keeps it.
        auto least =
            std::min_element(cache_.begin(), cache_.end(),
                             [](const TCached& a, const TCached& b) { return a.Uses < b.Uses; });
        *least = std::move(entry);
    }
    return bitmap;
}

} // namespace kalvor::render
