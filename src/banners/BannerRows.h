// SPDX-License-Identifier: MIT
#pragma once
// The banner rows of the directory (table Banners) for their three places: the splash
// window's four zones (type 1), the top banner (type 2) and the block banner (type 3).
// Each loader runs "SELECT * FROM Banners WHERE BannerType = N ORDER BY BannerPos" on the
// data module's BanQuery and decodes every row's picture (BannerPng.h).
//
// What the user must be told comes back as message texts (UTF-8, in order); the caller shows
// them. "Некорректный формат баннера в базе!" comes at most once per load, however many
// pictures fail. A statement that fails (no Banners table) is an Error.
#include "banners/RandomSource.h"
#include "directory/DataBase.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace kalvor::banners {

inline constexpr const char* kNoSplashRows = "Отсутствует ряд баннеров для стартовой заставки!";
inline constexpr const char* kNoTopRows = "Отсутствует ряд баннеров для верхней позиции!";
inline constexpr const char* kNoBlockRows = "Отсутствует ряд баннеров для блок-баннера!";

enum TBannerType : int { btSplash = 1, btTop = 2, btBlock = 3 };

struct TBannerRow {
    std::int64_t Type = 0, Pos = 0;
    std::int64_t ContactId = 0; // the advertiser, 0 for none
    QImage Picture;             // null: an empty value or a picture that did not decode
    std::string Error;          // why the picture did not decode (UTF-8); empty otherwise
};

struct TBannerLoad {
    std::vector<TBannerRow> Rows;      // in the order of their place (see each loader)
    std::vector<std::string> Messages; // message boxes, UTF-8
};

class TBannerLoader {
public:
    explicit TBannerLoader(directory::TDataBase& db) : db_(db) {}

    static std::string Statement(TBannerType type);

    // The rows of a type in BannerPos order, pictures decoded.
    Result<TBannerLoad> Rows(TBannerType type);
    // Four zones (top left, top right, bottom left, bottom right) each showing one of the
    // first four rows in a random arrangement without repetition; rows after the fourth are
    // not used. Three rows or fewer: no zones and kNoSplashRows.
    Result<TBannerLoad> Splash(const TRandomInt& random);
    // Every row in order; none: kNoTopRows.
    Result<TBannerLoad> Top();
    // Every row, shuffled by 20·N exchanges of two positions drawn uniformly; none:
    // kNoBlockRows.
    Result<TBannerLoad> Block(const TRandomInt& random);

private:
    directory::TDataBase& db_;
    int contentColumn_ = -1, contactColumn_ = -1; // looked up by name on the first load
};

// The decoded picture as an image (8-bit RGBA), or a null image with `error` set; an empty
// value gives a null image and no error.
QImage decodeBannerPicture(std::string_view blob, std::string& error);

} // namespace kalvor::banners
