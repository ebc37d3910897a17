// SPDX-License-Identifier: MIT
#pragma once
// TMarksModel: the user's marks as the strip shows them, without any window.
//
// Marks are kept in creation order (positions 0…Count−1); the strip order is separate: a mark
// added by the user goes on top, marks read from the file go below those read before them, so
// after a restart the strip shows the file's order. One mark may be selected. Deleting it
// selects the mark that took its position in creation order, or the one before when it was
// the last.
//
// The file is read once per run (`LoadOnce`; a read that fails half-way counts as that run's
// read) and written whole after every change (`Save`). When the read found damage, the next
// save first keeps the damaged file's bytes beside it (the records after the damage would
// otherwise be lost) and reports once where.
//
// Single-threaded. The events are raised after the change.
#include "marks/MarkRecord.h"
#include "platform/Result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kalvor::marks {

struct TLoadOutcome {
    bool Read = false;                  // false: the file had been read earlier in this run
    int Added = 0;                      // marks added from the file
    std::optional<std::string> Problem; // damage or a read failure (UTF-8); none when whole
};

struct TSaveOutcome {
    Status Saved = Ok{};
    // Set by the save that kept the damaged file's bytes (or moved an unreadable file aside).
    std::optional<std::filesystem::path> KeptCopy;
};

class TMarksModel {
public:
    // --- Marks (positions are in creation order) ---
    int Count() const { return static_cast<int>(marks_.size()); }
    const TMarkRecord& At(int position) const {
        return marks_.at(static_cast<std::size_t>(position));
    }
    // Positions from the top of the strip to the bottom.
    const std::vector<int>& Strip() const { return strip_; }

    // Adds a mark on top of the strip; returns its position in creation order.
    int Add(TMarkRecord mark);
    // Adds a mark below all others (as the file's records are).
    int AddBelow(TMarkRecord mark);
    void Clear();

    // --- Selection ---
    int Selected() const { return selected_; } // position, or -1
    // Selects a position (-1, or one out of range: nothing).
    void Select(int position);
    // Removes the selected mark and selects its successor in creation order (or the one
    // before it when it was the last). Returns false when nothing was selected.
    bool DeleteSelected();

    // --- File ---
    bool Loaded() const { return loaded_; }
    // Reads `file` and adds its records below the marks, unless a read happened in this run.
    // A missing file is no marks and no problem.
    TLoadOutcome LoadOnce(const std::filesystem::path& file);
    // Writes every mark, top of the strip first (see WriteMarksFile). When the file read in
    // this run was damaged or unreadable, it is kept first; if that fails nothing is written.
    TSaveOutcome Save(const std::filesystem::path& file);
    // The marks in strip order.
    std::vector<TMarkRecord> InStripOrder() const;

    // --- Events ---
    std::function<void()> OnChanged;  // marks added, removed or cleared
    std::function<void()> OnSelected; // the selection changed

private:
    void changed();

    std::vector<TMarkRecord> marks_;
    std::vector<int> strip_;
    int selected_ = -1;
    bool loaded_ = false;
    // What the next save must keep: the damaged file's bytes, or (without bytes) the
    // unreadable file itself.
    enum class Keep { Nothing, Bytes, File } keep_ = Keep::Nothing;
    std::string damagedBytes_;
};

} // namespace kalvor::marks
