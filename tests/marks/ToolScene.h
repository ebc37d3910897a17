// SPDX-License-Identifier: MIT
#pragma once
// A map control without a window for the note and text tools: a 400 × 300 view at scale 100
// whose top-left corner is world (0, 0), so a pixel is a world unit; no edge scrolling; class
// 0 pickable. The
// dialogs are scripted: each showing runs the test's function on the fields or the session.
#include "mapengine/instruments/MapInstruments.h"
#include "mapengine/render/MapView.h"
#include "marks/NoteTool.h"
#include "marks/TextTool.h"

#include <functional>
#include <vector>

namespace kalvor::test {

struct ScriptedNoteDialog final : marks::INoteDialog {
    marks::TNoteResult Execute(marks::TNoteFields& fields, render::TOrxIcon&) override {
        ++shown;
        shownFields = fields;
        return script ? script(fields) : marks::nrCancel;
    }
    std::function<marks::TNoteResult(marks::TNoteFields&)> script;
    marks::TNoteFields shownFields;
    int shown = 0;
};

struct ScriptedTextDialog final : marks::ITextDialog {
    void Execute(marks::TTextSession& session) override {
        ++shown;
        if (script) script(session);
    }
    std::function<void(marks::TTextSession&)> script;
    int shown = 0;
};

struct ToolScene {
    ToolScene() {
        view.Options().mpNoScroll = true;
        // New objects get class 0, which a map leaves unpickable; the tests open them again.
        view.Lookup().SetClassPickable(0, true);
        view.Resize(400, 300);
        view.View().RestoreView(100, 0, 0);
        notes.Hooks.OnAfterCreateObject = [this](map::TORXMapObjectMem& o) {
            created.push_back(o.ID);
        };
        texts.Hooks.OnAfterCreateObject = notes.Hooks.OnAfterCreateObject;
    }
    void click(instruments::TInstrument tool, int x, int y,
               instruments::TMouseButton button = instruments::mbLeft) {
        tools.SetInstrument(tool);
        tools.Press(QPoint(x, y), button, 0);
        tools.Release(QPoint(x, y), button, 0);
    }
    map::TOrxMapList& objects() { return view.Map().Objects; }
    std::vector<std::int32_t> undoKinds() {
        std::vector<std::int32_t> kinds;
        for (const auto& e : view.Editor().Journal().Entries())
            kinds.push_back(e.Operation);
        return kinds;
    }

    render::TMapView view;
    instruments::TMapInstruments tools{view, view.Lookup(), nullptr};
    ScriptedNoteDialog noteDialog;
    ScriptedTextDialog textDialog;
    marks::TNoteTool notes{view, tools, noteDialog};
    marks::TTextTool texts{view, tools, textDialog};
    std::vector<std::uint32_t> created; // OnAfterCreateObject, by ID
};

// Types text into a session one character at a time, as the dialog's text field reports it.
inline void typeInto(marks::TTextSession& s, const std::string& word) {
    const map::TORXMapText& t = s.Initial();
    std::string text = t.Text;
    for (char c : word) {
        text += c;
        s.Change(t.Angle, t.FontIndex, t.Size, text);
    }
}

} // namespace kalvor::test
