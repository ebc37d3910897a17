// SPDX-License-Identifier: MIT
// The note and text dialogs on a map window, driven with QTest: a click of the tool opens the
// dialog, the test fills it while it is shown modally and closes it, and the map's objects and
// undo journal are checked.
#include "Cp1251Text.h"
#include "TypeText.h"
#include "mapengine/ui/DataMap.h"
#include "mapengine/ui/OrxViewIcon.h"
#include "marks/NoteCategories.h"
#include "marks/ui/MapNoteTools.h"
#include "platform/Cp1251Qt.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace kalvor::test {
namespace {

using instruments::iText;
using instruments::iZametka;

// The scene is a 400×300 map with scrolling off, a view at scale 100 with its origin at 0,0, and
// class 0 made pickable. It counts every object reported through OnAfterCreateObject.
struct DialogScene {
    DialogScene() {
        map.resize(400, 300);
        view().Options().mpNoScroll = true;
        view().Lookup().SetClassPickable(0, true); // new labels get class 0
        view().Resize(400, 300);
        view().View().RestoreView(100, 0, 0);
        tools.OnAfterCreateObject = [this](map::TORXMapObjectMem&) { ++created; };
    }
    render::TMapView& view() { return map.MapView(); }
    map::TOrxMapList& objects() { return view().Map().Objects; }
    // The operation code of each undo journal entry, in journal order.
    std::vector<std::int32_t> undoKinds() {
        std::vector<std::int32_t> kinds;
        for (const auto& e : view().Editor().Journal().Entries())
            kinds.push_back(e.Operation);
        return kinds;
    }
    // Clicks the map with `tool`; `inDialog` runs on the dialog shown (it must close it).
    // Returns whether a dialog was shown.
    bool click(instruments::TInstrument tool, QPoint at, std::function<void(QDialog&)> inDialog) {
        map.Instruments().SetInstrument(tool);
        bool shown = false;
        // The zero-delay timer is queued before the click. The modal dialog's own event loop runs
        // it while the dialog is shown. If inDialog left the dialog open, it is rejected here, so
        // that exec returns and the test does not hang.
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                inDialog(*d);
                if (d->isVisible()) d->reject();
            }
        });
        QTest::mouseClick(&map, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents(); // the timer, when no dialog ran a loop
        return shown;
    }

    mapui::TDataMap map;
    marksui::TMapNoteTools tools{map};
    int created = 0;
};

