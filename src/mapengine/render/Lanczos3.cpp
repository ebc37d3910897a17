// SPDX-License-Identifier: MIT
#include "mapengine/render/Lanczos3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace kalvor::render {
namespace {

// Resamples an image with a separable Lanczos-3 filter. tapsFor computes once per axis the input
// range and normalised weights of every output pixel; filter applies such a table along each row
// or each column of an RGB888 image; ResampleLanczos3 runs the row pass into an image of the
// target width and the source height, then the column pass into the result.
constexpr double kSupport = 3.0;

double sinc(double x) {
    // sinc(0) is the limit 1; without this case 0 / 0 would give NaN.
    if (x == 0) return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double lanczos3(double x) {
    return x > -kSupport && x < kSupport ? sinc(x) * sinc(x / kSupport) : 0.0;
}

// The input pixels [first, first + weights.size()) that make one output pixel.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Taps> tapsFor(int inSize, int outSize) {
    const double scale = static_cast<double>(inSize) / outSize;
    const double filterScale = std::max(scale, 1.0);
    const double support = kSupport * filterScale;
    std::vector<Taps> taps(static_cast<std::size_t>(outSize));
    for (int o = 0; o < outSize; ++o) {
        const double centre = (o + 0.5) * scale;
        // Example, 100 pixels to 50: scale and filterScale are 2, support 6; output 0 has centre
        // 1, first = max(floor(−4.5), 0) = 0 and end = floor(7.5) = 7, so inputs 0…6 contribute.
        const int first = std::max(static_cast<int>(std::floor(centre - support + 0.5)), 0);
        const int end = std::min(static_cast<int>(std::floor(centre + support + 0.5)), inSize);
        Taps& t = taps[static_cast<std::size_t>(o)];
        t.first = first;
        double sum = 0;
        for (int x = first; x < end; ++x) {
            // The distance runs from the input pixel's centre x + 0.5 to the output centre, in
            // kernel units: in the example input 0 lies at (0.5 − 1) / 2 = −0.25.
            const double w = lanczos3((x - centre + 0.5) / filterScale);
            t.weights.push_back(w);
            sum += w;
        }
        // Dividing by the sum also restores full weight at the borders, where taps beyond the
        // image were cut off.
        if (sum != 0)
            for (double& w : t.weights)
                w /= sum;
    }
    return taps;
}

std::uint8_t toByte(double v) {
    // Rounds half up and clips, so ringing below 0 or above 255 saturates.
    return static_cast<std::uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

// One pass along rows (`horizontal`) or columns: `in` and `out` are RGB888 images of the
// same height (rows) or width (columns).
void filter(const QImage& in, QImage& out, const std::vector<Taps>& taps, bool horizontal) {
    const int lines = horizontal ? out.height() : out.width();
    for (int line = 0; line < lines; ++line) {
        for (std::size_t o = 0; o < taps.size(); ++o) {
            const Taps& t = taps[o];
            double rgb[3] = {0, 0, 0};
            for (std::size_t i = 0; i < t.weights.size(); ++i) {
                const int at = t.first + static_cast<int>(i);
                // Pixels are reached through scan lines, so any padding at the end of a row is
                // never read; each pixel is 3 bytes.
                const uchar* p =
                    horizontal ? in.constScanLine(line) + 3 * at : in.constScanLine(at) + 3 * line;
                for (int c = 0; c < 3; ++c)
                    rgb[c] += p[c] * t.weights[i];
            }
            const int oi = static_cast<int>(o);
            uchar* q = horizontal ? out.scanLine(line) + 3 * oi : out.scanLine(oi) + 3 * line;
            for (int c = 0; c < 3; ++c)
                q[c] = toByte(rgb[c]);
        }
    }
}

} // namespace

QImage ResampleLanczos3(const QImage& source, QSize size) {
    if (source.isNull() || size.width() <= 0 || size.height() <= 0) return {};
    // The conversion drops any alpha channel, so both passes work on three channels.
    const QImage in = source.convertToFormat(QImage::Format_RGB888);
    // This image is not cleared; the row pass writes every pixel of it.
    QImage rows(size.width(), in.height(), QImage::Format_RGB888);
    filter(in, rows, tapsFor(in.width(), size.width()), true);
    QImage out(size, QImage::Format_RGB888);
    filter(rows, out, tapsFor(in.height(), size.height()), false);
    return out;
}

} // namespace kalvor::render
