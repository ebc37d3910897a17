// SPDX-License-Identifier: MIT
// The note and text tools over a map control without a window, with scripted dialogs: what
// is stored, what the undo journal gets, and what a cancelled or emptied dialog leaves.
#include "Cp1251Text.h"
#include "ToolScene.h"
#include "mapengine/edit/ShapeEdit.h"
#include "marks/NoteCategories.h"

#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

using instruments::iText;
using instruments::iZametka;
using marks::nrCancel;
using marks::nrSave;

// Builds a note object at (x, y), in the given library and icon, with the text "old" and class
// cls.
map::TORXMapObjectMem note(float x, float y, std::int32_t cls, std::string library = "Default",
                           std::string icon = "X") {
    map::TORXMapObjectMem o;
    o.SetZametka({x, y, library, icon, "old"});
    o.Class = cls;
    return o;
}

// Puts objects on the map as loading would.
void load(ToolScene& s, std::vector<map::TORXMapObjectMem> objects) {
    // IDs start at 1 and NextID is set one past the last, so two objects get IDs 1 and 2 and
    // NextID becomes 3. MapReplaced is called once the list is filled.
    std::uint32_t id = 1;
    for (auto& o : objects) {
        o.ID = id++;
        s.objects().push_back(std::move(o));
    }
    s.view.Map().Header.NextID = static_cast<std::int32_t>(id);
    s.view.MapReplaced();
}

// With editing off, neither tool opens its dialog, even though both scripts would save.
TEST(NoteAndTextTools, DoNothingWhileTheMapIsNotEditable) {
    ToolScene s;
    s.view.Options().mpEdit = false;
    s.noteDialog.script = [](marks::TNoteFields&) { return nrSave; };
    s.textDialog.script = [](marks::TTextSession& t) { typeInto(t, "word"); };
    s.click(iZametka, 100, 100);
    s.click(iText, 200, 100);
    EXPECT_EQ(s.noteDialog.shown + s.textDialog.shown, 0);
    EXPECT_TRUE(s.objects().empty());
    EXPECT_TRUE(s.view.Editor().Journal().Empty());
}

TEST(NoteTool, ACancelledNewNoteLeavesNoObjectAndNoUndoEntry) {
    ToolScene s;
    // With no script, the scripted dialog returns nrCancel.
    s.click(iZametka, 100, 100);
    EXPECT_EQ(s.noteDialog.shown, 1);
    EXPECT_TRUE(s.objects().empty());
    EXPECT_TRUE(s.view.Editor().Journal().Empty());
    EXPECT_TRUE(s.created.empty());
    EXPECT_FALSE(s.tools.ButtonDown()); // the opening press no longer counts as held
}

TEST(NoteTool, ASavedNewNoteStoresTheFieldsAndOneCreatedEntry) {
    ToolScene s;
    // CategoryOfClass gives the category index for map class 111. The dialog sets that index, and
    // the stored class reads back as 111.
    const int medicine = marks::CategoryOfClass(111);
    s.noteDialog.script = [&](marks::TNoteFields& f) {
        f.Text = cp("Аптека");
        f.Street = cp("  ЛЕНИНА  ");
        f.House = cp(" 12345678901234 ");
        f.Category = medicine;
        return nrSave;
    };
    // ToolScene maps a pixel to a world unit with (0, 0) at the top left, so the press at 120, 80
    // becomes the note's X and Y.
    s.click(iZametka, 120, 80);
    // A fresh note at the press point with the set's first library and its first icon.
    EXPECT_EQ(s.noteDialog.shownFields.Library, s.view.IconSet().LibraryName(0));
    EXPECT_EQ(s.noteDialog.shownFields.Icon,
              s.view.IconSet().IconName(s.view.IconSet().LibraryName(0), 0));
    EXPECT_FALSE(s.noteDialog.shownFields.Icon.empty());
    ASSERT_EQ(s.objects().size(), 1u);
    const map::TORXMapObjectMem& o = s.objects()[0];
    ASSERT_NE(o.zametka(), nullptr);
    EXPECT_EQ(o.zametka()->X, 120);
    EXPECT_EQ(o.zametka()->Y, 80);
    EXPECT_EQ(o.zametka()->Text, cp("Аптека"));
    EXPECT_EQ(o.Class, 111);
    // The address is read back from the map, with surrounding spaces trimmed from the street and
    // the house; the house's 14 digits are then cut.
    const map::TAdres a = s.view.Map().ObjectAddress(o);
    EXPECT_EQ(a.Street, cp("ЛЕНИНА"));
    EXPECT_EQ(a.House, "123456789012"); // cut to 12
    EXPECT_EQ(s.created, std::vector<std::uint32_t>{o.ID});
    // A single uoCreated entry, and Undo removes the object with it.
    EXPECT_EQ(s.undoKinds(), std::vector<std::int32_t>{map::uoCreated});
    EXPECT_TRUE(s.view.Editor().Undo());
    EXPECT_TRUE(s.objects().empty());
}

