// SPDX-License-Identifier: MIT
// Street-name labels of a real city: one along the longest straight piece of each segment
// when the name fits on it, centred on it and turned with it so that it never reads upside
// down. A label that would start outside the extract's box is left out.
#include "osm/OsmCityBuilder.h"

#include <cmath>
#include <numbers>

namespace kalvor::osm {

void OsmCityBuilder::layLabels() {
    constexpr float kSize = 9;          // font size, world units (metres)
    constexpr float kCharWidth = 0.55f; // of the font size, an average letter
    int outside = 0;
    for (int s = 0; s < static_cast<int>(city.streets.size()); ++s) {
        const auto& street = city.streets[static_cast<std::size_t>(s)];
        const float width = kSize * kCharWidth * static_cast<float>(street.name.size());
        for (const auto& segment : street.segments) {
            edition::Point a{}, b{};
            float longest = 0;
            for (std::size_t k = 1; k < segment.line.size(); ++k) {
                const auto p = segment.line[k - 1], q = segment.line[k];
                const float len = std::hypot(q.x - p.x, q.y - p.y);
                if (len > longest) longest = len, a = p, b = q;
            }
            if (longest < width + 10) continue;
            float dx = b.x - a.x, dy = b.y - a.y;
            float angle = -std::atan2(dy, dx) * 180 / std::numbers::pi_v<float>;
            if (angle > 90.5f || angle < -89.5f) {
                std::swap(a, b);
                dx = -dx, dy = -dy;
                angle = -std::atan2(dy, dx) * 180 / std::numbers::pi_v<float>;
            }
            const float ux = dx / longest, uy = dy / longest;
            const float downX = -uy, downY = ux; // the text's "down" on screen
            const float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
            edition::Label l;
            l.text = street.name;
            l.size = kSize;
            l.angle = static_cast<std::int32_t>(std::lround(angle * 10));
            l.anchor = {mx - ux * width / 2 - downX * kSize / 2,
                        my - uy * width / 2 - downY * kSize / 2};
            l.street = s;
            if (!insideBox(l.anchor)) {
                ++outside;
                continue;
            }
            city.labels.push_back(std::move(l));
        }
    }
    if (outside > 0)
        report.notes.push_back(std::to_string(outside) +
                               " street labels left out: they would start outside the box");
}

} // namespace kalvor::osm
