// SPDX-License-Identifier: MIT
#pragma once
// TMapClick: what a click on the city map does, without a window. The map reports the
// objects under the pointer (the lookup's candidate list); one of them is chosen by the rank
// of its class (logo 32, rubric marker 31, stop 2, building 1, street line 3, anything else;
// the first candidate wins among equals) and acted on by its class:
//   building  – located; its balloon; blinks; the organisations at both its addresses are
//               listed (street texts and house texts each joined by "$", an empty house as
//               "none", mode Contains); a house light marks it;
//   stop      – selection kind 2, the stop balloon, blinks, the transport page;
//   street    – selection kind 1, the street of the segment storage at the position in the
//               object's extension bytes 2–3 blinks with a balloon;
//   area      – selection kind 4, a balloon with the area's name;
//   light     – the building of the house light blinks, centred, with one light;
//   marker    – the marker is shown selected; the organisations of the current rubric at
//               its address are listed;
//   logo      – the logo's organisation is listed, or its address opened.
// The window, kalvor-cli and the tests drive the same object; what only a window can do
// (balloons, pages, the criteria panel, opening addresses) goes out through the callbacks,
// each optional. Texts are CP1251. Single-threaded.
#include "citymap/CityMap.h"
#include "citymap/MapLook.h"
#include "gazetteer/Balloon.h"
#include "gazetteer/Selection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kalvor::gazetteer {
class TGazetteer;
}
namespace kalvor::directory {
class TOrgSearch;
}

namespace kalvor::citymap {

// Class codes the click tells apart.
inline constexpr std::int32_t kClassBuilding = 1;
inline constexpr std::int32_t kClassStop = 2;
inline constexpr std::int32_t kClassStreet = 3;
inline constexpr std::int32_t kClassArea = 8;
inline constexpr std::int32_t kClassArea2 = 22;
inline constexpr std::int32_t kClassRoute = 24;
inline constexpr std::int32_t kClassHouseLight = 30;
inline constexpr std::int32_t kClassRubricMarker = 31;
inline constexpr std::int32_t kClassLogo = 32;

// The rank of a class for the click: 5 for logos down to 1 for street lines, 0 otherwise.
int ClickRank(std::int32_t cls);
// The candidate with the highest ranked class (the first among equals), or -1 when there is
// none. Candidates are indices into `objects`; those outside it are skipped.
int ChooseClicked(const map::TOrxMapList& objects, std::span<const int> candidates);

enum class TClickBranch { Building, Stop, Street, Area, Light, Marker, Logo, Other };
// "building", "stop", "street", "area", "light", "marker", "logo", "other".
const char* BranchName(TClickBranch branch);

// What one click did, for the window and for kalvor-cli.
struct TClickOutcome {
    int Chosen = -1; // index of the chosen object, -1 when nothing was hit
    std::int32_t Class = 0;
    TClickBranch Branch = TClickBranch::Other;
    std::optional<gazetteer::TBalloon> Balloon;
    float BalloonX = 0, BalloonY = 0; // world point the balloon stands at
    bool Searched = false;            // a list statement was asked for
    std::string SearchError;          // its failure, for people (UTF-8); empty when none
};

class TMapClick {
public:
    // All three must outlive this object. The gazetteer names streets, stops and areas; the
    // selection is the program's, which the clicks replace.
    TMapClick(TtrCityMap& map, gazetteer::TGazetteer& gazetteer, gazetteer::TSelection& selection);

    // The organisation search the lists run through (not owned); null: no lists.
    directory::TOrgSearch* Search = nullptr;

    // What building balloons name beyond the object (the area list is the gazetteer's).
    gazetteer::TBalloonContext Balloons;
    // The logo placed as the object with this ID (nothing: not a logo).
    std::function<std::optional<TLogoInfo>(std::int32_t objectId)> LogoOf;

    std::function<void()> HideBalloon;
    std::function<void(const gazetteer::TBalloon& balloon, float worldX, float worldY)> ShowBalloon;
    std::function<void()> EmptyCriteria;        // unticks "Искать в найденном" too
    std::function<void()> ShowOrganisationPage; // the information pages' first tab
    std::function<void(const std::string& stop)> ShowTransportPage;
    std::function<void(const std::string& address)> OpenAddress;
    std::function<void()> SelectionChanged; // the selection display is refreshed

    // Acts on a completed pick whose hits are `candidates`. Nothing happens when there are
    // none.
    TClickOutcome Click(std::span<const int> candidates);

    const gazetteer::TSelection& Selection() const { return selection_; }

private:
    void building(int index, TClickOutcome& out);
    void stop(int index, TClickOutcome& out);
    void street(int index, TClickOutcome& out);
    void area(int index, TClickOutcome& out);
    void light(int index, TClickOutcome& out);
    void marker(int index, TClickOutcome& out);
    void logo(int index, TClickOutcome& out);
    void unselectMarker();
    void blink(int index);
    void balloon(TClickOutcome& out, gazetteer::TBalloon text, int index);

    TtrCityMap& map_;
    gazetteer::TGazetteer& gazetteer_;
    gazetteer::TSelection& selection_;
    std::string selectedMarker_; // the key text of the marker shown selected
};

} // namespace kalvor::citymap