TEST(NoteTool, ANewNoteTakesTheLastSavedLibraryOrNothingFromAnEmptySet) {
    ToolScene s;
    // "Other" is a library without icons, added to the view's set.
    s.view.IconSet().AddEmptyLibrary("Other");
    s.noteDialog.script = [](marks::TNoteFields& f) {
        f.Library = "Other";
        f.Icon = {};
        return nrSave;
    };
    s.click(iZametka, 100, 100);
    // The tool remembers the library of the last saved note, and the next new note proposes it.
    EXPECT_EQ(s.notes.LastLibrary(), "Other");
    s.noteDialog.script = nullptr; // cancel
    s.click(iZametka, 300, 200);
    EXPECT_EQ(s.noteDialog.shownFields.Library, "Other");
    EXPECT_EQ(s.noteDialog.shownFields.Icon, ""); // "Other" has no icons

    render::TOrxIcon empty;
    s.view.SetIconSet(&empty);
    s.click(iZametka, 300, 200);
    EXPECT_EQ(s.noteDialog.shownFields.Library, "");
    EXPECT_EQ(s.noteDialog.shownFields.Icon, "");
    // An icon set with no libraries leaves both fields empty. The view is given nullptr before the
    // local set goes out of scope.
    s.view.SetIconSet(nullptr);
}

// Codes without a category of their own keep their class when the note is saved untouched;
// codes that share a name keep theirs too.
TEST(NoteTool, AnExistingNoteSavedUntouchedKeepsItsClassAndIcon) {
    // Each class gets a fresh scene. The icon "NoSuchIcon" is not in the library, yet it stays,
    // and an untouched save neither creates nor records anything.
    for (std::int32_t cls : {32, 31, 256, 300, 12, 111, 0}) {
        ToolScene s;
        load(s, {note(100, 100, cls, "Default", "NoSuchIcon")});
        s.noteDialog.script = [](marks::TNoteFields&) { return nrSave; };
        s.click(iZametka, 100, 100);
        ASSERT_EQ(s.noteDialog.shown, 1) << cls;
        EXPECT_EQ(s.noteDialog.shownFields.Text, "old");
        const int category = s.noteDialog.shownFields.Category;
        // A negative category means the dialog showed none for this class; any category shown must
        // carry the class's own code.
        if (category >= 0) {
            EXPECT_EQ(marks::NoteCategories()[std::size_t(category)].Code, cls);
        }
        ASSERT_EQ(s.objects().size(), 1u);
        EXPECT_EQ(s.objects()[0].Class, cls);
        EXPECT_EQ(s.objects()[0].zametka()->Icon.str(), "NoSuchIcon");
        EXPECT_TRUE(s.created.empty());
        EXPECT_TRUE(s.view.Editor().Journal().Empty()) << cls;
    }
}

// Cancelling discards both the changed text and the chosen category. A later save with the
// category of class 17 does set class 17.
TEST(NoteTool, AnExistingNoteTakesAChosenCategoryOrStaysOnCancel) {
    ToolScene s;
    load(s, {note(100, 100, 32)});
    s.noteDialog.script = [](marks::TNoteFields& f) {
        f.Text = "changed";
        f.Category = 0;
        return nrCancel;
    };
    s.click(iZametka, 100, 100);
    EXPECT_EQ(s.objects()[0].Class, 32);
    EXPECT_EQ(s.objects()[0].zametka()->Text, "old");
    // The editor's buffer also still holds the old text after the cancel.
    EXPECT_EQ(s.view.Editor().Buffer().zametka()->Text, "old");

    s.noteDialog.script = [](marks::TNoteFields& f) {
        f.Category = marks::CategoryOfClass(17);
        return nrSave;
    };
    s.click(iZametka, 100, 100);
    EXPECT_EQ(s.objects()[0].Class, 17);
}

