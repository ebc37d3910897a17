// SPDX-License-Identifier: MIT
#include "marks/ToolHooks.h"

namespace kalvor::marks {

// Only the button is checked here; the map must also be editable, so a press on a read-only map is
// ignored even with the right button.
bool ToolReacts(render::TMapView& view, const instruments::TPointerEvent& e) {
    return view.Options().mpEdit &&
           (e.Button == instruments::mbLeft || e.Button == instruments::mbRight);
}

int TopmostObjectAt(render::TMapView& view, map::TMapPoint world) {
    map::TMapLookup& lookup = view.Lookup();
    // A failed collection and an empty candidate list both give -1; otherwise the last candidate
    // is taken as the topmost.
    if (!lookup.CollectHits(world.X, world.Y) || lookup.Candidates().empty()) return -1;
    return lookup.Candidates().back();
}

void StartNewObject(render::TMapView& view, std::uint8_t objType) {
    map::TMapEditor& editor = view.Editor();
    // The user's chosen type is saved and put back after NewObject, so starting an object of
    // another type leaves the chosen type unchanged.
    const std::uint8_t chosen = editor.NewObjectType;
    editor.NewObjectType = objType;
    editor.NewObject();
    editor.NewObjectType = chosen;
}

void Redraw(render::TMapView& view, const TToolHooks& hooks) {
    // The buffer is marked dirty before the host is asked, so the host's repaint draws the new
    // state; without a Repaint hook the map is only marked.
    view.Renderer().MarkDirty();
    if (hooks.Repaint) hooks.Repaint();
}

} // namespace kalvor::marks
