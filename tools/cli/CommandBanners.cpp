// SPDX-License-Identifier: MIT
// kalvor-cli banners: the banner rows, splash zones, top and block banners, the logos, one
// blob decoded, and the rotators' first advances.
//   banners [--seed N] [--json] [--edition DIR]
//   banners decode FILE [--out PICTURE.png] [--json]
//   banners rotate (--type 2|3 | --passes P,...) [--random] [--interval MS]
//                  [--intervals MS,...] [--seed N] [--steps K] [--json] [--edition DIR]
// JSON of the first form: {"rows": [{"type", "pos", "contactId", "width", "height", "error"}]
// (type then position order), "splash": [4 contact IDs: top left, top right, bottom left,
// bottom right], "top": [...], "block": [...], "messages": [...], "fragments": {"front",
// "back"}, "logos": [{"name", "address", "icon", "x", "y", "organisation", "placed",
// "rubrics", "withOrganisation", "minScale"}] (load order)}. decode: {"width", "height"} or
// {"error"}, exit 0 decoded, 1 refused. rotate: {"shown": [{"index", "ms"}], "active"}.
#include "CommandRegistry.h"

#include "app/EditionInfo.h"
#include "banners/BannerFile.h"
#include "banners/BannerPng.h"
#include "banners/BannerRotator.h"
#include "banners/BannerRows.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <QImage>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace kalvor::cli {
namespace {

using namespace kalvor::banners;

// Implements the banners command, which the initialiser at the end adds to the command registry.
// runBanners picks the form by the first positional word. The overview loads every banner row type
// by type, the splash, top and block selections, and the logos from Banners.kban, and prints them
// as text or JSON. decode turns one blob file into a picture and may save it as PNG. rotate fills
// a banner rotator and records the banner and interval of its first steps. Usage and file errors
// exit with 2, a refused blob with 1.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // An unopenable file gives no value, which callers tell apart from an empty file.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint32_t> numberList(const std::string& text) {
    std::vector<std::uint32_t> out;
    std::stringstream in(text);
    std::string item;
    // Items that do not parse or are negative are dropped, and fractions are cut off: "5,x,-1,2.9"
    // gives 5 and 2, and an empty text gives none.
    while (std::getline(in, item, ','))
        if (auto v = parseNumber(item); v && *v >= 0) out.push_back(static_cast<std::uint32_t>(*v));
    return out;
}

std::uint32_t seedOf(const std::vector<std::string>& args) {
    const auto v = parseNumber(optionValue(args, "--seed"));
    // An absent or unparsable --seed falls back to 1.
    return v ? static_cast<std::uint32_t>(*v) : 1u;
}

std::string idList(const TBannerLoad& load) {
    // Both the text and the JSON output use this list form, for example [12, 7].
    std::string out = "[";
    for (std::size_t i = 0; i < load.Rows.size(); ++i)
        out += (i ? ", " : "") + std::to_string(load.Rows[i].ContactId);
    return out + "]";
}

Result<directory::TDataBase*> openDirectory(const EditionPaths& paths, directory::TDataBase& db) {
    const auto kmap = resolveNoCase(paths.dataSet, "City.kmap");
    // The returned pointer is the caller's db and is valid only while db lives.
    if (auto opened = db.open(kmap, {}); !opened) return opened.error();
    return &db;
}

