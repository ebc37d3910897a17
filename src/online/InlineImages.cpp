// SPDX-License-Identifier: MIT
#include "online/InlineImages.h"

#include <algorithm>

namespace kalvor::online {

// A missing value counts as allowed. Only ASCII letters are lowered, so "YES" and "Yes" count but
// " yes" does not.
bool picturesAllowed(const UserValues& values) {
    auto value = values.readString(kDisplayInlineImages);
    if (!value) return true;
    std::string v = *value;
    std::transform(v.begin(), v.end(), v.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return v == "yes";
}

// Checks for the value first, so a missing value is never created.
bool setPicturesAllowed(UserValues& values, bool allowed) {
    if (!values.readString(kDisplayInlineImages)) return false;
    return values.writeString(kDisplayInlineImages, allowed ? "yes" : "no");
}

TInlineImages::TInlineImages(UserValues& values)
    : values_(values), atStart_(picturesAllowed(values)) {}

// Writes only when pictures were not allowed at start; otherwise the value is left as the user
// last set it.
void TInlineImages::restoreAtEnd() {
    if (!atStart_) setPicturesAllowed(values_, false);
}

} // namespace kalvor::online
