// SPDX-License-Identifier: MIT
#pragma once
// The per-user picture setting of the page view, "Display Inline Images" in the user values.
// Pictures count as allowed when the value is missing, and otherwise exactly when it reads
// "yes" in any letter case. A user who allows them for a run has them allowed until that run
// ends: the setting read at start is written back as "no" at the end.
#include "platform/UserValues.h"

namespace kalvor::online {

inline constexpr const char* kDisplayInlineImages = "Display Inline Images";

bool picturesAllowed(const UserValues& values);
// Writes "yes" or "no" only where the value exists already; false when nothing was written.
bool setPicturesAllowed(UserValues& values, bool allowed);

// The setting for one run of the program. `values` must outlive the object.
class TInlineImages {
public:
    explicit TInlineImages(UserValues& values); // reads the setting at start
    bool allowedAtStart() const { return atStart_; }
    bool allowed() const { return picturesAllowed(values_); }
    // "Временно разрешить.": false when the setting could not be written.
    bool allowForThisRun() { return setPicturesAllowed(values_, true); }
    // At the end of the run: "no" again when pictures were not allowed at start.
    void restoreAtEnd();

private:
    UserValues& values_;
    bool atStart_;
};

} // namespace kalvor::online
