// SPDX-License-Identifier: MIT
#include "directory/SQLUndoRedo.h"

#include "platform/Cp1251.h"

namespace kalvor::directory {

// Empties both lists and sets position to -1, which both canUndo and canRedo reject; the controls
// are told only when `update` is set.
void TSQLUndoRedo::clear(bool update) {
    statements_.clear();
    titles_.clear();
    position_ = -1;
    if (update) updateControls();
}

void TSQLUndoRedo::updateControls() {
    if (OnUpdateControls) OnUpdateControls(*this);
}

void TSQLUndoRedo::dropLast() {
    statements_.pop_back();
    titles_.pop_back();
}

// Makes the list the current entry and drops every entry after the old current one. Adding the
// statement that is already current appends nothing, keeps the old title and raises only
// OnUpdateControls.
void TSQLUndoRedo::add(const std::string& statement, const std::string& title) {
    // With OneEmpty a current empty entry is always the last one. A second empty entry in a row is
    // ignored without any event; otherwise the empty entry is removed first.
    if (OneEmpty && position_ >= 0) {
        bool currentEmpty = statements_[position_].empty();
        if (statement.empty() && currentEmpty) return;
        if (currentEmpty) {
            // The empty entry is the last one; it gives way to the new entry.
            dropLast();
            --position_;
        }
    }
    bool appended = false;
    if (position_ < 0 || statement != statements_[position_]) {
        statements_.resize(position_ + 1);
        titles_.resize(position_ + 1);
        // With depth 2 and [A, B, C] at C, adding D resizes to 3; 3 >= 3 erases A and D is pushed,
        // giving [B, C, D], which is depth + 1 entries.
        if (depth_ > 0 && static_cast<int>(statements_.size()) >= depth_ + 1) {
            statements_.erase(statements_.begin());
            titles_.erase(titles_.begin());
            --position_;
        }
        statements_.push_back(statement);
        titles_.push_back(title);
        position_ = static_cast<int>(statements_.size()) - 1;
        appended = true;
    }
    updateControls();
    if (appended && OnSaveUndoPos) OnSaveUndoPos(*this);
}

void TSQLUndoRedo::undo() {
    if (!canUndo()) return;
    // Remembered before stepping: an empty entry that is left must go once the handler has run.
    bool leftEmpty = statements_[position_].empty();
    --position_;
    updateControls();
    // Copy: the handler may add entries and so change the lists.
    std::string current = statements_[position_];
    if (OnUndoRedo) OnUndoRedo(*this, current);
    // The handler may have added entries, so the last entry is dropped only if it is still empty.
    if (OneEmpty && leftEmpty && !statements_.empty() && statements_.back().empty()) {
        dropLast();
        updateControls();
    }
}

void TSQLUndoRedo::redo() {
    if (!canRedo()) return;
    bool leftEmpty = statements_[position_].empty();
    ++position_;
    updateControls();
    std::string current = statements_[position_];
    if (OnUndoRedo) OnUndoRedo(*this, current);
    if (OneEmpty && leftEmpty && !statements_.empty() && statements_.back().empty() &&
        position_ < static_cast<int>(statements_.size()) - 1) {
        dropLast();
        updateControls();
    }
}

std::string TSQLUndoRedo::undoTitle() const {
    return canUndo() ? titles_[position_ - 1] : std::string();
}

std::string TSQLUndoRedo::redoTitle() const {
    return canRedo() ? titles_[position_ + 1] : std::string();
}

namespace {
std::string limitReached() {
    // Converted on the first call and reused after that.
    static const std::string text = cp1251::fromUtf8("Достигнут предел");
    return text;
}
} // namespace

std::string TSQLUndoRedo::undoHint() const {
    return canUndo() ? undoTitle() : limitReached();
}

std::string TSQLUndoRedo::redoHint() const {
    return canRedo() ? redoTitle() : limitReached();
}

void TSQLUndoRedo::setUndoLevels(int depth) {
    if (depth < 0 || depth == depth_) return;
    // A smaller limited depth, or any depth set while unlimited, clears the history instead of
    // trimming it. So 200 to 100 clears, while 100 to 200 and 200 to 0 keep the entries.
    if ((depth > 0 && depth < depth_) || depth_ == 0) clear(true);
    depth_ = depth;
}

} // namespace kalvor::directory
