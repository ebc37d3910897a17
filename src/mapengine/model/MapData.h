// SPDX-License-Identifier: MIT
#pragma once
// TMapData: everything a map holds apart from its view: the header values, the object list,
// the street and town dictionaries and the two class sets; loading (map file versions 1–14)
// and saving (version 14). The map control of the user interface owns one of these.
//
// Loading is synchronous on the caller's thread. Events are plain callbacks, called on that
// thread in this order: OnBeforeLoad, OnProgress (every 100 top-level objects and once at
// the end), OnChangeScale (the header's view scale is restored), OnAfterLoad. Problems with
// the file (unknown version, short header, damaged record) are reported through
// OnLoadProblem and in the returned TLoadReport; loading never throws for bad input.
#include "mapengine/model/ClassCodes.h"
#include "mapengine/model/MapHeader.h"
#include "mapengine/model/MapObject.h"
#include "mapengine/model/NameDictionary.h"
#include "mapengine/model/Stream.h"
#include "mapengine/model/TextMeasurer.h"
#include "mapengine/model/WorldRect.h"
#include "platform/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kalvor::map {

// What a load found. ObjectsDropped counts the top-level objects lost to damage: each one
// with damage inside its frame (reading went on after it), and where loading stopped at a
// record whose extent could not be made out, that record and, in versions 4–14, every
// announced object after it (maxObjects does not count). ObjectsDeleted counts those the
// validation pass removed. Each drop and each stop has its own problem line.
struct TLoadReport {
    std::int32_t Version = 0;
    std::int32_t ObjectsRead = 0;
    std::int32_t ObjectsDropped = 0;
    std::int32_t ObjectsDeleted = 0;
    std::vector<std::string> Problems; // UTF-8, one line each; empty for a sound file
    bool Clean() const { return Problems.empty(); }
};

// The validation pass that may follow loading: every top-level object is drawn once with
// DrawObject; one that fails (returns false or throws) is written to "errors.log" in
// LogFolder and deleted. An empty LogFolder writes no log; no DrawObject skips the pass.
struct TMapValidation {
    std::filesystem::path LogFolder; // the settings folder, never the current directory
    std::function<bool(const TORXMapObjectMem&)> DrawObject;
};

class TMapData {
public:
    TMapData();

    TMapHeader Header;
    TOrxMapList Objects; // the top-level objects in drawing order within a plane
    TNameDictionary Streets;
    TNameDictionary Towns;
    TClassSet FilterSet;   // all classes at construction
    TClassSet PickableSet; // all classes but 0 at construction

    std::function<void()> OnBeforeLoad;
    std::function<void(int position)> OnProgress; // 0 … 100
    std::function<void()> OnChangeScale;
    std::function<void()> OnAfterLoad;
    std::function<void(const std::string& problem)> OnLoadProblem; // UTF-8

    TMapValidation Validation;
    // Measures text boxes for ComputeQuad; not owned and must outlive this object. Without
    // one set, a font-free approximation is used.
    void SetTextMeasurer(const ITextMeasurer* measurer) { measurer_ = measurer; }
    const ITextMeasurer& TextMeasurer() const;

    // Replaces the map with the one read from `stream` at its current position. `validate`
    // runs the validation pass. `maxObjects` >= 1 stops a version-14 file after that many
    // top-level objects. Afterwards Header.ObjectCount equals Objects.size().
    TLoadReport LoadFromStream(TStream& stream, bool validate, std::int32_t maxObjects);

    // Writes the map as a version-14 file at the stream's position. The header's counts
    // come from the objects and dictionaries; extension records are written as 51 bytes.
    Status SaveToStream(TStream& stream) const;

    // Empties the map: objects, dictionaries, header (Scale 100).
    void Clear();

    // Dictionary operations; names are CP1251 and are trimmed and upper-cased.
    std::int32_t GetOrAddStreetCode(std::string_view name) { return Streets.GetOrAdd(name); }
    std::int32_t GetOrAddTownCode(std::string_view name) { return Towns.GetOrAdd(name); }
    std::int32_t FindStreetCode(std::string_view name) const { return Streets.Find(name); }
    std::int32_t FindTownCode(std::string_view name) const { return Towns.Find(name); }
    std::string StreetName(std::int32_t code) const { return Streets.NameOf(code); }
    std::string TownName(std::int32_t code) const { return Towns.NameOf(code); }
    // The resolved address of a record; all empty when HasAddress is not 1.
    TAdres ObjectAddress(const TORXMapObjectMem& object) const;

    // The rectangle around every top-level object's quad (all zero for an empty map);
    // recomputed at the end of loading and by RecomputeExtents.
    const TWorldRect& Extents() const { return extents_; }
    void RecomputeExtents();

    // Takes the next object ID from the header's counter.
    std::uint32_t NewId() { return static_cast<std::uint32_t>(Header.NextID++); }

private:
    void runValidation(TLoadReport& report);
    const ITextMeasurer* measurer_ = nullptr;
    TWorldRect extents_;
};

} // namespace kalvor::map
