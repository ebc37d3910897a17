// SPDX-License-Identifier: MIT
#include "banners/BannerLogos.h"

#include "banners/BannerFile.h"
#include "citymap/CityMap.h"
#include "mapengine/render/IconLibraryFile.h"

#include <fstream>
#include <iterator>

namespace kalvor::banners {
namespace {

// Gives nullopt only when the file cannot be opened; an empty file gives an empty vector and
// counts as present.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// The vectors outlive the LoadBytes call, so the spans into them stay valid throughout.
TBannerLogos::TLoaded TBannerLogos::Load(const std::filesystem::path& kimg,
                                         const std::filesystem::path& kban,
                                         const TLogoOrder& order) {
    const auto images = readFile(kimg);
    const auto logos = readFile(kban);
    std::optional<std::span<const std::uint8_t>> a, b;
    if (images) a = std::span<const std::uint8_t>(*images);
    if (logos) b = std::span<const std::uint8_t>(*logos);
    return LoadBytes(a, b, order);
}

TBannerLogos::TLoaded TBannerLogos::LoadBytes(std::optional<std::span<const std::uint8_t>> kimg,
                                              std::optional<std::span<const std::uint8_t>> kban,
                                              const TLogoOrder& order) {
    TLoaded loaded;
    render::TOrxIcon& icons = map_.Icons();
    // The library is registered only once: a later load keeps the pictures already registered. It
    // is added empty even when the picture file is missing or unreadable.
    if (icons.LibraryIndex(kLogoLibrary) < 0) {
        render::TOrxIconList& library = icons.AddEmptyLibrary(kLogoLibrary);
        if (kimg) {
            auto file = render::ReadIconLibrary(*kimg);
            if (!file) {
                loaded.Problem = "Banners.kimg: " + file.error().message;
            } else {
                for (auto& entry : file->Library.Entries)
                    library.Add(std::move(entry));
                // A damaged library keeps the entries read before the damage and reports it, but
                // loading goes on.
                if (!file->Damage.empty()) loaded.Problem = "Banners.kimg: " + file->Damage;
            }
        }
    }
    // Here records_ and placed_ keep their earlier contents, and any problem with the picture file
    // is returned alongside the redraw.
    if (!kimg || !kban) { // nothing (more) to place
        map_.Redraw();
        loaded.Redrawn = true;
        return loaded;
    }

    auto read = ReadBannerFile(*kban, order);
    // A description file under 4 bytes stops the load without a redraw and leaves the earlier
    // records in place.
    if (!read) {
        loaded.Problem = read.error().message;
        return loaded;
    }
    records_ = std::move(read->Records);
    placed_.clear();

    map::TMapEditor& editor = map_.MapView().Editor();
    {
        // The guard lives only for the placing loop and ends before the redraw below.
        citymap::TtrCityMap::TKeepCurrent keep(map_);
        for (std::size_t i = 0; i < records_.size(); ++i) {
            TLogoRecord& logo = records_[i];
            // An unplaced record keeps the Object value read from the file and gets no entry in
            // placed_.
            if (!logo.Placed) continue;
            editor.NewObject();
            map::TORXMapObjectMem& o = editor.Buffer();
            o.ObjType = map::cZametka;
            o.Class = kLogoClass;
            o.Plane = kLogoPlane;
            map::TORXMapZametka note;
            note.X = logo.X;
            note.Y = logo.Y;
            note.Library = map::TShortString<30>(kLogoLibrary);
            note.Icon = map::TShortString<30>(logo.Icon);
            o.SetZametka(note);
            // The logos posted before this one stay on the map and in placed_; there is no redraw.
            if (!editor.PostObject()) {
                loaded.Problem = "Banners.kban: логотип № " + std::to_string(i + 1) +
                                 " не удалось поставить на карту";
                return loaded;
            }
            // The new object's ID is looked up through the editor's current index after posting.
            // For the third record with ID 517, Object becomes 517 and placed_ gains (517, 2).
            const auto id =
                map_.MapView().Map().Objects[static_cast<std::size_t>(editor.CurrentIndex())].ID;
            logo.Object = static_cast<std::int32_t>(id);
            placed_.emplace_back(id, i);
            ++loaded.Placed;
        }
    }
    // The count in the file was bad: the records read are placed, but the map is not redrawn.
    if (!read->Damage.empty()) {
        loaded.Problem = read->Damage; // the whole records before the damage are placed
        return loaded;
    }
    map_.Redraw();
    loaded.Redrawn = true;
    return loaded;
}

const TLogoRecord* TBannerLogos::FindByObjectId(std::uint32_t id) const {
    // Linear search. The stored indices stay valid because records_ is not resized after placing.
    for (const auto& [objectId, record] : placed_)
        if (objectId == id) return &records_[record];
    return nullptr;
}

const TLogoRecord* TBannerLogos::FindByObjectIndex(int index) const {
    const auto& objects = map_.MapView().Map().Objects;
    // Out-of-range indices and objects of other classes give null, as does a class-32 object whose
    // ID this load did not place.
    if (index < 0 || static_cast<std::size_t>(index) >= objects.size()) return nullptr;
    const auto& o = objects[static_cast<std::size_t>(index)];
    if (o.Class != kLogoClass) return nullptr;
    return FindByObjectId(o.ID);
}

} // namespace kalvor::banners
