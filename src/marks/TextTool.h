// SPDX-License-Identifier: MIT
#pragma once
// TTextTool: the text-label instrument (iText). A press on a label opens it in the text
// dialog; a press anywhere else starts a new label there (the default text record at the
// pointer, empty) and opens it. Every change in the dialog is stored at once, so the label
// on the map follows each keystroke. The tool registers itself with the instruments for iText
// and does nothing while the map is not editable.
//
// Undo: each showing of the dialog records one entry, at its first change that stores
// something: "created" for a new label (taking it back removes the label), "changed" with
// the label as it was for an existing one (taking it back restores it).
//
// A label is never left empty: a new one closed empty is not kept, an existing one closed
// empty gets its text back. OnAfterCreateObject fires when a new label was kept.
//
// The view and the instruments must outlive the tool; the dialog is not owned. Text is CP1251.
#include "mapengine/instruments/MapInstruments.h"
#include "marks/ToolHooks.h"

#include <string>
#include <vector>

namespace kalvor::marks {

class TTextTool;

// One showing of the text dialog: what it starts from, and where its changes go.
class TTextSession {
public:
    // The two font faces; the position of a face is the text's FontIndex.
    std::vector<std::string> Faces() const;
    // The label as the dialog opens: anchor, angle (tenths of a degree), face, size, text.
    const map::TORXMapText& Initial() const { return initial_; }
    // A control changed: the label takes these values and is stored (an empty text is not).
    void Change(std::int32_t angle, std::uint8_t fontIndex, float size, const std::string& text);

private:
    friend class TTextTool;
    TTextSession(TTextTool& tool, bool existing);
    TTextTool& tool_;
    bool existing_;
    map::TORXMapText initial_;
};

class ITextDialog {
public:
    virtual ~ITextDialog() = default;
    // Shows the session's label (modal) and calls Change for every change until it closes.
    virtual void Execute(TTextSession& session) = 0;
};

class TTextTool final : public instruments::IInstrumentHandler {
public:
    TTextTool(render::TMapView& view, instruments::TMapInstruments& instruments,
              ITextDialog& dialog);
    ~TTextTool() override;
    TTextTool(const TTextTool&) = delete;
    TTextTool& operator=(const TTextTool&) = delete;

    TToolHooks Hooks;
    // What a new label starts from (its anchor is the press point, its text empty).
    map::TORXMapText DefaultText{0, 0, 0, 0, 10.0f, {}};

    void Press(const instruments::TPointerEvent& e) override;

private:
    friend class TTextSession;
    void editExisting(int index);
    void createAt(map::TMapPoint world);
    void show(TTextSession& session);
    void apply(const map::TORXMapText& text);

    render::TMapView& view_;
    instruments::TMapInstruments& instruments_;
    ITextDialog& dialog_;
};

} // namespace kalvor::marks
