// SPDX-License-Identifier: MIT
#pragma once
// The balloon of a stop point on the map: "Остановка" (icon 14) with the stop's name, the
// separator and "Маршруты: " followed by the routes of the stop (StationsSt.kdb order) whose
// map objects include this very stop object. The route text breaks the line before the 1st,
// 11th, 21st … route, so ten routes stand on a line below the label. Texts CP1251.
#include "gazetteer/Balloon.h"
#include "gazetteer/Gazetteer.h"

#include <optional>

namespace kalvor::gazetteer {

// The routes of the stop whose objects include the object at `objectIndex`, in the order of
// the stop's route list.
StringList routesThrough(const TGazetteer& gazetteer, std::string_view stop, int objectIndex);

// The route text: each route followed by ", ", a line break before every tenth from the
// first on, the last ", " removed.
std::string routeText(const StringList& routes);

// The balloon of the stop object at `objectIndex` whose stop number (extension bytes 2–3) is
// `stopNumber`; nothing when the number is not a line of the stop list.
std::optional<TBalloon> stopBalloon(const TGazetteer& gazetteer, int stopNumber, int objectIndex);

// The stop number an object carries in its extension bytes 2–3 (unsigned 16-bit); nothing
// without an extension record of at least four bytes.
std::optional<int> stopNumberOf(const map::TORXMapObjectMem& object);

} // namespace kalvor::gazetteer
