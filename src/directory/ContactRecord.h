// SPDX-License-Identifier: MIT
#pragma once
// One organisation as a list row of "SELECT Contacts.*" (or "SELECT * FROM Contacts ...")
// gives it. The list reads these columns by position, so the column order of Contacts is
// fixed (docs/directory.md); positions 2 (ContactPriority) and 5 are not read here.
#include "directory/DataQuery.h"

#include <cstdint>
#include <string>

namespace kalvor::directory {

namespace contact_column {
inline constexpr int kId = 0;
inline constexpr int kName = 1;
inline constexpr int kWww = 3;
inline constexpr int kEMail = 4;
inline constexpr int kBanner = 6;
inline constexpr int kIcq = 7;
inline constexpr int kBannerSize = 8;
inline constexpr int kMarked = 9;
inline constexpr int kArticleLink = 10;
inline constexpr int kHasArticle = 11;
inline constexpr int kNote = 12;
} // namespace contact_column

struct ContactRecord {
    std::int64_t id = 0;
    std::string name; // CP1251
    std::string www;
    std::string email;
    std::string banner; // blob bytes: a PNG, possibly with other bytes around it
    std::string icq;
    std::int64_t bannerSize = 0;
    bool marked = false;
    std::string articleLink;
    bool hasArticle = false;
    std::string note;
};

// The current row of a query over Contacts, read by position.
ContactRecord contactAt(const TDataQuery& query);

} // namespace kalvor::directory
