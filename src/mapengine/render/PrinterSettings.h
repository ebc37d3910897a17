// SPDX-License-Identifier: MIT
#pragma once
// tOrxMapPrinterSettings: the printer settings the map control carries, with the values the
// main window gives them. The printout of the map picture (MapPrintout.h) reads none of them
// except that the window sets NumberDom (house numbers shown: Scale > MinScaleAddress) before
// printing; they are kept so that a settings form has its place.
#include "mapengine/render/RenderTypes.h"

#include <QImage>
#include <string>

namespace kalvor::render {

enum class TPrintRegion { CurrentEkran, AllMap };
enum class tScalePrint { S_x1, S_Current, S_Custom };

struct TPrintFont {
    std::string Name = "Arial Cyr";
    int Height = -17; // negative: character height in pixels, as the system's font heights
};

struct tOrxMapPrinterSettings {
    int LeftMargin = 20; // millimetres
    int RightMargin = 10;
    int TopMargin = 10;
    int BottomMargin = 20;
    bool Border = true;
    double BorderWidth = 0.5;
    TColor BorderColor = clBlack;
    bool Title = true;
    TPrintFont TitleFont;
    bool ScaleBar = true;
    TColor PaperColor = clWhite;
    QImage PaperTexture;
    bool Grid = false;
    TColor GridColor = clBlack;
    bool Mashtab = false;
    TPrintFont MashtabFont{"Arial Cyr", -15};
    TPrintRegion PrintRegion = TPrintRegion::CurrentEkran;
    tScalePrint MashtabPrint = tScalePrint::S_Custom;
    double CustomMashtab = 1000;
    int PageX = 0;
    int PageY = 0;
    bool NumberDom = false;
    bool ConturOnly = false;
    bool ShowDialogPrint = true;
    double PixelSize = 0.2;
};

} // namespace kalvor::render
