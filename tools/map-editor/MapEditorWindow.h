// SPDX-License-Identifier: MIT
#pragma once
// TMapEditorWindow: the publisher's map editor. It shows one map file in a map control with
// the control's own defaults (editing on, 20 undo levels, the built-in object menu), a tool
// bar of the pointer instruments (pick, drag, lens, measure, graph vertices and edges, and the
// drawing instruments: polygon, line, rectangle, ellipse, curves, picture) with the graph
// overlay shown, the property frame docked at the right and linked to the map, and "Сохранить
// как...", which writes a new scrambled version-14 file with the key the map was opened with
// (MapSaving.h). "Правка" holds "Отменить" (Ctrl+Z) and the current object's menu; a right
// press of the pick tool pops up the menu of what it hit (object, vertex or pivot).
#include "mapengine/instruments/DrawingTools.h"
#include "mapengine/ui/DataMap.h"
#include "mapengine/ui/DataMapPropertyFrame.h"
#include "marks/ui/MapNoteTools.h"
#include "platform/Result.h"

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace kalvor::mapedit {

class TMapEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TMapEditorWindow(QWidget* parent = nullptr);
    ~TMapEditorWindow() override;

    // Opens a scrambled map file; the problems met inside it go to the status bar.
    Status Open(const std::filesystem::path& file, std::uint8_t key);
    mapui::TDataMap& Map() { return *map_; }
    mapui::TDataMapPropertyFrame& Frame() { return *frame_; }
    instruments::TDrawingTools& Drawing() { return *drawing_; }
    // The note and text-label tools on the tool bar, with their dialogs.
    marksui::TMapNoteTools& NoteTools() { return *noteTools_; }
    const std::filesystem::path& OpenedFile() const { return opened_; }
    QAction* SaveAsAction() const { return saveAs_; }
    QAction* UndoAction() const { return undo_; }
    QMenu* EditMenu() const { return edit_; }
    QAction* InstrumentAction(int instrument) const;

    // The save and picture dialogs (a path, empty when cancelled) and the messages; tests
    // replace them.
    std::function<QString()> AskSaveName;
    std::function<QString()> AskPictureFile;
    std::function<void(const QString& message)> ShowError;

    // Writes the map to `target`; refusals and failures go to ShowError.
    bool SaveAs(const std::filesystem::path& target);

private:
    mapui::TDataMap* map_;
    mapui::TDataMapPropertyFrame* frame_;
    std::unique_ptr<marksui::TMapNoteTools> noteTools_; // goes before the map does
    void fillEditMenu();

    std::unique_ptr<map::IEditMessages> messages_;
    std::unique_ptr<instruments::TDrawingTools> drawing_;
    QAction* saveAs_;
    QAction* undo_;
    QMenu* edit_;
    std::vector<std::pair<int, QAction*>> tools_;
    std::filesystem::path opened_;
    std::uint8_t key_ = 0;
};

} // namespace kalvor::mapedit
