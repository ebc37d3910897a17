// SPDX-License-Identifier: MIT
#pragma once
// The reference peer of the rendering benchmark: Cairo drawing the primitives that our
// pipeline chose to draw (captured with the recording adapter), with the same pens, brushes
// and texts, onto an image of the same size.
#include "mapengine/render/RecordingDrawObject.h"

#include <cairo.h>

#include <vector>

namespace kalvor::bench {

class TCairoReplay {
public:
    TCairoReplay(int width, int height, bool antialias);
    ~TCairoReplay();
    TCairoReplay(const TCairoReplay&) = delete;
    TCairoReplay& operator=(const TCairoReplay&) = delete;

    // Draws every call (background fill included) onto the image.
    void Draw(const std::vector<render::TDrawCall>& calls);
    cairo_surface_t* Surface() const { return surface_; }

private:
    void setColor(render::TColor c, std::uint8_t opacity);
    void strokeWith(const render::TDrawCall& call);
    void fillWith(const render::TDrawCall& call);
    void text(const render::TDrawCall& call);

    cairo_surface_t* surface_;
    cairo_t* cr_;
    bool antialias_;
};

} // namespace kalvor::bench
