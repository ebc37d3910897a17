// SPDX-License-Identifier: MIT
#include "EditEvents.h"

#include <charconv>
#include <sstream>

namespace kalvor::cli {
namespace {

using namespace instruments;

// Text of only blanks gives an empty string.
std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Each part is trimmed. "a;;b" yields an empty middle part; a trailing separator adds no empty
// last part.
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by))
        out.push_back(trimmed(part));
    return out;
}

// The whole string must be one integer; '-' is accepted, but '+' and empty text are not.
bool whole(const std::string& s, int& value) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && p == end && !s.empty();
}

// "X,Y" followed by the flags allowed.
bool point(const std::string& text, TEditEvent& e, bool rightAllowed, bool shiftAllowed) {
    const std::vector<std::string> parts = split(text, ',');
    int x = 0, y = 0;
    if (parts.size() < 2 || !whole(parts[0], x) || !whole(parts[1], y)) return false;
    e.At = QPoint(x, y);
    for (std::size_t i = 2; i < parts.size(); ++i) {
        if (parts[i] == "right" && rightAllowed && !e.Right)
            e.Right = true;
        else if (parts[i] == "shift" && shiftAllowed && !e.Shift)
            e.Shift = true;
        else
            return false;
    }
    return true;
}

bool toolOf(const std::string& name, TInstrument& tool) {
    static const std::pair<const char*, TInstrument> kTools[] = {
        {"pick", iPick},
        {"polygon", iPolygon},
        {"line", iLine},
        {"rectangle", iRectangle},
        {"ellipse", iEllipse},
        {"bezier", iBezier},
        {"bezierfill", iBezierFill},
    };
    for (const auto& [n, t] : kTools)
        if (name == n) return tool = t, true;
    return false;
}

} // namespace

std::vector<TEditEvent> ParseEditEvents(const std::string& text, std::string& error) {
    std::vector<TEditEvent> events;
    for (const std::string& item : split(text, ';')) {
        // Empty items are skipped, so a trailing or doubled ';' does no harm.
        if (item.empty()) continue;
        const auto space = item.find_first_of(" \t");
        const std::string word = item.substr(0, space);
        // The word runs up to the first blank or tab; the rest is trimmed and may be empty.
        const std::string rest = space == std::string::npos ? "" : trimmed(item.substr(space));
        TEditEvent e;
        bool ok = false;
        if (word == "tool") {
            e.Kind = TEditEvent::Tool;
            ok = toolOf(rest, e.Instrument);
            // An unknown tool gets its own message; any other failure gets the general one below.
            if (!ok) {
                error = "unknown tool \"" + rest + "\" in \"" + item + "\"";
                return {};
            }
        } else if (word == "press") {
            e.Kind = TEditEvent::Press;
            ok = point(rest, e, true, true);
        } else if (word == "move") {
            e.Kind = TEditEvent::Move;
            ok = point(rest, e, false, true);
        } else if (word == "release") {
            e.Kind = TEditEvent::Release;
            ok = point(rest, e, false, false);
        } else if (word == "dblclick") {
            e.Kind = TEditEvent::DoubleClick;
            ok = point(rest, e, false, false);
        } else if (word == "menu") {
            e.Kind = TEditEvent::Menu;
            e.Name = rest;
            ok = !rest.empty();
        }
        // An unrecognized word leaves ok false and ends here too. Every failure returns no events
        // at all.
        if (!ok) {
            error = "unknown or malformed event \"" + item + "\"";
            return {};
        }
        events.push_back(std::move(e));
    }
    // All items empty also sets an error, though the returned vector is empty either way.
    if (events.empty()) error = "--events names no event";
    return events;
}

} // namespace kalvor::cli
