// SPDX-License-Identifier: MIT
#pragma once
// The markup of a card's two rows (a small HTML subset, UTF-8), built from the organisation's
// row, its user row and, for the body, its addresses. Every text from the database is
// escaped, so "<" or "&" in a name shows as written and can add no markup.
//
// Pictures are named "icon:N" (N an index of kCardIcon...) and "Banner_" + card number; the
// widget that draws the card supplies them.
#include "directory/ContactRecord.h"
#include "directory/cards/CardDetails.h"

#include <string>
#include <string_view>
#include <vector>

namespace kalvor::firmlist {

enum CardIcon : int {
    kIconFax = 0,
    kIconEMail = 1,
    kIconPhone = 2,
    kIconSite = 3,
    kIconIcq = 4,
    kIconNote = 5,
    kIconArticle = 6,
    kIconComment = 7,
    kIconFavourite = 8,
    kIconFiltered = 9,
    kIconMap = 10,
    kCardIconCount = 11,
};

// CP1251 text as escaped UTF-8 markup text.
std::string escapeHtml(std::string_view cp1251Text);

struct CardHeadInput {
    int number = 1; // 1-based card number in the list
    directory::ContactRecord contact;
    bool banner = false;     // the banner picture could be extracted and heads the card
    bool bannerOnly = false; // the card shows nothing but its banner
    bool filtered = false;   // marked by a refinement
    bool favourite = false;
    bool comment = false; // the organisation has a non-empty user comment
};
std::string headMarkup(const CardHeadInput& in);

struct CardBodyInput {
    int number = 1;
    directory::ContactRecord contact;
    std::string comment; // CP1251; empty: none
    std::vector<CardAddress> addresses;
    bool transportSwitch = false; // the edition offers "Ближайшая остановка"
};
std::string bodyMarkup(const CardBodyInput& in);

// The ICQ web-message page for a number.
std::string icqMessageUrl(std::string_view number);

} // namespace kalvor::firmlist
