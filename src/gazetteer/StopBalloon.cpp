// SPDX-License-Identifier: MIT
#include "gazetteer/StopBalloon.h"

#include "platform/Cp1251.h"

namespace kalvor::gazetteer {

// Builds the map balloon of a stop object. routesThrough keeps the stop's routes whose object list
// contains that object, routeText joins them, and stopBalloon looks the name up by stop number and
// adds the title, icon and lines. stopNumberOf reads that number from the object.
StringList routesThrough(const TGazetteer& gazetteer, std::string_view stop, int objectIndex) {
    StringList routes, through;
    gazetteer.stations().routesOf(stop, routes);
    for (const std::string& route : routes) {
        const TIntegerList* objects = gazetteer.routes().find(route);
        if (objects && objects->contains(objectIndex)) through.push_back(route);
    }
    return through;
}

std::string routeText(const StringList& routes) {
    std::string text;
    for (std::size_t k = 0; k < routes.size(); ++k) {
        // Because k starts at 0, the text begins with a line break, so the routes start on the
        // line below the label; routes 11, 21 … start new lines.
        if (k % 10 == 0) text += "\n";
        text += routes[k] + ", ";
    }
    // Drops the trailing ", " of the last route; an empty list leaves the text empty.
    if (text.size() >= 2) text.resize(text.size() - 2);
    return text;
}

std::optional<TBalloon> stopBalloon(const TGazetteer& gazetteer, int stopNumber, int objectIndex) {
    const auto& stops = gazetteer.stopList();
    if (stopNumber < 0 || static_cast<std::size_t>(stopNumber) >= stops.size()) return std::nullopt;
    const std::string& name = stops[static_cast<std::size_t>(stopNumber)].name;
    const std::string routes = routeText(routesThrough(gazetteer, name, objectIndex));
    return TBalloon{cp1251::fromUtf8("Остановка"),
                    14,
                    {name, "---------------------", cp1251::fromUtf8("Маршруты: ") + routes}};
}

std::optional<int> stopNumberOf(const map::TORXMapObjectMem& object) {
    const std::vector<std::uint8_t>* extra = object.extra();
    if (!extra || extra->size() < 4) return std::nullopt;
    // The two bytes are read little-endian: bytes 0x05 and 0x01 give 5 + 256 = 261.
    return (*extra)[2] | ((*extra)[3] << 8);
}

} // namespace kalvor::gazetteer