TEST(TextTool, ANewLabelClosedEmptyCreatesNothing) {
    // One scene serves all rows, so each row also proves that the rows before it left nothing
    // behind.
    ToolScene s;
    struct Row {
        const char* name;
        std::function<void(marks::TTextSession&)> script;
    } rows[] = {
        {"untouched", nullptr},
        {"turned only", [](marks::TTextSession& t) { t.Change(900, 1, 20, ""); }},
        {"typed and erased",
         [](marks::TTextSession& t) {
             typeInto(t, "ab");
             // Change takes angle, font index, size and text, in the order typeInto passes them.
             t.Change(0, 0, 10, "a");
             t.Change(0, 0, 10, "");
         }},
    };
    for (const Row& row : rows) {
        s.textDialog.script = row.script;
        s.click(iText, 100, 100);
        EXPECT_TRUE(s.objects().empty()) << row.name;
        EXPECT_TRUE(s.view.Editor().Journal().Empty()) << row.name;
        EXPECT_TRUE(s.created.empty()) << row.name;
    }
}

TEST(TextTool, TypingANewWordLeavesOneLabelAndOneCreatedEntry) {
    ToolScene s;
    // DefaultText.Size is the size a new label's session starts with.
    s.texts.DefaultText.Size = 12;
    s.textDialog.script = [&](marks::TTextSession& t) {
        // The dialog offers the view's two fonts, FontSystem then FontSystem1.
        EXPECT_EQ(t.Faces(), (std::vector<std::string>{s.view.Options().FontSystem,
                                                       s.view.Options().FontSystem1}));
        EXPECT_EQ(t.Initial().Size, 12);
        typeInto(t, "word");
        ASSERT_EQ(s.objects().size(), 1u); // the label follows every keystroke
        EXPECT_EQ(s.objects()[0].text()->Text, "word");
        EXPECT_EQ(s.created.size(), 0u); // not before the dialog closes
    };
    // The label stands at the press point with size 12. Only once the dialog closes does it reach
    // OnAfterCreateObject, with a single uoCreated entry.
    s.click(iText, 150, 90);
    ASSERT_EQ(s.objects().size(), 1u);
    const map::TORXMapText* t = s.objects()[0].text();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->X, 150);
    EXPECT_EQ(t->Y, 90);
    EXPECT_EQ(t->Size, 12);
    EXPECT_EQ(s.created, std::vector<std::uint32_t>{s.objects()[0].ID});
    EXPECT_EQ(s.undoKinds(), std::vector<std::int32_t>{map::uoCreated});
    EXPECT_FALSE(s.tools.ButtonDown());
}

TEST(TextTool, EditingALabelRecordsItOnceAndUndoBringsItBack) {
    ToolScene s;
    s.textDialog.script = [](marks::TTextSession& t) { typeInto(t, "old"); };
    s.click(iText, 100, 100);
    // ClearUndo drops the label's creation entry, so the journal will show only the edit.
    s.view.Editor().ClearUndo();
    const map::TORXMapObjectMem before = s.objects()[0];

    s.textDialog.script = [](marks::TTextSession& t) {
        EXPECT_EQ(t.Initial().Text, "old");
        typeInto(t, " town");
        t.Change(3599, 1, 14, "old town");
    };
    // The click at 105, 105 opens the label made at 100, 100, so the session starts from its text
    // "old".
    s.click(iText, 105, 105);
    EXPECT_EQ(s.objects().size(), 1u);
    EXPECT_EQ(s.objects()[0].text()->Text, "old town");
    EXPECT_EQ(s.objects()[0].text()->Angle, 3599);
    // The several Change calls of one session give a single uoChanged entry, and Undo makes the
    // object equal its copy from before.
    EXPECT_EQ(s.undoKinds(), std::vector<std::int32_t>{map::uoChanged});
    EXPECT_TRUE(s.view.Editor().Undo());
    EXPECT_EQ(s.objects()[0], before);
}

TEST(TextTool, AnExistingLabelEmptiedKeepsItsOldText) {
    ToolScene s;
    s.textDialog.script = [](marks::TTextSession& t) { typeInto(t, "keep"); };
    s.click(iText, 100, 100);
    // An existing label is emptied either at once or letter by letter. Either way, the map keeps
    // one object, still reading "keep".
    for (auto script : std::vector<std::function<void(marks::TTextSession&)>>{
             [](marks::TTextSession& t) { t.Change(0, 0, 10, ""); },
             [](marks::TTextSession& t) {
                 t.Change(0, 0, 10, "kee");
                 t.Change(0, 0, 10, "k");
                 t.Change(0, 0, 10, "");
             }}) {
        s.textDialog.script = script;
        s.click(iText, 105, 105);
        ASSERT_EQ(s.objects().size(), 1u);
        EXPECT_EQ(s.objects()[0].text()->Text, "keep");
    }
}

} // namespace
} // namespace kalvor::test
