// SPDX-License-Identifier: MIT
#pragma once
// tOrxMapOptions: the options object of the map control. A plain value: the control that
// holds it is told of every change by whoever changes it (the control's options-changed
// routine redraws), so nothing here notifies by itself.
//
// Defaults are the control's own; the main window's map changes several of them at start
// (noted as "main map: ..."). Scales are the control's `Scale`: pixels per 100 world units.
// Colours are TColor values, 0x00BBGGRR.
#include <cstdint>
#include <string>

namespace kalvor::map {

// Smoothing mode of the drawing adapter (values as the graphics library numbers them).
enum orxSmothing : std::uint8_t {
    orxSmoothingModeDefault = 0,
    orxSmoothingModeHighSpeed = 1,
    orxSmoothingModeHighQuality = 2,
    orxSmoothingModeNone = 3,
    orxSmoothingModeAntiAlias = 4,
};

// Which length the measuring instrument's label shows.
enum tOrxMeasureType : std::uint8_t {
    orxMeasureLastSegment = 0,
    orxMeasureAllSegments = 1,
};

// How a measure line, a region outline or a drawn polygon/line/curve is finished.
enum tOrxCancelAction : std::uint8_t {
    orxRightButton = 0,
    orxDblClick = 1,
};

inline constexpr std::uint32_t kOptionsColorWhite = 0x00FFFFFF;

struct tOrxMapOptions {
    // --- Drawing ---
    int ObjectView = 3; // pixels: objects whose box is at most this wide and high are not drawn
                        // (main map: 4, then the detail setting 1..8)
    float mpLineWidthMin =
        0.0001f; // pixels: a line of positive width is drawn only when width × k reaches this
    double MinScaleIcon = 1.0; // scale: notes (cZametka) are drawn and hit only at Scale >= this
    bool Texture = false;      // fill the background with the grass bitmap
    std::string FontSystem =
        "Arial Cyr"; // font face (≤ 255 bytes, CP1251): house numbers, texts of font index ≠ 1
    std::string FontSystem1 = "Times New Roman Cyr"; // font face (≤ 255 bytes, CP1251): texts of
                                                     // font index 1 (main map: "Arial Cyr")
    bool UseGDIPlus = false;          // drawing adapter in its smoothing-capable mode
    std::uint8_t AlphaBlending = 255; // 0..255: global opacity multiplier
    orxSmothing AntiAliasing =
        orxSmoothingModeDefault; // smoothing mode of the adapter (main map: None, then per "AA")
    bool BorderSelectedObject = true; // draw the frame of the selected object (main map: false)
    bool ShowRegion = true;           // draw the region outline of the region instruments
    bool ShowPointsObject =
        false;                // vertex markers and vertex snapping while drawing lines and polygons
    bool mpGuideLines = true; // guide grid overlay (main map: false)

    // --- 3D view ---
    bool View3D = false; // raised blocks on (main map: true, then the "3DVIEW_USE" setting)
    int View3DAngle = 0; // degrees: screen direction of the extrusion, 90 = straight up (main map:
                         // 90); see NormalizeView3DAngle
    float MinScale3D =
        299.0f; // scale: 3D drawing and 3D hit testing only at Scale >= this (main map: 15)

    // --- House numbers ---
    bool mpNumberDom = false; // draw house numbers (main map: true)
    double MinScaleAddress =
        299.0; // scale: house numbers only at Scale > this, strictly (main map: 65)
    int mpNumberDomSizeFont = 8; // points: house-number font size (main map: 7)
    bool mpNumberDomFill =
        true; // opaque box in the object's brush colour behind the number (main map: false)
    bool mpNumberDomBold = false;  // bold house numbers
    bool mpNumberDomBorder = true; // halo around the number (main map: false)
    std::uint32_t mpNumberDomBorderColor = kOptionsColorWhite; // TColor: halo colour

    // --- Hit testing and editing ---
    int ZoneFindLine = 3; // pixels: click tolerance for lines and curves (added to the pen width)
    int SizeRect = 4; // pixels: half-size of an editing handle, and the handle/vertex hit tolerance
    bool mpEdit =
        true; // interactive editing: handles, drags, drawing instruments (main map: false)
    bool mpLocked = false; // objects with Locked = 1 refuse shape changes, deletion and reordering
    bool MoveCell = false; // move and vertex drags take the pointer at a 3-pixel grid
    bool SystemPopUpMenu = true; // the object menu holds the built-in commands (main map: false)
    int UndoLevels = 20; // entries: capacity of the undo journal, 0 = journal off (main map: 0)
    bool mpAllMapAfterLoad =
        false; // after loading, zoom to the map extents instead of the saved view

    // --- Instruments ---
    int ZoneScroll = 30;     // pixels: width of the edge-scroll zones; <= 0 disables (main map: 20)
    bool mpNoScroll = false; // disables edge scrolling
    int StepScroll = 50;     // pixels per edge-scroll step
    int DelayScroll = 50;    // milliseconds between scroll steps (main map: 20)
    bool LockScrollOutMap =
        false;          // keep the view near the map while scrolling and dragging (main map: true)
    int StepLinza = 50; // percent: lens zoom step; see NormalizeStepLinza (main map: 40)
    bool mpLinzaDouble = false; // lens zooms by a factor of 2 instead of StepLinza
    int WidthRectLinza = 3;  // pixels: pen width of the lens rectangle and the region rubber band
    bool ShowMeasure = true; // draw the length label on the measure line
    tOrxMeasureType MeasureType = orxMeasureLastSegment; // which length the measure label shows
    int MeasureFontSize = 12;                            // pixels: measure label height
    tOrxCancelAction CancelAction =
        orxRightButton; // how measuring, regions and drawing end (main map: orxDblClick)
};

// View3DAngle outside 0..359 is reduced modulo 360 with truncating division (a negative
// angle stays negative).
constexpr int NormalizeView3DAngle(int degrees) {
    return (degrees < 0 || degrees > 359) ? degrees % 360 : degrees;
}

// StepLinza below 0 or of 100 and more is stored as 50.
constexpr int NormalizeStepLinza(int percent) {
    return (percent < 0 || percent >= 100) ? 50 : percent;
}

} // namespace kalvor::map
