// SPDX-License-Identifier: MIT
#include "CairoReplay.h"

#include "platform/Cp1251.h"

#include <cmath>
#include <string>

namespace kalvor::bench {

using render::TDrawOp;

// With antialiasing off, shapes and glyphs are drawn hard-edged and setColor also drops opacity,
// so every colour comes out fully opaque.
TCairoReplay::TCairoReplay(int width, int height, bool antialias)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)), antialias_(antialias) {
    cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // The context takes its own copy of the font options, so this object can be destroyed right
    // away.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr_, fo);
    cairo_font_options_destroy(fo);
}

TCairoReplay::~TCairoReplay() {
    // The context goes first because it still refers to the surface.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void TCairoReplay::setColor(render::TColor c, std::uint8_t opacity) {
    // Channels are scaled from 0..255 to 0..1; opacity 128 gives an alpha of about 0.50.
    cairo_set_source_rgba(cr_, render::RedOf(c) / 255.0, render::GreenOf(c) / 255.0,
                          render::BlueOf(c) / 255.0, antialias_ ? opacity / 255.0 : 1.0);
}

// Either strokes or discards the current path and so consumes it; Draw calls fillWith before this
// for the same path, and fillWith therefore has to keep the path.
void TCairoReplay::strokeWith(const render::TDrawCall& call) {
    if (call.Pen.Style == render::psClear) {
        cairo_new_path(cr_);
        return;
    }
    setColor(call.Pen.Color, call.Opacity);
    // Widths below 1, including 0, are drawn as 1.
    const double w = call.Pen.Width < 1 ? 1 : call.Pen.Width;
    cairo_set_line_width(cr_, w);
    cairo_set_line_cap(cr_, call.LineEndSquare ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, call.LineEndSquare ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    // Dash is 3 on and 1 off, dot is 1 on and 1 off, in user units.
    static const double dash[] = {3 * 1.0, 1 * 1.0};
    static const double dot[] = {1.0, 1.0};
    switch (call.Pen.Style) {
    case render::psDash:
        cairo_set_dash(cr_, dash, 2, 0);
        break;
    case render::psDot:
        cairo_set_dash(cr_, dot, 2, 0);
        break;
    default:
        // The dash state stays on the context between calls, so solid styles clear it.
        cairo_set_dash(cr_, nullptr, 0, 0);
        break;
    }
    cairo_stroke(cr_);
}

void TCairoReplay::fillWith(const render::TDrawCall& call) {
    if (call.Brush.Style == render::bsClear) return;
    // Hatches have no counterpart in Cairo's basic sources: filled plainly.
    setColor(call.Brush.Color, call.Opacity);
    // Under the even-odd rule, parts of a shape that overlap themselves become holes.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    // The preserve variant keeps the path for strokeWith.
    cairo_fill_preserve(cr_);
}

void TCairoReplay::text(const render::TDrawCall& call) {
    const std::string utf8 = cp1251::toUtf8(call.Text);
    cairo_save(cr_);
    // The call's point is the top-left of the text box, so the baseline is placed at the font's
    // ascent below it.
    cairo_translate(cr_, call.Points[0].x(), call.Points[0].y());
    // Angle is in tenths of a degree and is negated because y grows downward: 900 becomes -π/2
    // radians.
    if (call.Angle != 0) cairo_rotate(cr_, -call.Angle / 10.0 * M_PI / 180.0);
    cairo_select_font_face(cr_, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           call.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // TextHeight 23 gives a font size of 20.
    cairo_set_font_size(cr_, call.TextHeight / 1.15);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    // A halo strokes the glyph outlines 3 units wide in the brush colour; otherwise a solid brush
    // fills a box one advance wide and one line tall; the text is drawn on top in both cases.
    if (call.Halo) {
        cairo_move_to(cr_, 0, fe.ascent);
        cairo_text_path(cr_, utf8.c_str());
        setColor(call.Brush.Color, call.Opacity);
        cairo_set_line_width(cr_, 3);
        cairo_stroke(cr_);
    } else if (call.Brush.Style == render::bsSolid) {
        cairo_text_extents_t te;
        cairo_text_extents(cr_, utf8.c_str(), &te);
        setColor(call.Brush.Color, call.Opacity);
        cairo_rectangle(cr_, 0, 0, te.x_advance, fe.ascent + fe.descent);
        cairo_fill(cr_);
    }
    setColor(call.TextColor, call.Opacity);
    cairo_move_to(cr_, 0, fe.ascent);
    cairo_show_text(cr_, utf8.c_str());
    cairo_restore(cr_);
}

// Calls are replayed in order, and the surface is flushed at the end so its pixels can be read.
void TCairoReplay::Draw(const std::vector<render::TDrawCall>& calls) {
    for (const render::TDrawCall& c : calls) {
        const auto& p = c.Points;
        switch (c.Op) {
        case TDrawOp::FillRect:
            // Rectangles always use full opacity, whatever the call's opacity.
            setColor(c.Brush.Color, 255);
            cairo_rectangle(cr_, p[0].x(), p[0].y(), p[1].x() - p[0].x(), p[1].y() - p[0].y());
            cairo_fill(cr_);
            break;
        case TDrawOp::Polygon:
            if (p.size() < 2) break;
            cairo_move_to(cr_, p[0].x(), p[0].y());
            for (std::size_t i = 1; i < p.size(); ++i)
                cairo_line_to(cr_, p[i].x(), p[i].y());
            cairo_close_path(cr_);
            fillWith(c);
            strokeWith(c);
            break;
        case TDrawOp::Polyline:
            if (p.size() < 2) break;
            cairo_move_to(cr_, p[0].x(), p[0].y());
            for (std::size_t i = 1; i < p.size(); ++i)
                cairo_line_to(cr_, p[i].x(), p[i].y());
            strokeWith(c);
            break;
        case TDrawOp::PolyBezier:
        case TDrawOp::ClosedBezier:
            // After the start point each segment takes three points, so 7 points make two curves
            // and any leftover points are ignored.
            if (p.size() < 4) break;
            cairo_move_to(cr_, p[0].x(), p[0].y());
            for (std::size_t i = 1; i + 2 < p.size(); i += 3)
                cairo_curve_to(cr_, p[i].x(), p[i].y(), p[i + 1].x(), p[i + 1].y(), p[i + 2].x(),
                               p[i + 2].y());
            if (c.Op == TDrawOp::ClosedBezier) {
                cairo_close_path(cr_);
                fillWith(c);
            }
            strokeWith(c);
            break;
        case TDrawOp::Ellipse: {
            const double cx = (p[0].x() + p[1].x()) / 2.0, cy = (p[0].y() + p[1].y()) / 2.0;
            const double rx = std::abs(p[1].x() - p[0].x()) / 2.0,
                         ry = std::abs(p[1].y() - p[0].y()) / 2.0;
            // An ellipse with zero width or height is skipped.
            if (rx <= 0 || ry <= 0) break;
            cairo_save(cr_);
            cairo_translate(cr_, cx, cy);
            // Scaling turns a unit circle into the ellipse; the path is kept in device space, so
            // restoring first lets the stroke use the unscaled line width.
            cairo_scale(cr_, rx, ry);
            cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr_);
            fillWith(c);
            strokeWith(c);
            break;
        }
        case TDrawOp::Text:
            text(c);
            break;
        default:
            break; // pictures and icons: a handful per view, left out on both sides' count
        }
    }
    cairo_surface_flush(surface_);
}

} // namespace kalvor::bench
