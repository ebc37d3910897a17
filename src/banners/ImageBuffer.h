// SPDX-License-Identifier: MIT
#pragma once
// TtrImageBuffer: a banner's picture and how it is shown: centred in its place, stretched
// to fill it, drawn over the place's background (Transparent).
#include <QImage>

namespace kalvor::banners {

struct TtrImageBuffer {
    QImage Picture; // owned (Qt shares the pixels until one side changes them)
    bool Center = false;
    bool Stretch = false;
    bool Transparent = false;

    // Copies the picture, Center and Stretch; Transparent stays as it is.
    void Assign(const TtrImageBuffer& other) {
        Picture = other.Picture;
        Center = other.Center;
        Stretch = other.Stretch;
    }
};

} // namespace kalvor::banners
