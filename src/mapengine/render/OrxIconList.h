// SPDX-License-Identifier: MIT
#pragma once
// TOrxIconList: one named icon library in memory. Icons stay as their stored bytes; a
// picture is decoded when asked for and kept in a cache of at most 31 decoded pictures,
// replaced by smallest use count. A picture handed out is shared: replacing its cache entry
// never frees it while the caller holds it.
//
// Keys are the icon names trimmed and upper-cased (CP1251, at most 30 bytes); lookups
// upper-case the name they are given. Single-threaded.
#include "mapengine/render/IconLibraryFile.h"
#include "mapengine/render/RenderTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::render {

using TIconBitmap = std::shared_ptr<const TTransparentBitmap>;

// The key of an icon name: trimmed, upper-cased (CP1251), at most 30 bytes.
std::string IconKey(std::string_view name);

class TOrxIconList {
public:
    static constexpr std::size_t kCacheSize = 31;

    explicit TOrxIconList(std::string name = {});

    // Replaces the icons with the library read from a file's bytes (name included); returns
    // the damage found (UTF-8, empty when none). A file shorter than its header gives an
    // empty library and the message.
    std::string Load(std::span<const std::uint8_t> bytes);
    // Adds one icon (its name keyed as on reading).
    void Add(TIconFileEntry entry);

    const std::string& Name() const { return name_; } // at most 30 bytes
    int Count() const { return static_cast<int>(entries_.size()); }
    // The key of icon i; empty outside the list.
    std::string IconName(int i) const;
    // The position of an icon by name (upper-cased before the lookup), or -1.
    int IconIndex(std::string_view name) const;
    const TIconFileEntry* Entry(int i) const;
    // Pictures are decoded only while loading is enabled (set at creation).
    bool LoadingEnabled = true;

    // The picture of an icon, or null (unknown name or index, loading disabled, a picture
    // that does not decode).
    TIconBitmap BitmapByName(std::string_view name);
    TIconBitmap BitmapByIndex(int i);

    // For tests and diagnostics: the decoded pictures held, and their use counts.
    std::size_t CachedCount() const { return cache_.size(); }
    int UseCount(std::string_view name) const;

private:
    struct TCached {
        int Index = -1;
        std::string Name;
        TIconBitmap Bitmap;
        int Uses = 0;
    };
    TIconBitmap make(int i);

    std::string name_;
    std::vector<TIconFileEntry> entries_; // Name holds the key
    std::vector<TCached> cache_;
};

} // namespace kalvor::render
