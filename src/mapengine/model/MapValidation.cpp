// SPDX-License-Identifier: MIT
// The validation pass after loading: every object is drawn once; one that cannot be drawn
// is described in "errors.log" (CP1251, CR LF) and deleted.
#include "mapengine/model/MapData.h"

#include "mapengine/model/ObjectList.h"
#include "platform/Cp1251.h"

#include <cstdio>
#include <ctime>
#include <fstream>

namespace kalvor::map {
namespace {

// Gives the current local time as day.month.year hours:minutes:seconds to stamp each log entry;
// localtime_r fills the caller's own tm, so no shared static result is used.
std::string now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &local);
    return buf;
}

// Builds one log entry for the object at `index`: the labels are written here in UTF-8 and
// converted to CP1251, lines end in CR LF, the address lines appear only when HasAddress is 1, and
// the coordinates appear only for point types.
std::string describe(const TMapData& map, const TORXMapObjectMem& o, std::size_t index) {
    const char* nl = "\r\n";
    auto cp = [](const char* utf8) { return cp1251::fromUtf8(utf8); };
    std::string s;
    s += cp("ДАТА КОРРЕКЦИИ:") + now() + nl;
    s += std::string("========================") + nl;
    s += cp("порядковый # объекта:") + std::to_string(index) + nl;
    s += cp("ID объекта:") + std::to_string(o.ID) + nl;
    s += cp("Размер информации о форме объекта:") + std::to_string(o.Count) + nl;
    s += cp("Наличие адреса:") + (o.HasAddress == 1 ? "TRUE" : "FALSE") + nl;
    if (o.HasAddress == 1) {
        TAdres a = map.ObjectAddress(o);
        s += "Town=\"" + a.Town + "\" Street=\"" + a.Street + "\" House=\"" + a.House + "\"" + nl;
        // The corner building's second address is labelled Street1/House1 in the log.
        s += "Street1=\"" + a.Street2 + "\" House1=\"" + a.House2 + "\"" + nl;
    }
    s += cp("Тип объекта:") + ObjTypeName(o.ObjType) + nl;
    if (IsPointType(o.ObjType)) {
        s += std::string("-> ") + cp("Координаты объекта") + " <-" + nl;
        char line[128];
        for (const auto& p : o.Points) {
            // One point per line with twelve decimals; the floats are widened to double for the
            // varargs call.
            std::snprintf(line, sizeof line, "X=%.12f Y=%.12f", static_cast<double>(p.X),
                          static_cast<double>(p.Y));
            s += line;
            s += nl;
        }
    }
    s += std::string("------------------------------") + nl + nl + nl;
    return s;
}

} // namespace

// Does nothing without a DrawObject callback. The log is optional. If it cannot be opened, the
// problem goes to OnLoadProblem and the report, and validation still runs without logging.
void TMapData::runValidation(TLoadReport& report) {
    if (!Validation.DrawObject) return;
    std::ofstream log;
    if (!Validation.LogFolder.empty()) {
        log.open(Validation.LogFolder / "errors.log", std::ios::binary | std::ios::trunc);
        if (!log) {
            std::string text = "cannot write " + (Validation.LogFolder / "errors.log").string();
            if (OnLoadProblem) OnLoadProblem(text);
            report.Problems.push_back(text);
        }
    }
    std::size_t i = 0;
    // The size is read again on each pass because deletions shrink the list. For A, B, C with B
    // failing, i stays 1 after the delete and then names C.
    while (i < Objects.size()) {
        bool drawn = false;
        try {
            drawn = Validation.DrawObject(Objects[i]);
        } catch (...) {
            drawn = false;
        }
        if (drawn) {
            ++i;
            continue;
        }
        // The entry is written before the delete, while the record still exists.
        if (log) log << describe(*this, Objects[i], i);
        DeleteObjectAt(Objects, i); // the same i now names the next object
        ++report.ObjectsDeleted;
    }
}

} // namespace kalvor::map
