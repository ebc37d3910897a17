// SPDX-License-Identifier: MIT
#include "marks/ui/MapNoteTools.h"

#include "mapengine/ui/DataMap.h"

namespace kalvor::marksui {

TMapNoteTools::TMapNoteTools(mapui::TDataMap& map)
    : noteForm_(map.window()), textForm_(map.window()),
      notes_(map.MapView(), map.Instruments(), noteForm_),
      texts_(map.MapView(), map.Instruments(), textForm_) {
    marks::TToolHooks hooks;
    // Both lambdas hold the map by reference, which is why the map must outlive these tools.
    hooks.Repaint = [&map] { map.update(); };
    hooks.RefreshProperty = [&map] { Q_EMIT map.ObjectsEdited(); };
    // Captures this rather than the current handler, so a handler set on OnAfterCreateObject after
    // construction is still called; an empty one is skipped.
    hooks.OnAfterCreateObject = [this](map::TORXMapObjectMem& o) {
        if (OnAfterCreateObject) OnAfterCreateObject(o);
    };
    // Each tool gets its own copy of the same three hooks.
    notes_.Hooks = hooks;
    texts_.Hooks = hooks;
}

} // namespace kalvor::marksui
