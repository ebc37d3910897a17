// SPDX-License-Identifier: MIT
#pragma once
// A city map for the address and transport searches' tests: it records every call as a line
// ("blink 3 4", "show 3 4", "balloon 20 <text>", "styles 7 8", ...), finds the buildings
// registered with addBuilding and keeps the styles written into registered objects.
#include "gazetteer/Balloon.h"
#include "gazetteer/BuildingExtra.h"
#include "gazetteer/LocateMap.h"
#include "platform/Cp1251.h"
#include "support/gazetteer/GazetteerFixture.h"

#include <map>
#include <string>
#include <vector>

namespace kalvor::test {

// Every index below `count` is an object; registered buildings carry an address and an
// extension record.
class RecordingLocateMap final : public gazetteer::TLocateMap {
public:
    // One line per call, in call order. Tests compare against these lines.
    std::vector<std::string> calls;
    // Only indices registered with addBuilding have an entry here.
    std::map<int, map::TAdres> addresses;
    std::map<int, map::TORXMapObjectMem> objects;
    // The default matches the object count of the small gazetteer.
    int count = kSmallGazetteerObjects;

    // Class 1 and the encoded extension record mark the object as a building. Registering the same
    // index again replaces its address and record. The index is returned so a call can be used
    // where the index is needed.
    int addBuilding(int index, map::TAdres a, const gazetteer::TBuildingExtra& e, float height) {
        addresses[index] = std::move(a);
        auto& o = objects[index];
        o.Class = 1;
        o.Height = height;
        o.SetExtra(e.encode());
        return index;
    }

    // Either of an address's two street and house pairs matches, case-insensitively in CP1251.
    // std::map walks indices in ascending order, so the lowest matching index wins; -1 means no
    // match.
    int findHouse(std::string_view street, std::string_view house) override {
        for (const auto& [i, a] : addresses)
            if ((cp1251::equalsNoCase(a.Street, street) && cp1251::equalsNoCase(a.House, house)) ||
                (cp1251::equalsNoCase(a.Street2, street) && cp1251::equalsNoCase(a.House2, house)))
                return i;
        return -1;
    }
    const map::TORXMapObjectMem* object(int index) const override {
        if (auto it = objects.find(index); it != objects.end()) return &it->second;
        // A registered object is returned first. Any other index in [0, count) shares the one
        // default object `plain_`, and anything outside that range gets nullptr.
        return index >= 0 && index < count ? &plain_ : nullptr;
    }
    map::TAdres objectAddress(int index) const override {
        auto it = addresses.find(index);
        // An unregistered index gives an empty address rather than failing.
        return it == addresses.end() ? map::TAdres{} : it->second;
    }
    // The single index is wrapped in a one-element span so it logs like the list calls, e.g.
    // "select 3".
    void selectObject(int index) override { log("select", std::span<const int>(&index, 1)); }
    void blink(std::span<const int> indices) override { log("blink", indices); }
    void stopBlinking() override { calls.push_back("stop"); }
    void showObjects(std::span<const int> indices) override { log("show", indices); }
    void showObjectsKeepScale(std::span<const int> indices) override { log("keep", indices); }
    void clearHouseLights() override { calls.push_back("lights off"); }
    void addHouseLight(std::string_view street, std::string_view house, int index) override {
        // Texts are converted to UTF-8 so tests can compare with readable lines, e.g. "light
        // Ленина ул., 1 3".
        calls.push_back("light " + cp1251::toUtf8(street) + ", " + cp1251::toUtf8(house) + " " +
                        std::to_string(index));
    }
    void showBalloon(const gazetteer::TBalloon& b, int index) override {
        calls.push_back("balloon " + std::to_string(index) + " " + cp1251::toUtf8(b.text()));
    }
    void showBalloonAt(const gazetteer::TBalloon& b, float x, float y) override {
        // std::to_string writes six decimals, e.g. "balloon at 1.500000,2.000000 <text>".
        calls.push_back("balloon at " + std::to_string(x) + "," + std::to_string(y) + " " +
                        cp1251::toUtf8(b.text()));
    }
    void hideBalloon() override { calls.push_back("hide"); }
    int objectCount() const override { return count; }
    // Only registered objects are searched, so an id never matches a plain object.
    int findById(std::uint32_t id) const override {
        for (const auto& [i, o] : objects)
            if (o.ID == id) return i;
        return -1;
    }
    // Registered objects take the styles; every call is logged as "styles i j ...".
    void setObjectStyles(std::span<const TObjectStyle> styles) override {
        std::vector<int> indices;
        for (const auto& s : styles) {
            indices.push_back(s.index);
            // Styles for unregistered indices are logged but not kept.
            if (auto it = objects.find(s.index); it != objects.end()) {
                it->second.Pen = s.pen;
                it->second.Brush = s.brush;
            }
        }
        log("styles", indices);
    }
    void redraw() override { calls.push_back("redraw"); }
    void showPoint(float x, float y) override {
        calls.push_back("point " + std::to_string(x) + "," + std::to_string(y));
    }

private:
    // The line is the word followed by each index after a space; an empty span logs the word
    // alone.
    void log(const char* what, std::span<const int> indices) {
        std::string line = what;
        for (int i : indices)
            line += " " + std::to_string(i);
        calls.push_back(line);
    }
    // The shared default returned for every unregistered index in range, so changes to it show
    // through all of them.
    map::TORXMapObjectMem plain_;
};

} // namespace kalvor::test