// Looks a widget up by its object name, and records a failure naming it when it is missing.
template <class T> T* child(QDialog& d, const char* name) {
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// OK (Button1) gives Result 1. The street typed in lower case is stored in upper case in CP1251,
// the 14-digit house number is kept to its first 12 digits, and the category chosen for class 105
// gives the object class 105. Exactly one object is created, with one "created" undo entry.
TEST(NoteDialog, ShowsItsControlsAndStoresWhatWasTyped) {
    DialogScene s;
    const bool shown = s.click(iZametka, QPoint(120, 80), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u8("Заметка"));
        EXPECT_EQ(d.size(), QSize(559, 498));
        EXPECT_EQ(child<mapui::TOrxViewIcon>(d, "OrxViewIcon")->height(), 216);
        auto* categories = child<QComboBox>(d, "ComboBox1");
        EXPECT_EQ(categories->count(), int(marks::NoteCategories().size()));
        EXPECT_EQ(categories->itemText(0), u8("Не определен"));
        EXPECT_EQ(categories->itemData(22).toInt(), 100);
        EXPECT_EQ(child<QComboBox>(d, "NameLib")->count(), s.view().IconSet().LibraryCount());
        typeText(child<QLineEdit>(d, "Edit1"), u8("ленина"));
        typeText(child<QLineEdit>(d, "Edit2"), u8("12345678901234"));
        typeText(child<QPlainTextEdit>(d, "Memo1"), u8("Аптека"));
        categories->setCurrentIndex(marks::CategoryOfClass(105));
        QTest::mouseClick(child<QPushButton>(d, "Button1"), Qt::LeftButton);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(s.tools.NoteDialog().Result(), 1);
    ASSERT_EQ(s.objects().size(), 1u);
    const map::TORXMapObjectMem& o = s.objects()[0];
    EXPECT_EQ(o.Class, 105);
    EXPECT_EQ(o.zametka()->Text, cp("Аптека"));
    const map::TAdres a = s.view().Map().ObjectAddress(o);
    EXPECT_EQ(a.Street, cp("ЛЕНИНА"));
    EXPECT_EQ(a.House, "123456789012");
    EXPECT_EQ(s.created, 1);
    EXPECT_EQ(s.undoKinds(), std::vector<std::int32_t>{map::uoCreated});
}

// Cancel (Button2) gives Result 2, and no object, journal entry or creation callback remains.
TEST(NoteDialog, CancellingANewNoteLeavesNothing) {
    DialogScene s;
    ASSERT_TRUE(s.click(iZametka, QPoint(100, 100), [](QDialog& d) {
        QTest::mouseClick(child<QPushButton>(d, "Button2"), Qt::LeftButton);
    }));
    EXPECT_EQ(s.tools.NoteDialog().Result(), 2);
    EXPECT_TRUE(s.objects().empty());
    EXPECT_TRUE(s.view().Editor().Journal().Empty());
    EXPECT_EQ(s.created, 0);
}

// A note of class 32 already sits at 100,100, and clicking there edits it rather than adding
// another. Class 32 has no category, so the combo shows no item, and OK keeps the class, library
// and icon names unchanged.
TEST(NoteDialog, ANoteWithoutACategoryKeepsItsClassAndIconNames) {
    DialogScene s;
    map::TORXMapObjectMem logo;
    logo.SetZametka({100, 100, "Logos", "Firm7", "old"});
    logo.Class = 32;
    logo.ID = 1;
    s.objects().push_back(logo);
    s.view().Map().Header.NextID = 2;
    s.view().MapReplaced();
    ASSERT_TRUE(s.click(iZametka, QPoint(100, 100), [](QDialog& d) {
        EXPECT_EQ(child<QComboBox>(d, "ComboBox1")->currentIndex(), -1);
        QTest::mouseClick(child<QPushButton>(d, "Button1"), Qt::LeftButton);
    }));
    ASSERT_EQ(s.objects().size(), 1u);
    EXPECT_EQ(s.objects()[0].Class, 32);
    EXPECT_EQ(s.objects()[0].zametka()->Library.str(), "Logos");
    EXPECT_EQ(s.objects()[0].zametka()->Icon.str(), "Firm7");
}

// With an icon set that has no libraries, the library combo is empty and the note stores empty
// names. The set is cleared before `empty` goes out of scope because the view holds only its
// address.
TEST(NoteDialog, AnEmptyIconSetGivesEmptyNames) {
    DialogScene s;
    render::TOrxIcon empty;
    s.view().SetIconSet(&empty);
    ASSERT_TRUE(s.click(iZametka, QPoint(100, 100), [](QDialog& d) {
        EXPECT_EQ(child<QComboBox>(d, "NameLib")->count(), 0);
        QTest::mouseClick(child<QPushButton>(d, "Button1"), Qt::LeftButton);
    }));
    ASSERT_EQ(s.objects().size(), 1u);
    EXPECT_EQ(s.objects()[0].zametka()->Library.str(), "");
    EXPECT_EQ(s.objects()[0].zametka()->Icon.str(), "");
    s.view().SetIconSet(nullptr);
}

// With editing switched off, neither tool shows a dialog and no object appears.
TEST(NoteAndTextDialogs, NeitherOpensWhileTheMapIsNotEditable) {
    DialogScene s;
    s.view().Options().mpEdit = false;
    EXPECT_FALSE(s.click(iZametka, QPoint(100, 100), [](QDialog&) {}));
    EXPECT_FALSE(s.click(iText, QPoint(100, 100), [](QDialog&) {}));
    EXPECT_TRUE(s.objects().empty());
}

// The label appears on the map as soon as text is typed, yet the whole edit still leaves a single
// "created" entry. The slider counts tenths of a degree, so 3599 gives 359.9°.
TEST(TextDialog, TypingAWordLeavesOneLabelAndOneCreatedEntry) {
    DialogScene s;
    ASSERT_TRUE(s.click(iText, QPoint(150, 90), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u8("Текстовая метка"));
        EXPECT_EQ(d.size(), QSize(406, 150));
        auto* fonts = child<QComboBox>(d, "VybFont");
        ASSERT_EQ(fonts->count(), 2);
        EXPECT_EQ(fonts->itemText(1), cp1251::toQString(s.view().Options().FontSystem1));
        typeText(child<QLineEdit>(d, "Edit1"), u8("слово"));
        EXPECT_EQ(s.objects().size(), 1u); // the map follows each keystroke
        child<QSlider>(d, "Ugol")->setValue(3599);
        QTest::mouseClick(child<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
    }));
    ASSERT_EQ(s.objects().size(), 1u);
    const map::TORXMapText* t = s.objects()[0].text();
    EXPECT_EQ(t->Text, cp("слово"));
    EXPECT_DOUBLE_EQ(t->Angle / 10.0, 359.9);
    EXPECT_EQ(t->Size, 10.0f); // the default size, untouched by the size control
    EXPECT_EQ(s.undoKinds(), std::vector<std::int32_t>{map::uoCreated});
    EXPECT_EQ(s.created, 1);
}

// A new label closed with no text leaves no object. The third click, near the label made by the
// second, opens that label. Erasing its 4 characters and closing the dialog through reject leaves
// the stored text "keep".
TEST(TextDialog, ANewLabelClosedEmptyCreatesNothingAndAnEmptiedOneKeepsItsText) {
    DialogScene s;
    ASSERT_TRUE(s.click(iText, QPoint(100, 100), [](QDialog&) {}));
    EXPECT_TRUE(s.objects().empty());
    EXPECT_EQ(s.created, 0);

    ASSERT_TRUE(s.click(iText, QPoint(100, 100), [](QDialog& d) {
        typeText(child<QLineEdit>(d, "Edit1"), QStringLiteral("keep"));
    }));
    ASSERT_EQ(s.objects().size(), 1u);
    ASSERT_TRUE(s.click(iText, QPoint(104, 104), [](QDialog& d) {
        auto* edit = child<QLineEdit>(d, "Edit1");
        EXPECT_EQ(edit->text(), QStringLiteral("keep"));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_TRUE(edit->text().isEmpty());
    }));
    ASSERT_EQ(s.objects().size(), 1u);
    EXPECT_EQ(s.objects()[0].text()->Text, "keep");
}

} // namespace
} // namespace kalvor::test
