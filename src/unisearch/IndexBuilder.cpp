// SPDX-License-Identifier: MIT
#include "unisearch/IndexBuilder.h"

#include "directory/SqliteConnection.h"
#include "gazetteer/HouseStorage.h"
#include "gazetteer/TextLines.h"
#include "platform/Cp1251.h"
#include "unisearch/Normalise.h"

#include <algorithm>
#include <tuple>

namespace kalvor::unisearch {
namespace {

using directory::SqliteConnection;

// A document with the key that orders it within its kind.
struct Pending {
    Document doc;
    // Negated so that a higher ContactPriority sorts first under the ascending key.
    std::int64_t first = 0;  // organisations and phones: -ContactPriority; houses: street
    std::string name;        // then this name (bytes)
    std::int64_t second = 0; // then this number (the thing's identifier or position)
    int sub = 0;             // then the field or the position within the thing

    // Tuples compare by kind first, then by these fields in turn. Two organisations with
    // priorities 5 and 2 get first values -5 and -2, so the priority-5 one comes first whatever
    // their names.
    auto key() const { return std::tie(doc.kind, first, name, second, sub); }
};

class Collector {
public:
    Collector(DocumentSet& set, const std::atomic<bool>* cancel) : set_(set), cancel_(cancel) {}

    // Only the normalised form of `words` goes into the pool as the match text. Shown texts are
    // added separately through text().
    Document make(Kind kind, Field field, std::int64_t id, std::string_view words) {
        Document d;
        d.kind = kind;
        d.field = field;
        d.id = id;
        d.words = set_.strings.add(normalise(words));
        return d;
    }
    std::uint32_t text(std::string_view t) { return set_.strings.add(t); }
    void add(Pending p) { pending_.push_back(std::move(p)); }

    bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

