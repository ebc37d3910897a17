// SPDX-License-Identifier: MIT
#include "directory/ContactRecord.h"

namespace kalvor::directory {

// Reads only the query's current row, by the fixed positions in contact_column, and leaves the
// cursor where it is; columns 2 and 5 are skipped, so the caller steps through the rows.
ContactRecord contactAt(const TDataQuery& q) {
    using namespace contact_column;
    ContactRecord r;
    r.id = q.field(kId).asInt();
    r.name = q.field(kName).asText();
    r.www = q.field(kWww).asText();
    r.email = q.field(kEMail).asText();
    r.banner = q.field(kBanner).asText();
    r.icq = q.field(kIcq).asText();
    r.bannerSize = q.field(kBannerSize).asInt();
    r.marked = q.field(kMarked).asBool();
    r.articleLink = q.field(kArticleLink).asText();
    r.hasArticle = q.field(kHasArticle).asBool();
    r.note = q.field(kNote).asText();
    return r;
}

} // namespace kalvor::directory