int runOverview(const std::vector<std::string>& args) {
    const EditionPaths paths = editionPaths(args);
    directory::TDataBase db;
    if (auto opened = openDirectory(paths, db); !opened) {
        std::cerr << "banners: " << opened.error().message << "\n";
        return 2;
    }
    const TRandomInt random = seededRandom(seedOf(args));
    TBannerLoader loader(db);
    std::vector<TBannerRow> rows;
    std::vector<std::string> messages;
    // Rows are collected type by type, in the order splash, top, block; a type that does not load
    // ends the command with 2.
    for (TBannerType type : {btSplash, btTop, btBlock}) {
        auto load = loader.Rows(type);
        if (!load) {
            std::cerr << "banners: " << load.error().message << "\n";
            return 2;
        }
        rows.insert(rows.end(), load->Rows.begin(), load->Rows.end());
    }
    // Splash and Block draw on the seeded random for their choice; Top takes none.
    auto splash = loader.Splash(random);
    auto top = loader.Top();
    auto block = loader.Block(random);
    for (const auto* load : {&splash, &top, &block})
        for (const auto& m : (*load)->Messages)
            messages.push_back(m);

    const EditionInfo& edition = editionInfo();
    std::vector<TLogoRecord> logos;
    // A missing Banners.kban gives no logos. A damaged or unreadable one adds a message instead of
    // ending the command.
    if (auto kban = readFile(resolveNoCase(paths.dataSet, "Banners.kban"))) {
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(kban->data()), kban->size());
        if (auto read = ReadBannerFile(bytes, editionLogoOrder(edition))) {
            logos = read->Records;
            if (!read->Damage.empty()) messages.push_back(read->Damage);
        } else {
            messages.push_back(read.error().message);
        }
    }

    if (!hasFlag(args, "--json")) {
        for (const auto& r : rows)
            std::cout << "row type " << r.Type << " pos " << r.Pos << " contact " << r.ContactId
                      << " " << r.Picture.width() << "x" << r.Picture.height()
                      << (r.Error.empty() ? "" : " " + r.Error) << "\n";
        std::cout << "splash " << idList(*splash) << "\ntop " << idList(*top) << "\nblock "
                  << idList(*block) << "\n";
        for (const auto& m : messages)
            std::cout << "message " << m << "\n";
        for (const auto& l : logos)
            std::cout << "logo " << cp1251::toUtf8(l.Name) << " icon " << cp1251::toUtf8(l.Icon)
                      << " at " << numberText(l.X) << ", " << numberText(l.Y) << " organisation "
                      << l.Organisation << (l.Placed ? " placed" : "") << "\n";
        return 0;
    }
    // The JSON is assembled by hand: every text goes through jsonString, and an empty row error
    // becomes null.
    std::string out = "{\"rows\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        out += std::string(i ? ", " : "") + "{\"type\": " + std::to_string(r.Type) +
               ", \"pos\": " + std::to_string(r.Pos) +
               ", \"contactId\": " + std::to_string(r.ContactId) +
               ", \"width\": " + std::to_string(r.Picture.width()) +
               ", \"height\": " + std::to_string(r.Picture.height()) +
               ", \"error\": " + (r.Error.empty() ? "null" : jsonString(r.Error)) + "}";
    }
    out += "], \"splash\": " + idList(*splash) + ", \"top\": " + idList(*top) +
           ", \"block\": " + idList(*block) + ", \"messages\": [";
    for (std::size_t i = 0; i < messages.size(); ++i)
        out += (i ? ", " : "") + jsonString(messages[i]);
    out += "], \"fragments\": {\"front\": " + jsonString(std::string(edition.bannerFrontFragment)) +
           ", \"back\": " + jsonString(std::string(edition.bannerBackFragment)) + "}, \"logos\": [";
    for (std::size_t i = 0; i < logos.size(); ++i) {
        const auto& l = logos[i];
        out += std::string(i ? ", " : "") + "{\"name\": " + jsonString(cp1251::toUtf8(l.Name)) +
               ", \"address\": " + jsonString(cp1251::toUtf8(l.Address)) +
               ", \"icon\": " + jsonString(cp1251::toUtf8(l.Icon)) + ", \"x\": " + numberText(l.X) +
               ", \"y\": " + numberText(l.Y) +
               ", \"organisation\": " + std::to_string(l.Organisation) +
               ", \"placed\": " + (l.Placed ? "true" : "false") +
               ", \"rubrics\": " + jsonString(cp1251::toUtf8(l.Rubrics)) +
               ", \"withOrganisation\": " + (l.WithOrganisation ? "true" : "false") +
               ", \"minScale\": " + std::to_string(l.MinScale) + "}";
    }
    std::cout << out << "]}\n";
    return 0;
}

int runDecode(const std::vector<std::string>& args) {
    // Values of --out are not positional, so "decode FILE --out x.png" still leaves exactly two
    // words.
    const auto files = positional(args, {"--out"});
    if (files.size() != 2) {
        std::cerr << "usage: banners decode FILE [--out PICTURE.png] [--json]\n";
        return 2;
    }
    const auto blob = readFile(files[1]);
    if (!blob) {
        std::cerr << "banners: cannot open " << files[1] << "\n";
        return 2;
    }
    std::string error;
    const QImage picture = decodeBannerPicture(*blob, error);
    // A null picture with no error text would pass the error check below as decoded, so it gets
    // the standard refusal.
    if (picture.isNull() && error.empty()) error = kBadBannerMessage; // an empty file
    const bool json = hasFlag(args, "--json");
    // A refused blob prints its reason on stdout and exits 1, apart from the usage and file errors
    // that exit 2.
    if (!error.empty()) {
        std::cout << (json ? "{\"error\": " + jsonString(error) + "}" : error) << "\n";
        return 1;
    }
    // The PNG is written only when --out is given, before the size is printed.
    if (const auto out = optionValue(args, "--out"); !out.empty()) {
        if (!picture.save(QString::fromStdString(out), "PNG")) {
            std::cerr << "banners: cannot write " << out << "\n";
            return 2;
        }
    }
    if (json)
        std::cout << "{\"width\": " << picture.width() << ", \"height\": " << picture.height()
                  << "}\n";
    else
        std::cout << picture.width() << "x" << picture.height() << "\n";
    return 0;
}

