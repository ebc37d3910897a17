// SPDX-License-Identifier: MIT
#include "gazetteer/MapPass.h"

#include "gazetteer/GazetteerError.h"

namespace kalvor::gazetteer {

MapPassReport applyMapPass(TGazetteer& gazetteer, map::TOrxMapList& objects) {
    MapPassReport report;
    // Stop object lists and the area list are emptied first, so a second pass starts afresh
    // instead of appending.
    auto& stops = gazetteer.stopList();
    for (auto& stop : stops)
        stop.objects.clear();
    auto& areas = gazetteer.areaObjects();
    areas.clear();

    int firstSkipped = -1;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        map::TORXMapObjectMem& o = objects[i];
        const int index = static_cast<int>(i);
        const std::vector<std::uint8_t>* extra = o.extra();
        switch (o.Class) {
        case 2: {
            // An object with no extension, or one shorter than 4 bytes, is neither linked nor
            // counted as skipped.
            if (!extra || extra->size() < 4) break;
            // Bytes 2–3 are read little-endian. For example, bytes 0x05 and 0x01 give 5 + 256 =
            // 261.
            const std::size_t n = (*extra)[2] | ((*extra)[3] << 8);
            if (n >= stops.size()) {
                // Post-increment makes the test true only for the first skipped object, so
                // `firstSkipped` keeps the earliest index.
                if (report.stopsSkipped++ == 0) firstSkipped = index;
                break;
            }
            stops[n].objects.add(index);
            ++report.stopObjects;
            break;
        }
        case 92:
            o.Brush.Color = rgb(255, 255, 0);
            o.Pen.Color = rgb(128, 128, 128);
            ++report.recoloured;
            break;
        case 8:
            // Every class 8 object is listed, recoloured or not. Its ID is stored as a signed
            // 32-bit value.
            areas.push_back({index, static_cast<std::int32_t>(o.ID)});
            if (extra && !extra->empty() && (*extra)[0] == 10) {
                // The chained assignment gives brush and pen the same colour.
                o.Brush.Color = o.Pen.Color = rgb(216, 237, 158);
                ++report.recoloured;
            } else if (extra && !extra->empty() && (*extra)[0] == 11) {
                o.Brush.Color = rgb(232, 218, 136);
                o.Pen.Color = rgb(218, 191, 137);
                ++report.recoloured;
            }
            break;
        case 22:
            areas.push_back({index, static_cast<std::int32_t>(o.ID)});
            break;
        case 93:
            o.Pen.Color = rgb(196, 196, 0);
            ++report.recoloured;
            break;
        default:
            break;
        }
    }
    // This is the total of class 8 and class 22 objects appended above.
    report.areaObjects = static_cast<int>(areas.size());
    if (report.stopsSkipped > 0)
        report.problems.push_back(
            {kStopOutOfList, "Остановки карты с номером вне «Stations.kdb» пропущены (всего: " +
                                 std::to_string(report.stopsSkipped) +
                                 ", строк в файле: " + std::to_string(stops.size()) +
                                 "; первая — объект " + std::to_string(firstSkipped) + ")"});
    // Dropped-index reports come after the skipped-stop report, using the full object count as the
    // bound.
    for (auto& e : gazetteer.dropIndicesOutside(static_cast<int>(objects.size())))
        report.problems.push_back(std::move(e));
    return report;
}

} // namespace kalvor::gazetteer
