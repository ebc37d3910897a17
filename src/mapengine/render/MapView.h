// SPDX-License-Identifier: MIT
#pragma once
// TMapView: the map control without its window. It owns the map, its view, its options, its
// spatial index with the object lookup over it, the text measurer and the renderer, and wires
// them together: view changes redraw the back buffer, pixel moves of the view become strip
// redraws. The widget TDataMap
// shows one of these; command-line tools and benchmarks use it directly.
//
// Needs a QGuiApplication (fonts). Single-threaded.
#include "mapengine/edit/MapEditor.h"
#include "mapengine/geometry/MapIndex.h"
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/geometry/MapOptions.h"
#include "mapengine/geometry/ViewGeometry.h"
#include "mapengine/model/MapData.h"
#include "mapengine/render/MapRenderer.h"
#include "mapengine/render/OrxIcon.h"
#include "mapengine/render/QtTextMeasurer.h"
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kalvor::render {

// The anti-aliasing setting of the main window: 0 none, 1 text only, 2 full.
void ApplyAntiAliasing(map::tOrxMapOptions& options, int mode);

class TMapView {
public:
    // `adapter` null: the QPainter adapter.
    explicit TMapView(std::unique_ptr<TDrawObject> adapter = nullptr);
    ~TMapView();
    TMapView(const TMapView&) = delete;
    TMapView& operator=(const TMapView&) = delete;

    // Called after the back buffer changed because the view moved or zoomed (the window
    // repaints); and after every scale change.
    std::function<void()> OnPictureChanged;
    std::function<void()> OnChangeScale;

    map::TMapData& Map() { return map_; }
    map::TViewGeometry& View() { return view_; }
    map::tOrxMapOptions& Options() { return options_; }
    map::TOrxMapIndex& Index() { return index_; }
    // Hit testing and the finders, over the same index the renderer reads.
    map::TMapLookup& Lookup() { return lookup_; }
    // Every change of the objects goes through the editor; it keeps the index, the extents,
    // the lookup's lists and the found objects in step and tells the subscribers.
    map::TMapEditor& Editor() { return editor_; }

    // The icon set notes are drawn from and hit-tested with: the one assigned, or the view's
    // built-in set (one library "Default") when none is. An assigned set must outlive its
    // assignment or be destroyed (the view then returns to its built-in set).
    void SetIconSet(TOrxIcon* icons);
    TOrxIcon& IconSet() { return *icons_; }

    // Holders of object indices outside the view (highlight copies, gazetteer lists, markers
    // followed by ID) subscribe to every change of the object list, loading included
    // (TListChange::Replaced). Returns a key for Unsubscribe. Subscribers are called in the
    // order they subscribed, after the view's own holders.
    int Subscribe(std::function<void(const map::TListChange&)> holder);
    void Unsubscribe(int key);
    TMapRenderer& Renderer() { return renderer_; }
    const QImage& BackBuffer() const { return renderer_.BackBuffer(); }

    // Reads a scrambled map file (XOR `key`), builds the index and extents, and shows the
    // view saved in the file (or the whole map when the options ask for it or the saved
    // scale is unusable). Fails with a message when the file cannot be opened; problems
    // inside the file are in the report and leave the part that could be read.
    Result<map::TLoadReport> LoadFile(const std::filesystem::path& file, std::uint8_t key);
    // After the objects were replaced by other means: index, extents, quads of texts.
    void MapReplaced();

    // Call after changing any option: redraws with the new options.
    void OptionsChanged();
    // The control's size in pixels; the back buffer follows on the next redraw.
    void Resize(int width, int height);
    // The view saved in the map file (scale and top-left corner).
    void ShowDefaultView();
    // The whole map.
    void ShowWholeMap();

private:
    void indexObjects();
    void listChanged(const map::TListChange& change);

    map::TMapData map_;
    map::TViewGeometry view_;
    map::tOrxMapOptions options_;
    map::TOrxMapIndex index_;
    map::TMapLookup lookup_;
    map::TMapEditor editor_;
    std::vector<std::pair<int, std::function<void(const map::TListChange&)>>> subscribers_;
    int nextKey_ = 1;
    TQtTextMeasurer measurer_;
    TMapRenderer renderer_;
    std::unique_ptr<TOrxIcon> builtin_;
    TOrxIcon* icons_ = nullptr;
    int iconsKey_ = 0;
};

} // namespace kalvor::render
