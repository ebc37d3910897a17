// SPDX-License-Identifier: MIT
#pragma once
// The project's one image resampler: a separable Lanczos-3 filter, used for mark thumbnails
// and printouts.
//
// Each output pixel covers `scale` = input size / output size input pixels per axis. When
// reducing, the kernel's support of 3 is widened by that factor (every input pixel under the
// output pixel contributes), so fine detail averages out instead of aliasing; when enlarging
// the support stays 3. Weights are normalised per output pixel, so flat areas stay flat.
// Rows are filtered first, then columns; each pass rounds to 8 bits and clips to 0…255, so
// the overshoot of the filter at hard edges ("ringing") shows as it does in other common
// resamplers of 8-bit images.
#include <QImage>
#include <QSize>

namespace kalvor::render {

// Resamples `source` (any format; transparency is dropped) to `size` pixels. Returns an RGB888
// image (24 bits a pixel); a null image when the source is null or a size is not positive.
QImage ResampleLanczos3(const QImage& source, QSize size);

} // namespace kalvor::render
