// SPDX-License-Identifier: MIT
#pragma once
// The search history: every list of organisations that has been run, as (statement, title)
// entries, so that the user can step back and forward between them. Stepping raises
// OnUndoRedo with the statement to re-run; the history itself runs nothing.
//
// Invariants: statements and titles have the same length; -1 <= position < length; with
// OneEmpty set an empty entry (a search that found nothing) can only be the last entry and
// is then the current one; with a depth d > 0 at most d + 1 entries are kept.
// Texts are CP1251 bytes. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace kalvor::directory {

class TSQLUndoRedo {
public:
    // Raised when stepping, with the statement that is now current.
    std::function<void(TSQLUndoRedo& sender, const std::string& statement)> OnUndoRedo;
    // Raised after every change (enable the back and forward buttons here).
    std::function<void(TSQLUndoRedo& sender)> OnUpdateControls;
    // Raised after an entry has been appended.
    std::function<void(TSQLUndoRedo& sender)> OnSaveUndoPos;

    bool OneEmpty = true;

    void clear(bool updateControls);
    void add(const std::string& statement, const std::string& title);
    bool canUndo() const { return position_ > 0; }
    bool canRedo() const {
        return position_ != -1 && position_ < static_cast<int>(statements_.size()) - 1;
    }
    void undo();
    void redo();
    std::string undoTitle() const; // empty when undo is not possible
    std::string redoTitle() const; // empty when redo is not possible
    // The hints of the back and forward buttons: the title to step to, or "Достигнут предел"
    // (CP1251) when the button is disabled.
    std::string undoHint() const;
    std::string redoHint() const;

    int undoLevels() const { return depth_; } // 0 = unlimited
    void setUndoLevels(int depth);

    int position() const { return position_; }
    int count() const { return static_cast<int>(statements_.size()); }
    const std::string& statement(int index) const { return statements_.at(index); }
    const std::string& title(int index) const { return titles_.at(index); }

private:
    void updateControls();
    void dropLast();

    std::vector<std::string> statements_;
    std::vector<std::string> titles_;
    int position_ = -1;
    int depth_ = 0;
};

} // namespace kalvor::directory