int runRotate(const std::vector<std::string>& args) {
    TtrBannerRotator rotator(seededRandom(seedOf(args)));
    const std::string type = optionValue(args, "--type");
    const std::string passes = optionValue(args, "--passes");
    // Exactly one of --type and --passes must be given.
    if (type.empty() == passes.empty()) {
        std::cerr << "usage: banners rotate (--type 2|3 | --passes P,...) [--random] "
                     "[--interval MS] [--intervals MS,...] [--seed N] [--steps K]\n";
        return 2;
    }
    if (!type.empty()) {
        // As the main window sets them up: the top banner, or the block banner shuffled.
        const EditionPaths paths = editionPaths(args);
        directory::TDataBase db;
        // The directory is opened before the type is checked, so a wrong type is reported only
        // once the directory opens.
        if (auto opened = openDirectory(paths, db); !opened) {
            std::cerr << "banners: " << opened.error().message << "\n";
            return 2;
        }
        TBannerLoader loader(db);
        const bool top = type == "2";
        if (!top && type != "3") {
            std::cerr << "banners: --type is 2 or 3\n";
            return 2;
        }
        // The block rows are shuffled with a fresh random from the same seed; the top rows are
        // taken as loaded.
        auto load = top ? loader.Top() : loader.Block(seededRandom(seedOf(args)));
        if (!load) {
            std::cerr << "banners: " << load.error().message << "\n";
            return 2;
        }
        for (const auto& row : load->Rows) {
            // Each row becomes a banner with its picture, tagged with the row's contact ID.
            TtrBanner& b = rotator.Banners().Add();
            b.Image.Picture = row.Picture;
            b.Tag = static_cast<std::int32_t>(row.ContactId);
        }
        // 20 seconds for the top banner and 5 for the block; an --interval below replaces this.
        rotator.SetInterval(top ? 20000 : 5000);
    } else {
        for (std::uint32_t p : numberList(passes))
            rotator.Banners().Add().PassCount = p;
    }
    const auto intervals = numberList(optionValue(args, "--intervals"));
    // Per-banner intervals go in banner order. Extra values are ignored, and banners without one
    // keep their own.
    for (std::size_t i = 0;
         i < intervals.size() && i < static_cast<std::size_t>(rotator.Banners().Count()); ++i)
        rotator.Banners().Items(static_cast<int>(i)).Interval = intervals[i];
    // Applied after the type's default so it overrides it; a negative value is ignored.
    if (auto ms = parseNumber(optionValue(args, "--interval")); ms && *ms >= 0)
        rotator.SetInterval(static_cast<std::uint32_t>(*ms));
    rotator.SetRandom(hasFlag(args, "--random"));
    const auto steps = parseNumber(optionValue(args, "--steps"));
    // Steps default to 10, also for zero or a negative value, are cut to whole numbers, and are
    // capped at 100000.
    const int count = steps && *steps > 0 ? static_cast<int>(std::min(*steps, 100000.0)) : 10;

    std::vector<std::pair<int, std::uint32_t>> shown;
    for (int k = 0; k < count; ++k) {
        // The first step only starts the rotator, and each later one advances it while it stays
        // active. The loop ends early once it stops, so fewer entries than steps may be recorded.
        if (k == 0)
            rotator.SetActive(true);
        else if (rotator.Active())
            rotator.Advance();
        else
            break;
        // Each entry is the banner shown after the step and the timer interval then in force.
        shown.emplace_back(rotator.CurrentBanner(), rotator.TimerInterval());
    }
    if (hasFlag(args, "--json")) {
        std::string out = "{\"shown\": [";
        for (std::size_t i = 0; i < shown.size(); ++i)
            out += std::string(i ? ", " : "") + "{\"index\": " + std::to_string(shown[i].first) +
                   ", \"ms\": " + std::to_string(shown[i].second) + "}";
        std::cout << out << "], \"active\": " << (rotator.Active() ? "true" : "false") << "}\n";
    } else {
        for (const auto& [index, ms] : shown)
            std::cout << index << " " << ms << " ms\n";
        std::cout << (rotator.Active() ? "active" : "stopped") << "\n";
    }
    return 0;
}

int runBanners(const std::vector<std::string>& args) {
    // Value-taking options are named so their values are not read as sub-command words: "--seed 5"
    // leaves no words and runs the overview.
    const auto words = positional(args, {"--seed", "--edition", "--out", "--type", "--passes",
                                         "--interval", "--intervals", "--steps"});
    if (!words.empty() && words[0] == "decode") return runDecode(args);
    if (!words.empty() && words[0] == "rotate") return runRotate(args);
    if (!words.empty()) {
        std::cerr << "banners: unknown sub-command " << words[0] << "\n";
        return 2;
    }
    return runOverview(args);
}

// Initialising this namespace-scope bool adds the command to the registry; the value itself is not
// read here.
const bool registered = registerCommand(
    {"banners",
     "banners [--seed N] [--json] [--edition DIR]\n"
     "banners decode FILE [--out PICTURE.png] [--json]\n"
     "banners rotate (--type 2|3 | --passes P,...) [--random] [--interval MS] [--intervals "
     "MS,...] [--seed N] [--steps K] [--json]",
     &runBanners});

} // namespace
} // namespace kalvor::cli
