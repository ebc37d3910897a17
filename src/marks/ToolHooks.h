// SPDX-License-Identifier: MIT
#pragma once
// What the note and text tools share: the host's hooks, and the rules of a press that these
// tools act on.
#include "mapengine/instruments/InstrumentHandler.h"
#include "mapengine/render/MapView.h"

#include <functional>

namespace kalvor::marks {

struct TToolHooks {
    // The map must be shown again (its back buffer is already marked for a redraw).
    std::function<void()> Repaint;
    // A property frame linked to the map shows the current object again.
    std::function<void()> RefreshProperty;
    // A new object was stored: the record in the list, which the host may change in place.
    std::function<void(map::TORXMapObjectMem&)> OnAfterCreateObject;
};

// A left or right press while the map is editable.
bool ToolReacts(render::TMapView& view, const instruments::TPointerEvent& e);
// The topmost object under a world point, or -1 (the candidates of the lookup are refilled).
int TopmostObjectAt(render::TMapView& view, map::TMapPoint world);
// Starts a new object of this type in the edit buffer.
void StartNewObject(render::TMapView& view, std::uint8_t objType);
// Marks the back buffer for a redraw and asks the host to show it.
void Redraw(render::TMapView& view, const TToolHooks& hooks);

} // namespace kalvor::marks
