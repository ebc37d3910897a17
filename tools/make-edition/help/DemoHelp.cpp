// SPDX-License-Identifier: MIT
#include "help/DemoHelp.h"

#include "directory/DemoBannerPng.h"
#include "platform/Cp1251.h"

#include <vector>

namespace kalvor::edition {
namespace {

// One help page. parent sets the contents depth (0 under ROOT, 1 otherwise), and leaf sets only
// the LEAF/CHAPTER mark in the contents file.
struct HelpPage {
    const char* parent; // caption of the parent node, "ROOT" at the top
    const char* caption;
    const char* path;
    bool leaf;
    const char* body; // UTF-8 HTML of the page body
};

// The pages in the order of the contents file. Links are relative to each page's folder.
const std::vector<HelpPage>& helpPages() {
    // Built once. The image paths in these bodies match the images demoHelpProject adds.
    static const std::vector<HelpPage> pages = {
        {"ROOT", "Добро пожаловать", "index.htm", true,
         "<h1>Справочник «Калвор: Заречинск»</h1><p><img src=\"images/logo.png\" "
         "alt=\"Калвор\"></p>"
         "<p>Электронный справочник объединяет каталог организаций города с картой, "
         "которую программа рисует сама.</p><ul>"
         "<li><a href=\"search/index.htm\">Поиск организаций</a></li>"
         "<li><a href=\"map/index.htm\">Карта города</a></li>"
         "<li><a href=\"notes/index.htm\">Мой блокнот</a></li></ul>"
         "<p>Новости проекта: <a href=\"http://www.kalvor.example/news\">www.kalvor.example</a>. "
         "Письмо авторам: <a href=\"mailto:info@kalvor.example\">info@kalvor.example</a>.</p>"},
        {"ROOT", "Поиск организаций", "search/index.htm", false,
         "<h1>Поиск организаций</h1><p>Организации ищут по рубрике, названию, адресу, телефону, "
         "электронной почте или сайту. Подробнее:</p><ul>"
         "<li><a href=\"rubrics.htm\">Рубрикатор</a></li>"
         "<li><a href=\"cards.htm\">Карточки организаций</a></li></ul>"},
        {"Поиск организаций", "Рубрикатор", "search/rubrics.htm", true,
         "<h1>Рубрикатор</h1><p>Рубрики сгруппированы по сферам деятельности. Щелчок по "
         "рубрике показывает её организации.</p><p><a href=\"../index.htm\">На главную</a></p>"},
        {"Поиск организаций", "Карточки организаций", "search/cards.htm", true,
         "<h1>Карточки организаций</h1><p>Карточка раскрывается щелчком. Значок статьи "
         "открывает рекламную статью организации в отдельной закладке.</p>"
         "<p><img src=\"../images/card.png\" alt=\"Карточка\"></p>"
         "<p>См. также <a href=\"../map/address.htm#house\">поиск дома</a>.</p>"},
        {"ROOT", "Карта города", "map/index.htm", false,
         "<h1>Карта города</h1><p><img src=\"../images/map.png\" alt=\"Карта\"></p>"
         "<p>Колесо мыши меняет масштаб, перетаскивание сдвигает карту.</p><ul>"
         "<li><a href=\"tools.htm\">Инструменты</a></li>"
         "<li><a href=\"address.htm\">Поиск по адресу</a></li></ul>"},
        {"Карта города", "Инструменты", "map/tools.htm", true,
         "<h1>Инструменты</h1><p>Выделение объектов, перемещение карты, масштабирование "
         "и измерение расстояний.</p><p><a href=\"../search/index.htm\">Поиск организаций</a></p>"},
        {"Карта города", "Поиск по адресу", "map/address.htm", true,
         "<h1>Поиск по адресу</h1><p>Выберите улицу, затем дом.</p>"
         "<h2 id=\"house\">Дом на карте</h2><p>Найденный дом мигает в центре карты.</p>"},
        {"ROOT", "Мой блокнот", "notes/index.htm", true,
         "<h1>Мой блокнот</h1><p>Закладки сохраняют вид карты с миниатюрой.</p>"
         "<p><a href=\"../index.htm\">На главную</a></p>"},
    };
    return pages;
}

// Wraps a UTF-8 title and body into a whole page that declares windows-1251, then converts the
// page as a whole. Callers pass UTF-8 and get CP1251 bytes ending in CRLF.
std::string page1251(const std::string& title, const std::string& body, const std::string& css) {
    return cp1251::fromUtf8(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
        "<title>" +
        title + "</title><link rel=\"stylesheet\" href=\"" + css + "\"></head><body>" + body +
        "</body></html>\r\n");
}

// Adds one "../" per slash in the page path: "search/cards.htm" gives "../style.css" and
// "index.htm" gives "style.css".
std::string cssPrefix(const char* path) {
    std::string prefix;
    for (const char* p = path; *p; ++p)
        if (*p == '/') prefix += "../";
    return prefix + "style.css";
}

// Plain ASCII, so the projects add it without conversion.
constexpr const char* kStyle = "body { font-family: Arial, sans-serif; }\n"
                               "h1 { color: #1f4e79; font-size: 16pt; }\n"
                               "a { color: #0b5394; }\n";

} // namespace

online::ChmProject demoHelpProject() {
    online::ChmProject p;
    p.title = "Справка Калвор";
    p.defaultTopic = "index.htm";
    for (const auto& page : helpPages()) {
        // Each page is added as a file and also as a contents entry, both in helpPages order.
        p.files.push_back({page.path, page1251(page.caption, page.body, cssPrefix(page.path))});
        int depth = std::string(page.parent) == "ROOT" ? 0 : 1;
        p.contents.push_back({page.caption, page.path, depth});
    }
    p.files.push_back({"style.css", kStyle});
    // Fixed seeds keep the help images the same on every run.
    p.files.push_back({"images/logo.png", demoBannerPng(120, 40, 7)});
    p.files.push_back({"images/map.png", demoBannerPng(240, 120, 11)});
    p.files.push_back({"images/card.png", demoBannerPng(200, 60, 13)});
    return p;
}

// Writes one CRLF-terminated line per page, such as "ROOT;Поиск
// организаций;search/index.htm;CHAPTER". The whole text is then converted to CP1251.
std::string demoHelpContents() {
    std::string text;
    for (const auto& page : helpPages())
        text += std::string(page.parent) + ";" + page.caption + ";" + page.path + ";" +
                (page.leaf ? "LEAF" : "CHAPTER") + "\r\n";
    return cp1251::fromUtf8(text);
}

online::ChmProject demoArticleProject(const std::string& name, const std::string& note,
                                      const std::string& www, std::uint32_t seed) {
    // name arrives in CP1251 and is turned into UTF-8 here, because page1251 converts the finished
    // page back.
    const std::string title = cp1251::toUtf8(name);
    // Replaces only < and & with entities; every other character is kept as it is.
    auto escape = [](std::string s) {
        std::string out;
        for (char c : s)
            out += c == '<'   ? std::string("&lt;")
                   : c == '&' ? std::string("&amp;")
                              : std::string(1, c);
        return out;
    };
    const std::string shown = escape(title);
    // An empty note is replaced by a fixed sentence.
    std::string body = "<h1>" + shown + "</h1><p><img src=\"images/photo.png\" alt=\"" + shown +
                       "\"></p><p>" +
                       (note.empty() ? std::string("Эксклюзивная информация для "
                                                   "читателей справочника.")
                                     : escape(cp1251::toUtf8(note))) +
                       "</p><p><a href=\"about.htm\">Подробнее о нас</a></p>";
    if (!www.empty()) body += "<p>Сайт: <a href=\"http://" + www + "\">" + www + "</a></p>";
    online::ChmProject p;
    p.title = title;
    p.defaultTopic = "index.htm";
    // The article has two pages that link to each other, the stylesheet, and a photo drawn from
    // seed.
    p.files = {{"index.htm", page1251(title, body, "style.css")},
               {"about.htm", page1251(title,
                                      "<h1>О компании</h1><p>" + shown +
                                          " работает в Заречинске много лет.</p>"
                                          "<p><a href=\"index.htm\">К началу статьи</a></p>",
                                      "style.css")},
               {"style.css", kStyle},
               {"images/photo.png", demoBannerPng(160, 90, seed)}};
    return p;
}

} // namespace kalvor::edition
