// SPDX-License-Identifier: MIT
// kalvor-cli search: the organisation searches of the directory, printing the list title, the
// statement, the count and the rows. Arguments are UTF-8; the directory's CP1251 is converted.
#include "CommandRegistry.h"
#include "app/EditionInfo.h"
#include "directory/DataBase.h"
#include "directory/OrgSearch.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/UserFolders.h"

#include <cstdio>
#include <cstdlib>

namespace kalvor::cli {
namespace {

using namespace kalvor::directory;

// The settings folder that holds User.kmap: --settings DIR, else the per-user data folder
// of this edition when it exists (nothing is created for a plain search).
std::filesystem::path settingsFolder(const std::vector<std::string>& args) {
    // A non-empty --settings is used unchanged. Otherwise the per-user folder for this edition's
    // data-set name is used.
    auto given = optionValue(args, "--settings");
    if (!given.empty()) return given;
    return settingsFolderPath(editionInfo().dataSetFolderName);
}

// Option text arrives as UTF-8 and is converted to CP1251, the directory's encoding, before it
// reaches any search; an absent option stays empty.
std::string option(const std::vector<std::string>& args, const char* name) {
    return cp1251::fromUtf8(optionValue(args, name));
}

// Both outputs walk the same list. Each entry's row indexes db.RQuery's rows, and column 1 gives
// the name, which is empty when a row has fewer than two columns.
void print(const TOrgSearch& search, TDataBase& db, bool json) {
    const auto& q = db.RQuery;
    std::string title = cp1251::toUtf8(search.listTitle());
    std::string statement = cp1251::toUtf8(search.currentStatement());
    std::string caption = cp1251::toUtf8(search.countCaption());
    if (json) {
        std::string out = "{\"title\": " + jsonString(title) +
                          ", \"statement\": " + jsonString(statement) +
                          ", \"caption\": " + jsonString(caption) +
                          ", \"count\": " + std::to_string(search.list().size()) + ", \"rows\": [";
        bool first = true;
        for (const auto& e : search.list()) {
            const auto& row = q.rows()[static_cast<std::size_t>(e.row)];
            out += first ? "" : ", ";
            first = false;
            // filtered is written only when true, so a reader has to take a missing member as
            // false.
            out += "{\"id\": " + std::to_string(e.contactId) + ", \"name\": " +
                   jsonString(cp1251::toUtf8(row.size() > 1 ? row[1].asText() : "")) +
                   (e.filtered ? ", \"filtered\": true" : "") + "}";
        }
        out += "]}";
        std::printf("%s\n", out.c_str());
        return;
    }
    std::printf("title: %s\nstatement: %s\ncount: %zu\n", title.c_str(), statement.c_str(),
                search.list().size());
    // The nothing-found text is printed only when the search reports it as visible, between the
    // header lines and the rows.
    if (search.nothingFoundVisible())
        std::printf("%s\n", cp1251::toUtf8(search.nothingFoundQuery()).c_str());
    for (const auto& e : search.list()) {
        const auto& row = q.rows()[static_cast<std::size_t>(e.row)];
        std::printf("%lld\t%s\n", static_cast<long long>(e.contactId),
                    cp1251::toUtf8(row.size() > 1 ? row[1].asText() : "").c_str());
    }
}

int runSearch(const std::vector<std::string>& args) {
    auto paths = editionPaths(args);
    // The directory file is looked up case-insensitively in the data-set folder. Without it the
    // command exits with 1 before any option is checked.
    auto city = findNoCase(paths.dataSet, "City.kmap");
    if (!city) {
        std::fprintf(stderr, "kalvor-cli search: no City.kmap in %s\n", paths.dataSet.c_str());
        return 1;
    }
    TDataBase db;
    if (auto s = db.open(*city, settingsFolder(args)); !s) {
        std::fprintf(stderr, "kalvor-cli search: %s\n", s.error().message.c_str());
        return 1;
    }
    TOrgSearch search(db);
    bool json = hasFlag(args, "--json");
    auto modeText = optionValue(args, "--mode");
    // Only the exact texts 0, 1 and 2 pass, which lets the digit be read by subtracting '0' below.
    // A missing --mode means 1.
    if (!modeText.empty() && modeText != "0" && modeText != "1" && modeText != "2") {
        std::fprintf(stderr, "kalvor-cli search: --mode must be 0, 1 or 2\n");
        return 2;
    }
    int mode = modeText.empty() ? 1 : modeText[0] - '0';
    // The same number feeds both the single searches, as a MatchMode, and the combined search, as
    // k.mode; e.g. "--mode 2" gives 2 for each.
    const MatchMode m = matchModeFromInt(mode);

    SearchCriteria k;
    k.mode = mode;
    k.name = option(args, "--name");
    k.rubric = option(args, "--rubric");
    k.street = option(args, "--street");
    k.house = option(args, "--house");
    k.phone = option(args, "--phone");
    k.email = option(args, "--email");
    k.site = option(args, "--site");
    k.icq = option(args, "--icq");
    k.comment = option(args, "--comment");
    // Counts how many kinds of criteria were given, with street and house counting as one. So
    // --street S --house H alone is still a single address search.
    int given = !k.name.empty() + !k.rubric.empty() + !(k.street.empty() && k.house.empty()) +
                !k.phone.empty() + !k.email.empty() + !k.site.empty() + !k.icq.empty() +
                !k.comment.empty();

    Status s = Ok{};
    // Precedence is --id, then --favourites, then --start, and each of them ignores any criteria
    // given alongside.
    if (auto id = optionValue(args, "--id"); !id.empty()) {
        char* end = nullptr;
        long long value = std::strtoll(id.c_str(), &end, 10);
        // strtoll leaves end at the first unparsed character, so trailing text such as "12a" is
        // rejected. Leading spaces and a sign are accepted by strtoll itself.
        if (!end || *end) {
            std::fprintf(stderr, "kalvor-cli search: --id needs a number\n");
            return 2;
        }
        s = search.showOrganisation(value);
    } else if (hasFlag(args, "--favourites")) {
        s = search.showFavourites();
    } else if (hasFlag(args, "--start")) {
        s = search.showStartList();
    } else if (given == 0) {
        std::fprintf(stderr,
                     "kalvor-cli search: give at least one criterion (see kalvor-cli help)\n");
        return 2;
    } else if (given > 1 || hasFlag(args, "--panel")) {
        s = search.combinedSearch(k);
    } else if (!k.name.empty()) {
        s = search.searchByName(k.name, m);
    } else if (!k.rubric.empty()) {
        s = search.searchByRubric(k.rubric, m);
    } else if (!k.street.empty() || !k.house.empty()) {
        s = search.searchByAddress(k.street, k.house, m);
    } else if (!k.phone.empty()) {
        s = search.searchByPhone(k.phone, m);
    } else if (!k.email.empty()) {
        s = search.searchByEMail(k.email, m);
    } else if (!k.site.empty()) {
        s = search.searchBySite(k.site, m);
    } else if (!k.icq.empty()) {
        s = search.searchByIcq(k.icq, m);
    } else {
        s = search.searchByComment(k.comment, m);
    }
    // A failed search exits with 1, kept apart from the usage errors that exit with 2.
    if (!s) {
        std::fprintf(stderr, "kalvor-cli search: %s\n", s.error().message.c_str());
        return 1;
    }
    print(search, db, json);
    return 0;
}

// Opens the directory with an empty settings folder. On any failure only the text line is set, so
// json stays empty and the section is left out of the JSON.
void fillInfo(const EditionPaths& paths, InfoOutput& out) {
    auto city = findNoCase(paths.dataSet, "City.kmap");
    TDataBase db;
    if (!city || !db.open(*city, {})) {
        out.text = "directory:       no City.kmap\n";
        return;
    }
    auto orgs = db.organisationCount();
    auto phones = db.phoneCount();
    auto mails = db.emailOrganisationCount();
    if (!orgs || !phones || !mails) {
        out.text = "directory:       unreadable City.kmap\n";
        return;
    }
    out.text = "directory:       " + std::to_string(*orgs) + " organisations, " +
               std::to_string(*phones) + " phones, " + std::to_string(*mails) +
               " organisations with e-mail\n";
    out.json = "{\"organisations\": " + std::to_string(*orgs) +
               ", \"phones\": " + std::to_string(*phones) +
               ", \"emailOrganisations\": " + std::to_string(*mails) + "}";
}

const bool registered = registerCommand(
    {"search",
     "search [--edition DIR] [--settings DIR] [--name T] [--rubric T] [--street T] [--house T]\n"
     "         [--phone T] [--email T] [--site T] [--icq T] [--comment T] [--mode 0|1|2] "
     "[--panel]\n"
     "         | --favourites | --start | --id N   [--json]\n"
     "      organisation search (one criterion: its own search; several or --panel: the\n"
     "      combined search of the criteria panel); prints title, statement, count and rows",
     &runSearch});
// Order 20 places this section after any section with a lower order value in "kalvor-cli info".
const bool infoRegistered = registerInfoSection({20, "directory", &fillInfo});

} // namespace
} // namespace kalvor::cli
