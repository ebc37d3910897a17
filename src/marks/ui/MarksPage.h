// SPDX-License-Identifier: MIT
#pragma once
// TMarksPage: the "Мой блокнот" page of the main window's information pages and its
// commands. It holds the marks (read from marks.dat the first time the page is opened or a
// mark is added, written after every add and delete), shows them in a TtrMarksList under a
// tool bar ("Добавить закладку", "Удалить закладку"), with the notes strip ("Мои заметки",
// its command disabled) below. A new mark made while another page is current makes the
// page's tab blink (8 steps of 300 ms). A double click on a mark brings its view back.
//
// The window creates the page, sets the map hooks and attaches it to its tab widget; the add
// command (AddAction, with its hint and Ctrl+Alt+B) also goes on the window's map tool bar.
#include "marks/MapViewLink.h"
#include "marks/MarksModel.h"
#include "marks/ui/MarksList.h"

#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

class QAction;
class QTabWidget;

namespace kalvor::citymapui {
class TtrCityMap;
}

namespace kalvor::marksui {

class TMarksPage : public QWidget {
    Q_OBJECT
public:
    // `file`: marks.dat of the settings folder; `city`: the edition's city name.
    TMarksPage(std::filesystem::path file, QString city, QWidget* parent = nullptr);
    ~TMarksPage() override;

    // --- Hooks (the window sets the map ones; the others default to dialogs) ---
    // The map's view and picture for a new mark; none while there is no map.
    std::function<std::optional<marks::TMapState>()> CaptureMap;
    // Shows a mark's view in one redraw (the view has passed IsRestorable, its rotation is
    // within 0…360); false when the map refused it.
    std::function<bool(const marks::TMarkView&)> RestoreMap;
    // Asks for the new mark's name (TfrmMarkManager); none when cancelled.
    std::function<std::optional<QString>(const QImage& thumbnail, const QString& info1,
                                         const QString& info2)>
        AskTitle;
    // Tells the user something (a message box).
    std::function<void(const QString& text)> ShowMessage;

    // Sets CaptureMap and RestoreMap for the window's map, asked for each time (null while no
    // map is loaded): a new mark takes its view, turn and picture; opening a mark shows the
    // mark's view, turned as it was, in one redraw and brings the map's tab to the front.
    void SetMapSource(std::function<citymapui::TtrCityMap*()> map);

    // Replaces page `index` of `pages` (a placeholder, deleted) with this page.
    void Attach(QTabWidget* pages, int index);

    QAction* AddAction() const { return actAdd_; }
    QAction* DeleteAction() const { return actDelete_; }
    QAction* NotesAction() const { return actNotes_; }
    TtrMarksList* Strip() const { return strip_; }
    marks::TMarksModel& Model() { return model_; }
    QTimer& BlinkTabTimer() { return blink_; }

    // --- Commands ---
    // Makes a mark of the map as it is now, named by the user; reads the file first when
    // that has not happened in this run; saves. Returns whether a mark was added (it stays
    // for the run when the save fails, which the user is told).
    bool AddMark();
    // Deletes the selected mark and saves.
    void DeleteMark();
    // Brings back the view of the mark at `position` (creation order). A view that cannot be
    // shown (damaged numbers) is refused with a message and leaves the map as it is.
    bool OpenMark(int position);
    // Reads marks.dat unless that happened in this run.
    void EnsureLoaded();

private:
    void save();
    void startBlink();
    void blinkTick();
    bool isCurrentPage() const;

    std::filesystem::path file_;
    QString city_;
    marks::TMarksModel model_;
    TtrMarksList* strip_ = nullptr;
    marks::TMarksModel notes_; // the notes strip stays empty
    TtrMarksList* notesStrip_ = nullptr;
    QAction* actAdd_ = nullptr;
    QAction* actDelete_ = nullptr;
    QAction* actNotes_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTimer blink_;
    int blinkLeft_ = 0;
};

} // namespace kalvor::marksui
