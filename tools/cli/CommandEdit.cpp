// SPDX-License-Identifier: MIT
// kalvor-cli edit: replays pointer events through the map control's object editing (the
// control's own option defaults: editing on, 20 undo levels, the built-in object menu) and
// writes the edited map as a new scrambled version-14 file with the key it was read with.
//   edit IN.kdb --out OUT.kdb --events "E; E; ..." [--key N] [--json]
//        --width W --height H (--center X,Y | --street S --house H) --scale S
//        [--aa 0|1|2] [--3d] [--numbers]
// The events are those of EditEvents.h. --json prints {"objects", "created", "deleted",
// "undo"}: the IDs of the objects that are new and gone, and the operation kinds of the undo
// journal's entries, oldest first. Any fault (an unknown event, tool or menu item, a missing,
// unreadable or damaged IN, OUT the same file as IN, a view that cannot be shown) is reported
// with exit code 2 and nothing is written.
#include "CommandRegistry.h"
#include "EditEvents.h"
#include "MapSaving.h"
#include "MapViewArgs.h"

#include "app/EditionInfo.h"
#include "mapengine/instruments/DrawingTools.h"
#include "mapengine/instruments/EditController.h"
#include "mapengine/instruments/MapInstruments.h"
#include "mapengine/instruments/ObjectMenu.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace kalvor::cli {
namespace {

using namespace instruments;

int fail(const std::string& message) {
    std::cerr << "edit: " << message << "\n";
    return 2;
}

std::set<std::uint32_t> idsOf(const map::TMapData& map) {
    std::set<std::uint32_t> ids;
    for (const auto& o : map.Objects)
        ids.insert(o.ID);
    return ids;
}

std::string listText(const std::vector<long long>& values, const char* separator) {
    std::ostringstream out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i ? separator : "") << values[i];
    return out.str();
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::exists(b, ec)) return std::filesystem::equivalent(a, b, ec);
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

// Plays the events; an error text when one cannot be carried out.
std::string replay(const std::vector<TEditEvent>& events, TMapInstruments& tools,
                   TEditController& edit) {
    TMouseButton last = mbLeft;
    for (const TEditEvent& e : events) {
        const TShiftState shift = e.Shift ? ssShift : 0;
        switch (e.Kind) {
        case TEditEvent::Tool:
            tools.SetInstrument(e.Instrument);
            break;
        case TEditEvent::Press:
            last = e.Right ? mbRight : mbLeft;
            tools.Press(e.At, last, shift);
            break;
        case TEditEvent::Move:
            tools.Move(e.At, shift);
            break;
        case TEditEvent::Release:
            tools.Release(e.At, last, 0);
            break;
        case TEditEvent::DoubleClick:
            tools.DoubleClick(e.At, mbLeft, 0);
            break;
        case TEditEvent::Menu: {
            const TMenuDescription& menu = edit.LastMenu();
            const bool offered = std::any_of(menu.begin(), menu.end(), [&](const TMenuItem& i) {
                return i.Name == e.Name && i.Caption != QLatin1String("-");
            });
            if (!offered) return "no item \"" + e.Name + "\" in the menu of the last right press";
            if (!edit.Command(e.Name)) return "the menu item \"" + e.Name + "\" did nothing";
            break;
        }
        }
    }
    return {};
}

int runEdit(const std::vector<std::string>& args) {
    const auto app = makeGuiApplication();
    const std::vector<std::string> files =
        positional(args, {"--out", "--events", "--key", "--width", "--height", "--center",
                          "--street", "--house", "--scale", "--aa", "--edition"});
    if (files.size() != 1) return fail("give one map file to edit (IN.kdb)");
    const std::filesystem::path in = files[0];
    const std::filesystem::path out = optionValue(args, "--out");
    if (out.empty()) return fail("--out OUT.kdb is missing");
    std::uint8_t key = editionInfo().mapScrambleKey;
    if (const std::string k = optionValue(args, "--key"); !k.empty()) {
        const auto n = parseNumber(k);
        if (!n || *n < 0 || *n > 255 || *n != static_cast<int>(*n))
            return fail("--key must be a whole number from 0 to 255");
        key = static_cast<std::uint8_t>(*n);
    }
    std::string error;
    const std::vector<TEditEvent> events = ParseEditEvents(optionValue(args, "--events"), error);
    if (events.empty()) return fail(error);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(in, ec)) return fail("no map file " + in.string());
    if (!std::ifstream(in, std::ios::binary)) return fail("cannot read " + in.string());
    if (sameFile(in, out)) return fail("OUT is the file being edited: " + out.string());

    render::TMapView view;
    // A damaged map is refused: writing what could be read of it would lose the rest.
    if (const std::string e = loadMapView(args, view, in, key, true); !e.empty()) return fail(e);
    // Objects drawn here get class 0, which a map leaves out of picking; an editor picks them
    // too, so that what was drawn can be moved and reshaped (the set is not stored in the file).
    view.Lookup().SetClassPickable(0, true);
    const std::set<std::uint32_t> before = idsOf(view.Map());

    TMapInstruments tools(view, view.Lookup(), nullptr);
    TObjectCommands commands(view);
    TEditController edit(tools, view, commands);
    // The drawing instruments, beside the controller over the same instruments, editor,
    // lookup and options; what they draw shows its vertex handles.
    TDrawingTools drawing(tools, view.Editor(), view.Lookup(), view.Options());
    drawing.SetHandleMode = [&edit](int mode) { edit.SetMode(mode); };
    if (const std::string e = replay(events, tools, edit); !e.empty()) return fail(e);

    if (auto saved = mapedit::SaveMapAs(view.Map(), out, in, key); !saved)
        return fail(saved.error().message);

    const std::set<std::uint32_t> after = idsOf(view.Map());
    std::vector<long long> created, deleted, undo;
    for (std::uint32_t id : after)
        if (!before.contains(id)) created.push_back(id);
    for (std::uint32_t id : before)
        if (!after.contains(id)) deleted.push_back(id);
    for (const auto& entry : view.Editor().Journal().Entries())
        undo.push_back(entry.Operation);
    const std::size_t objects = view.Map().Objects.size();
    if (hasFlag(args, "--json")) {
        std::cout << "{\"objects\": " << objects << ", \"created\": [" << listText(created, ", ")
                  << "], \"deleted\": [" << listText(deleted, ", ") << "], \"undo\": ["
                  << listText(undo, ", ") << "]}\n";
    } else {
        std::cout << out.string() << ": " << objects << " objects; created "
                  << (created.empty() ? "none" : listText(created, " ")) << "; deleted "
                  << (deleted.empty() ? "none" : listText(deleted, " ")) << "; undo "
                  << (undo.empty() ? "empty" : listText(undo, " ")) << "\n";
    }
    return 0;
}

const bool registered = registerCommand(
    {"edit",
     "edit IN.kdb --out OUT.kdb --events \"E; E; ...\" [--key N] [--json]\n"
     "        --width W --height H (--center X,Y | --street S --house H) --scale S\n"
     "        [--aa 0|1|2] [--3d] [--numbers]\n"
     "  replays pointer events (device pixels) through the map's object editing and writes\n"
     "  the result as a new map file: tool pick|polygon|line|rectangle|ellipse|bezier|\n"
     "  bezierfill; press X,Y[,right][,shift]; move X,Y[,shift]; release X,Y; dblclick X,Y;\n"
     "  menu NAME (an item of the menu the last right press built)",
     &runEdit});

} // namespace
} // namespace kalvor::cli