    void finish() {
        // A stable sort keeps documents with equal keys in the order they were added.
        std::stable_sort(pending_.begin(), pending_.end(),
                         [](const Pending& x, const Pending& y) { return x.key() < y.key(); });
        set_.documents.reserve(pending_.size());
        for (auto& p : pending_)
            set_.documents.push_back(p.doc);
        pending_.clear();
        // Sealing after the last add frees the pool's look-up table; the collector adds no texts
        // after this.
        set_.strings.seal();
    }

private:
    DocumentSet& set_;
    const std::atomic<bool>* cancel_;
    std::vector<Pending> pending_;
};

Error cancelled() {
    return {kBuildCancelled, "Подготовка поиска прервана"};
}

// Runs `sql` and hands every row to `row`; false when cancelled.
Status eachRow(const SqliteConnection& db, std::string_view sql, Collector& c,
               const std::function<void(const directory::SqliteStatement&)>& row) {
    auto st = db.prepare(sql);
    if (!st) return st.error();
    for (int n = 0;; ++n) {
        // The flag is checked on row 0 and on every 4096th row after it, so cancelling a long
        // query takes effect within 4096 rows.
        if ((n & 4095) == 0 && c.cancelled()) return cancelled();
        auto more = st->step();
        // step() fails with an error, gives false past the last row and gives true when a row is
        // ready.
        if (!more) return more.error();
        if (!*more) return Ok{};
        row(*st);
    }
}

struct Organisation {
    std::int64_t priority = 0;
    std::string name;
};

Status readDirectory(const SqliteConnection& db, Collector& c,
                     std::vector<std::string>& streetNames) {
    // Kept so that the phone query, run later, can give each phone its organisation's name and
    // priority. This is why contacts are read before phones.
    std::unordered_map<std::int64_t, Organisation> orgs;
    auto s = eachRow(db,
                     "SELECT ContactID, ContactName, ContactPriority, ContactEMail, ContactWWW "
                     "FROM Contacts",
                     c, [&](const directory::SqliteStatement& r) {
                         const std::int64_t id = r.columnInt(0);
                         const std::string name = r.columnText(1);
                         const std::int64_t priority = r.columnInt(2);
                         orgs[id] = {priority, name};
                         auto add = [&](Field field, const std::string& value) {
                             Document d = c.make(Kind::Organisation, field, id, value);
                             d.a = c.text(name);
                             // Name documents leave b at 0. E-mail and site documents keep the
                             // matched value in b.
                             if (field != Field::Name) d.b = c.text(value);
                             // sub is the field's enum value, so a contact's name, e-mail and site
                             // documents sit together in that order.
                             c.add({d, -priority, name, id, static_cast<int>(field)});
                         };
                         add(Field::Name, name);
                         if (auto mail = r.columnText(3); !mail.empty()) add(Field::EMail, mail);
                         if (auto site = r.columnText(4); !site.empty()) add(Field::Site, site);
                     });
    if (!s) return s;
    s = eachRow(db, "SELECT RubricID, RubricName, RubricKeywords FROM RubricTree", c,
                [&](const directory::SqliteStatement& r) {
                    const std::int64_t id = r.columnInt(0);
                    const std::string name = r.columnText(1);
                    Document d = c.make(Kind::Rubric, Field::Rubric, id, name);
                    d.a = c.text(name);
                    c.add({d, 0, name, id, 0});
                    if (auto words = r.columnText(2); !words.empty()) {
                        Document k = c.make(Kind::Rubric, Field::KeyWord, id, words);
                        // The key-word document shares the rubric's name text and, with sub 1,
                        // follows the name document.
                        k.a = d.a;
                        k.b = c.text(words);
                        c.add({k, 0, name, id, 1});
                    }
                });
    if (!s) return s;
    // The marker is converted from UTF-8 to CP1251 once, because the database texts it is compared
    // with are CP1251.
    const std::string none = cp1251::fromUtf8("Пусто");
    s = eachRow(db,
                "SELECT Phones.ContactID, Phones.Phone, Owners.Owner FROM Phones LEFT JOIN "
                "Owners ON Owners.OwnID = Phones.Owner ORDER BY Phones.PhonesID",
                c, [&, order = 0](const directory::SqliteStatement& r) mutable {
                    const std::int64_t id = r.columnInt(0);
                    const std::string phone = r.columnText(1);
                    std::string owner = r.columnText(2);
                    // An owner equal to the marker counts as no owner, which leaves c as text 0.
                    if (owner == none) owner.clear();
                    const auto org = orgs.find(id);
                    // A phone whose ContactID has no contact row gets an empty name and priority
                    // 0.
                    const Organisation o = org == orgs.end() ? Organisation{} : org->second;
                    // A phone document's words are its owner's. The phone's digits are kept
                    // separately in `digits`.
                    Document d = c.make(Kind::Phone, Field::Owner, id, owner);
                    d.a = c.text(phone);
                    d.b = c.text(o.name);
                    d.c = c.text(owner);
                    d.digits = c.text(phoneDigits(phone));
                    // `order` counts rows in PhonesID order, so the phones of one contact keep
                    // that order after sorting.
                    c.add({d, -o.priority, o.name, id, order++});
                });
    if (!s) return s;
    // Street names are only collected here; addStreetsAndHouses merges them with those of
    // Houses.kdb.
    return eachRow(
        db, "SELECT StreetName FROM Streets", c,
        [&](const directory::SqliteStatement& r) { streetNames.push_back(r.columnText(0)); });
}

// Streets of Houses.kdb, then those of the directory that it lacks (letter case ignored),
// in the street list's order; each with its houses.
void addStreetsAndHouses(const IndexSources& sources, std::vector<std::string> directoryStreets,
                         Collector& c) {
    gazetteer::THouseStorage houses;
    (void)houses.load(sources.houses); // a missing or damaged file leaves its houses out
    struct Street {
        std::string name;
        // -1 marks a street named only by the directory, which has no houses.
        int houses = -1; // its record in Houses.kdb
    };
    std::vector<Street> streets;
    // Keys are lower-cased names. A directory street whose lower-cased name is already present,
    // from either source, is skipped.
    std::unordered_map<std::string, bool> seen;
    for (int i = 0; i < houses.count(); ++i) {
        // Houses.kdb streets keep their record number so their houses can still be fetched after
        // sorting.
        streets.push_back({houses.keys()[static_cast<std::size_t>(i)], i});
        seen[cp1251::toLower(streets.back().name)] = true;
    }
    for (auto& s : directoryStreets)
        if (!s.empty() && seen.emplace(cp1251::toLower(s), true).second)
            streets.push_back({std::move(s), -1});
    // A case-insensitive stable sort; names equal apart from case keep their earlier order.
    std::stable_sort(streets.begin(), streets.end(), [](const Street& x, const Street& y) {
        return cp1251::compareNoCase(x.name, y.name) < 0;
    });
    for (std::size_t i = 0; i < streets.size(); ++i) {
        // A street's id is its position after sorting, so ids follow the shown street list.
        const auto id = static_cast<std::int64_t>(i);
        const std::string& name = streets[i].name;
        Document d = c.make(Kind::Street, Field::Name, id, name);
        d.a = c.text(name);
        // Streets have an empty name key, so they are ordered by id alone.
        c.add({d, 0, {}, id, 0});
        if (streets[i].houses < 0) continue;
        const auto& list = houses.payloadAt(streets[i].houses);
        for (std::size_t h = 0; h < list.size(); ++h) {
            // A house's words are the street and the house together, such as "Main 5", so one
            // query can name both. Its id is set after sorting.
            Document house = c.make(Kind::House, Field::Address, 0, name + " " + list[h]);
            house.a = d.a;
            house.b = c.text(list[h]);
            // Keyed by street id and then by house position, so houses group under their street in
            // the street list's order.
            c.add({house, id, {}, static_cast<std::int64_t>(h), 0});
        }
    }
}

void addStops(const IndexSources& sources, Collector& c) {
    auto names = gazetteer::readNameFile(sources.stations);
    // A missing or unreadable Stations.kdb leaves the stops out without failing the build.
    if (!names) return;
    for (std::size_t i = 0; i < names->size(); ++i) {
        const std::string& name = (*names)[i];
        // Names that normalise to nothing are skipped, but ids still count them, so a stop's id is
        // its position in the file.
        if (normalise(name).empty()) continue;
        const auto id = static_cast<std::int64_t>(i);
        Document d = c.make(Kind::Stop, Field::Name, id, name);
        d.a = c.text(name);
        // Stops are ordered by their normalised name, then by position.
        c.add({d, 0, normalise(name), id, 0});
    }
}

} // namespace

IndexSources indexSources(const std::filesystem::path& dataSet,
                          const std::filesystem::path& database,
                          const gazetteer::ResolveFile& resolve) {
    const auto side = gazetteer::gazetteerPaths(database, resolve);
    // Without a resolver, the file name is joined as written.
    return {resolve ? resolve(dataSet, "City.kmap") : dataSet / "City.kmap", side.houses,
            side.stations};
}

Result<DocumentSet> buildDocuments(const IndexSources& sources, const std::atomic<bool>* cancel) {
    DocumentSet set;
    Collector c(set, cancel);
    auto db = SqliteConnection::open(sources.cityKmap, directory::OpenMode::Existing);
    if (!db) return db.error();
    std::vector<std::string> streets;
    if (auto s = readDirectory(*db, c, streets); !s) return s.error();
    db->close();
    // Cancellation is also checked between stages, because the side files are read without polling
    // the flag.
    if (c.cancelled()) return cancelled();
    addStreetsAndHouses(sources, std::move(streets), c);
    addStops(sources, c);
    if (c.cancelled()) return cancelled();
    // finish sorts everything and seals the pool. The house ids below depend on this sorted order.
    c.finish();
    // House identifiers are their positions among the houses.
    std::int64_t house = 0;
    for (auto& d : set.documents)
        if (d.kind == Kind::House) d.id = house++;
    return set;
}

} // namespace kalvor::unisearch
