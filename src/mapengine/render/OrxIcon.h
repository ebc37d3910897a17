// SPDX-License-Identifier: MIT
#pragma once
// TOrxIcon: an icon set, an ordered list of named icon libraries (TOrxIconList). The map
// draws its notes from its icon set and hit-tests them at their icon's size; pickers show one
// of its libraries. Library names are compared upper-cased and trimmed, icon names
// upper-cased; the first library of a name wins.
//
// Whoever shows the set subscribes to its changes: adding or clearing libraries tells every
// subscriber, and destroying the set tells them with `gone` set (they must drop it).
#include "mapengine/geometry/IconSizeProvider.h"
#include "mapengine/render/IconProvider.h"
#include "mapengine/render/OrxIconList.h"
#include "platform/Result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::render {

class TOrxIcon final : public IIconProvider, public map::IIconSizeProvider {
public:
    TOrxIcon() = default;
    ~TOrxIcon() override;
    TOrxIcon(const TOrxIcon&) = delete;
    TOrxIcon& operator=(const TOrxIcon&) = delete;

    // The built-in set: one library "Default" read from the program's resource ":/ICONLIB".
    static std::unique_ptr<TOrxIcon> Builtin();

    // Appends a new empty library (name cut to 30 bytes).
    TOrxIconList& AddEmptyLibrary(std::string_view name);
    // Appends the library read from a file. A file that cannot be read adds nothing and
    // fails; a damaged one adds what it holds before the damage and reports it in `damage`.
    Result<TOrxIconList*> AddLibraryFromFile(const std::filesystem::path& file,
                                             std::string* damage = nullptr);
    // Appends the library held in a file's bytes (the damage, if any, is returned).
    std::string AddLibraryFromBytes(std::span<const std::uint8_t> bytes);
    void Clear();

    int LibraryCount() const { return static_cast<int>(libraries_.size()); }
    int LibraryIndex(std::string_view name) const; // -1 when absent
    std::string LibraryName(int index) const;      // empty outside the list
    TOrxIconList* Library(std::string_view name);
    TOrxIconList* LibraryAt(int index);
    int IconCount(std::string_view library) const;                        // 0 when absent
    std::string IconName(std::string_view library, int index) const;      // empty when absent
    int IconIndex(std::string_view library, std::string_view icon) const; // -1 when absent
    TIconBitmap BitmapByIndex(std::string_view library, int index);
    TIconBitmap BitmapByName(std::string_view library, std::string_view icon);

    // IIconProvider: the picture stays valid until the next call.
    const TTransparentBitmap* Icon(std::string_view library, std::string_view icon) override;
    // IIconSizeProvider: from the stored bitmap's header; 32 × 32 (the error bitmap) for an
    // unknown or damaged icon.
    map::TIconSize IconSize(std::string_view library, std::string_view icon) const override;

    int Subscribe(std::function<void(bool gone)> subscriber);
    void Unsubscribe(int key);

private:
    void changed(bool gone);
    const TOrxIconList* find(std::string_view library) const;

    std::vector<std::unique_ptr<TOrxIconList>> libraries_;
    std::vector<std::pair<int, std::function<void(bool)>>> subscribers_;
    int nextKey_ = 1;
    TIconBitmap last_; // what Icon() handed out last
};

} // namespace kalvor::render
