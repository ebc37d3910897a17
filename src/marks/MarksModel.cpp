// SPDX-License-Identifier: MIT
#include "marks/MarksModel.h"

#include "marks/MarksFile.h"

#include <algorithm>

namespace kalvor::marks {

// Appends the mark to creation order and puts its position at the front of the strip. With two
// marks and strip {0, 1}, the new mark gets position 2 and the strip becomes {2, 0, 1}. No
// existing position moves, so the selection stays on the same mark.
int TMarksModel::Add(TMarkRecord mark) {
    marks_.push_back(std::move(mark));
    strip_.insert(strip_.begin(), Count() - 1);
    changed();
    return Count() - 1;
}

// Same as Add but at the bottom: strip {0, 1} becomes {0, 1, 2}.
int TMarksModel::AddBelow(TMarkRecord mark) {
    marks_.push_back(std::move(mark));
    strip_.push_back(Count() - 1);
    changed();
    return Count() - 1;
}

void TMarksModel::Clear() {
    marks_.clear();
    strip_.clear();
    // OnChanged is raised even when there was nothing to clear, but OnSelected only when a mark
    // had been selected.
    const bool hadSelection = selected_ >= 0;
    selected_ = -1;
    changed();
    if (hadSelection && OnSelected) OnSelected();
}

void TMarksModel::Select(int position) {
    // Any position out of range means no selection. With three marks, Select(5) deselects. No
    // event is raised when the selection does not change.
    if (position < 0 || position >= Count()) position = -1;
    if (position == selected_) return;
    selected_ = position;
    if (OnSelected) OnSelected();
}

bool TMarksModel::DeleteSelected() {
    if (selected_ < 0) return false;
    const int gone = selected_;
    marks_.erase(marks_.begin() + gone);
    // The strip holds each position exactly once, and gone is below Count, so find always lands on
    // an entry.
    strip_.erase(std::find(strip_.begin(), strip_.end(), gone));
    // Erasing from creation order shifts every later mark down by one, so strip entries must
    // follow. Strip {2, 0, 1} minus position 0 is {2, 1}, which becomes {1, 0}.
    for (int& p : strip_)
        if (p > gone) --p;
    // With three marks, deleting 2 selects min(2, 1) = 1. Deleting 1 also selects 1, which is now
    // the mark that was 2.
    selected_ = marks_.empty() ? -1 : std::min(gone, Count() - 1);
    changed();
    // Raised even when the number is unchanged, since it now names another mark.
    if (OnSelected) OnSelected();
    return true;
}

std::vector<TMarkRecord> TMarksModel::InStripOrder() const {
    std::vector<TMarkRecord> out;
    out.reserve(strip_.size());
    for (int p : strip_)
        out.push_back(marks_[static_cast<std::size_t>(p)]);
    return out;
}

TLoadOutcome TMarksModel::LoadOnce(const std::filesystem::path& file) {
    TLoadOutcome outcome;
    // A second call returns Read false, Added 0 and no Problem.
    if (loaded_) return outcome;
    // Set before reading, so a failed read still uses up this run's read.
    loaded_ = true;
    outcome.Read = true;
    auto read = ReadMarksFile(file);
    if (!read) {
        // Nothing is added. The next Save moves the unreadable file aside before writing.
        keep_ = Keep::File;
        outcome.Problem = read.error().message;
        return outcome;
    }
    if (read->Content.Damage) {
        keep_ = Keep::Bytes;
        // The records before the damage are still added below. Their bytes are kept for the copy
        // made at the next Save.
        damagedBytes_ = std::move(read->Bytes);
        outcome.Problem = file.string() + " is damaged: " + *read->Content.Damage;
    }
    for (TMarkRecord& m : read->Content.Marks) {
        marks_.push_back(std::move(m));
        strip_.push_back(Count() - 1);
    }
    outcome.Added = static_cast<int>(read->Content.Marks.size());
    // One OnChanged for the whole file, and none when it held no records.
    if (outcome.Added > 0) changed();
    return outcome;
}

TSaveOutcome TMarksModel::Save(const std::filesystem::path& file) {
    TSaveOutcome outcome;
    if (keep_ != Keep::Nothing) {
        std::error_code ec;
        // The error_code overload does not throw. An error counts as the file not being there.
        const bool stillThere = std::filesystem::exists(file, ec);
        // Kept bytes are always copied. An unreadable file is moved only if it still exists;
        // otherwise an empty path stands for "nothing to keep".
        auto kept = keep_ == Keep::Bytes ? KeepCopy(file, damagedBytes_)
                    : stillThere         ? MoveAside(file)
                                         : Result<std::filesystem::path>(std::filesystem::path());
        if (!kept) {
            // keep_ is left as it was, so the next Save tries again. The file is not written.
            outcome.Saved = Error{kept.error().code, kept.error().message + "; marks not saved"};
            return outcome;
        }
        if (!kept->empty()) outcome.KeptCopy = *kept;
        // Cleared so the copy is made and reported only once per run.
        keep_ = Keep::Nothing;
        damagedBytes_.clear();
    }
    // Written top of the strip first, so the next LoadOnce rebuilds the same strip order.
    outcome.Saved = WriteMarksFile(file, InStripOrder());
    return outcome;
}

void TMarksModel::changed() {
    if (OnChanged) OnChanged();
}

} // namespace kalvor::marks
