// SPDX-License-Identifier: MIT
#include "directory/cards/CardMarkup.h"

#include "directory/cards/CardLinks.h"
#include "directory/cards/PhoneFormat.h"
#include "platform/Cp1251.h"

namespace kalvor::firmlist {
namespace {

// Builds the picture tag the card widget resolves by name; the index is written in decimal, so
// icon(kIconMap) gives <img src="icon:10">.
std::string icon(int index) {
    return "<img src=\"icon:" + std::to_string(index) + "\">";
}

// True for an empty string as well as for one made only of spaces, tabs and line breaks, because
// find_first_not_of finds nothing in either case.
bool blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The href is passed through escapeHtml, but the text is inserted as given, so callers pass text
// that is already escaped or is icon markup. Style and title are written without escaping, and
// every caller here passes literals for them.
std::string link(const std::string& href, const std::string& text, std::string_view style = {},
                 std::string_view title = {}) {
    std::string a = "<a href=\"" + escapeHtml(href) + "\"";
    if (!style.empty()) a += " style=\"" + std::string(style) + "\"";
    if (!title.empty()) a += " title=\"" + std::string(title) + "\"";
    return a + ">" + text + "</a>";
}

constexpr std::string_view kNbsp = "&nbsp;";

} // namespace

// Converts to UTF-8 first and then escapes byte by byte. Every byte of a multibyte UTF-8 sequence
// is 0x80 or above, so none can match the five ASCII characters. For example, "A&B" becomes
// "A&amp;B".
std::string escapeHtml(std::string_view cp1251Text) {
    std::string utf8 = cp1251::toUtf8(cp1251Text);
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// The number is percent-encoded so that a stored number with "&" or spaces cannot add query
// parameters. For example, "12 34" becomes "uin=12%2034". The "&" before action becomes "&amp;"
// later, when link escapes the href.
std::string icqMessageUrl(std::string_view number) {
    return "http://www.icq.com/whitepages/cmd.php?uin=" + percentEncode(number) + "&action=message";
}

// Puts the banner first when there is one. bannerOnly has an effect only together with banner.
// Icons appear in a fixed order: filtered, favourite, comment, article and note. A single
// non-breaking space separates them from the bold name, and only when at least one icon is
// present.
std::string headMarkup(const CardHeadInput& in) {
    std::string out;
    if (in.banner) {
        out += "<img src=\"Banner_" + std::to_string(in.number) + "\"><br>";
        if (in.bannerOnly) return out;
    }
    const auto& c = in.contact;
    std::string icons;
    if (in.filtered) icons += icon(kIconFiltered);
    if (in.favourite) icons += icon(kIconFavourite);
    if (in.comment) icons += icon(kIconComment);
    // The article icon is clickable, and it shows only when the flag is set and the link has some
    // non-whitespace text.
    if (c.hasArticle && !blank(c.articleLink))
        icons += link("article:" + c.articleLink, icon(kIconArticle));
    if (!c.note.empty()) icons += icon(kIconNote);
    if (!icons.empty()) icons += kNbsp;
    // An organisation with an empty name still gets a visible head row, with a fixed placeholder.
    std::string name = c.name.empty() ? std::string("ERROR #1") : escapeHtml(c.name);
    out += "<p style=\"margin-left:3px\">" + icons + "<b>" + name + "</b></p>";
    return out;
}

// The order is fixed: article link, note, user comment, then each address with its rubric line,
// map link, station link and phones. After that come ICQ, e-mail and site, and the error-report
// link is always last.
std::string bodyMarkup(const CardBodyInput& in) {
    const auto& c = in.contact;
    std::string out;
    if (c.hasArticle && !blank(c.articleLink))
        out += "<p align=\"right\">" +
               link("article:" + c.articleLink, "Посмотреть статью", "color:green") + "</p>";
    if (!c.note.empty()) out += "<p style=\"margin-left:5px\">" + escapeHtml(c.note) + "</p>";
    if (!in.comment.empty())
        out += "<p style=\"margin-left:5px\">" + escapeHtml(in.comment) + "</p>";

    for (std::size_t i = 0; i < in.addresses.size(); ++i) {
        const auto& a = in.addresses[i];
        // The rubric line comes only from the first address. One rubric selects the singular
        // wording and more than one selects the plural.
        if (i == 0 && !a.rubrics.empty()) {
            out += "<p style=\"color:grey;font-size:small\">";
            out += a.rubrics.size() == 1 ? "Сфера деятельности организации: "
                                         : "Сферы деятельности организации: ";
            for (std::size_t r = 0; r < a.rubrics.size(); ++r) {
                // The separator (a comma and two non-breaking spaces) goes before every rubric
                // except the first.
                if (r) out += std::string(",") + std::string(kNbsp) + std::string(kNbsp);
                out += link(rubricLink(a.rubrics[r]), escapeHtml(a.rubrics[r]));
            }
            out += "</p>";
        }
        if (a.street != "???") {
            out += "<p>" + icon(kIconMap) + std::string(kNbsp) +
                   link(addressLink(a.street, a.house),
                        escapeHtml(a.street) + ", " + escapeHtml(a.house), "color:blue",
                        "Показать на карте");
            if (!a.office.empty()) out += " " + escapeHtml(a.office);
            out += "</p>";
            if (in.transportSwitch)
                out +=
                    "<p style=\"font-size:small\">" +
                    link(stationLink(a.street, a.house), "Ближайшая остановка", "color:#7c5ac2") +
                    "</p>";
        }
        for (const auto& p : a.phones) {
            // Numbers that are empty or only whitespace are skipped, so they produce no empty
            // phone line.
            if (blank(p.number)) continue;
            out += "<p>" + icon(p.fax ? kIconFax : kIconPhone) + std::string(kNbsp) + "<b>" +
                   escapeHtml(formatPhone(p.number)) + "</b>";
            // The owner is CP1251, so the literal is converted before comparing. An owner equal to
            // that placeholder is not shown.
            if (p.owner != cp1251::fromUtf8("Пусто")) out += " - " + escapeHtml(p.owner);
            out += "</p>";
        }
    }

    // The e-mail href is "mailto:" plus the raw address. The site href is the stored text as is,
    // and both are escaped inside link.
    if (!c.icq.empty())
        out += "<p>" + icon(kIconIcq) + std::string(kNbsp) +
               link(icqMessageUrl(c.icq), escapeHtml(c.icq), {}, "Отправить сообщение...") + "</p>";
    if (!c.email.empty())
        out += "<p>" + icon(kIconEMail) + std::string(kNbsp) +
               link("mailto:" + c.email, escapeHtml(c.email), {}, "Отправить почту...") + "</p>";
    if (!c.www.empty())
        out += "<p>" + icon(kIconSite) + std::string(kNbsp) +
               link(c.www, escapeHtml(c.www), {}, "Перейти на сайт...") + "</p>";
    // The link carries the 1-based card number, so whoever handles "error:" can tell which card
    // was reported.
    out += "<p style=\"font-size:small\">" +
           link("error:" + std::to_string(in.number), "Нашли ошибку? Сообщите нам.", "color:grey") +
           "</p>";
    return out;
}

} // namespace kalvor::firmlist
