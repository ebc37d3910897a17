// SPDX-License-Identifier: MIT
#include "banners/BannerRows.h"

#include "banners/BannerPng.h"

#include <cstring>
#include <utility>

namespace kalvor::banners {

// Clears `error` first, so a caller that reuses one string for several rows sees only this blob's
// failure. An empty blob gives a null image and leaves `error` empty, so Rows does not count it as
// a bad banner.
QImage decodeBannerPicture(std::string_view blob, std::string& error) {
    error.clear();
    if (blob.empty()) return {};
    auto png = extractBannerPng(blob);
    if (!png) {
        error = png.error().message;
        return {};
    }
    // Copies one packed source row of width·4 bytes into each scan line. For example, a width of
    // 120 gives 480 bytes per row, for `height` rows.
    QImage image(static_cast<int>(png->width), static_cast<int>(png->height),
                 QImage::Format_RGBA8888);
    const std::size_t row = static_cast<std::size_t>(png->width) * 4;
    for (std::uint32_t y = 0; y < png->height; ++y)
        std::memcpy(image.scanLine(static_cast<int>(y)), png->rgba.data() + y * row, row);
    return image;
}

// The type goes in as its integer value. For example, btBlock gives "... WHERE BannerType = 3
// ORDER BY BannerPos".
std::string TBannerLoader::Statement(TBannerType type) {
    return "SELECT * FROM Banners WHERE BannerType = " + std::to_string(static_cast<int>(type)) +
           " ORDER BY BannerPos";
}

Result<TBannerLoad> TBannerLoader::Rows(TBannerType type) {
    directory::TDataQuery& q = db_.BanQuery;
    // A failing statement hands its error back before any column lookup, so the cached column
    // indexes stay unset until a load succeeds.
    if (auto run = db_.runQuery(q, Statement(type)); !run) return run.error();
    // The content and contact column indexes are looked up once and reused by later loads. The
    // type and position columns are looked up on every load.
    if (contentColumn_ < 0 || contactColumn_ < 0) {
        contentColumn_ = q.fieldIndex("BannerContent");
        contactColumn_ = q.fieldIndex("ContactID");
    }
    const int typeColumn = q.fieldIndex("BannerType"), posColumn = q.fieldIndex("BannerPos");
    TBannerLoad load;
    // Keeps kBadBannerMessage to one entry per load: three rows that fail still add it once. A
    // failing row is still kept, with a null Picture and its Error.
    bool reported = false;
    for (q.first(); !q.eof(); q.next()) {
        TBannerRow row;
        row.Type = q.field(typeColumn).asInt();
        row.Pos = q.field(posColumn).asInt();
        row.ContactId = q.field(contactColumn_).asInt();
        row.Picture = decodeBannerPicture(q.field(contentColumn_).bytes, row.Error);
        if (!row.Error.empty() && !reported) {
            load.Messages.emplace_back(kBadBannerMessage);
            reported = true;
        }
        load.Rows.push_back(std::move(row));
    }
    q.close();
    return load;
}

Result<TBannerLoad> TBannerLoader::Splash(const TRandomInt& random) {
    auto rows = Rows(btSplash);
    if (!rows) return rows;
    // Fewer than four rows cannot fill four distinct zones. The message is inserted at the front,
    // before any bad-picture message from Rows.
    if (rows->Rows.size() <= 3) {
        rows->Rows.clear();
        rows->Messages.insert(rows->Messages.begin(), kNoSplashRows);
        return rows;
    }
    // Each zone draws a row number 1..4 until one not given out yet comes up.
    std::vector<TBannerRow> zones;
    // Marks which of rows 0..3 a zone already shows. A repeated draw is redrawn: draws 2, 2, 0 put
    // row 2 in zone 0 and row 0 in zone 1. This ends because at most three of the four numbers are
    // taken when a zone draws.
    bool given[4] = {false, false, false, false};
    for (int zone = 0; zone < 4; ++zone) {
        std::uint32_t pick = random(4);
        while (given[pick])
            pick = random(4);
        given[pick] = true;
        zones.push_back(rows->Rows[pick]);
    }
    rows->Rows = std::move(zones);
    return rows;
}

Result<TBannerLoad> TBannerLoader::Top() {
    auto rows = Rows(btTop);
    // A failed load passes through unchanged; only a successful load with no rows gets kNoTopRows.
    if (rows && rows->Rows.empty()) rows->Messages.emplace_back(kNoTopRows);
    return rows;
}

Result<TBannerLoad> TBannerLoader::Block(const TRandomInt& random) {
    auto rows = Rows(btBlock);
    if (!rows) return rows;
    const auto n = static_cast<std::uint32_t>(rows->Rows.size());
    if (n == 0) {
        rows->Messages.emplace_back(kNoBlockRows);
        return rows;
    }
    // The order starts as 0..n−1 and gets 20·n swaps, so n = 3 gives 60 swaps. A swap with a == b
    // changes nothing. Each index stays in the order exactly once, so every row is moved out
    // exactly once.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    for (std::uint32_t k = 0; k < 20 * n; ++k) {
        const std::uint32_t a = random(n), b = random(n);
        std::swap(order[a], order[b]);
    }
    std::vector<TBannerRow> shuffled;
    for (std::size_t i : order)
        shuffled.push_back(std::move(rows->Rows[i]));
    rows->Rows = std::move(shuffled);
    return rows;
}

} // namespace kalvor::banners
