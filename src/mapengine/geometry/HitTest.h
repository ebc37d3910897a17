// SPDX-License-Identifier: MIT
#pragma once
// HitTestObject: does a world point hit one object of a list, by the object's type. Used by
// the object lookup for clicks, by region tools and by the benchmarks.
#include "mapengine/geometry/IconSizeProvider.h"
#include "mapengine/geometry/MapOptions.h"
#include "mapengine/model/ClassCodes.h"
#include "mapengine/model/MapObject.h"

#include <functional>

namespace kalvor::map {

// Everything a hit test reads besides the object. References must outlive the context.
struct THitContext {
    double Scale = 100;                       // pixels per 100 world units
    const tOrxMapOptions* Options = nullptr;  // required
    const TClassSet* Pickable = nullptr;      // required: objects of other classes never hit
    const IIconSizeProvider* Icons = nullptr; // notes; null: the error bitmap's 32 × 32
    // May change an object's height (world units) before a hit test in the 3D view.
    const std::function<void(const TORXMapObjectMem&, float& height)>* OnHeightObject = nullptr;

    bool View3DActive() const { return Options->View3D && Scale >= Options->MinScale3D; }
};

// Returns `index` when the object at `index` of `list` contains (x, y), else -1 (also for
// an index outside the list or an object whose class is not pickable).
//  - A point outside the quad's box (an axis without extent widened by 1 on each side),
//    widened by the object's height, misses; lines and curves widen it by their click margin.
//  - Polygons, filled curves and ellipses (their 13-point curve): even-odd, half-open rule;
//    in the 3D view a raised polygon is also hit on its roof and its side walls.
//  - Lines and open curves: within (ZoneFindLine × 100 / Scale + pen width) / 2 world units
//    of a segment, measured exactly.
//  - Texts: inside the rotated text box; pictures: inside their four corners; notes: inside
//    the icon's box around the anchor at the current scale; groups: any child hit.
int HitTestObject(double x, double y, int index, const TOrxMapList& list,
                  const THitContext& context);

// Same test for one record (index is not checked).
bool HitsObject(double x, double y, const TORXMapObjectMem& object, const THitContext& context);

} // namespace kalvor::map
