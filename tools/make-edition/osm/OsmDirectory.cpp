// SPDX-License-Identifier: MIT
// The directory of a real city: one organisation per named object of RubricTable.h (nodes,
// then ways, then relations, in file order). Its address is its own (addr:street and
// addr:housenumber), else the first address of the building holding it, else none (an
// address row without a street keeps its rubrics and phones together). Phones from phone
// and contact:phone (PhoneNumber.h), site from website, contact:website or url, e-mail from
// email or contact:email, opening_hours as the note.
#include "osm/HouseNumber.h"
#include "osm/OsmCityBuilder.h"
#include "osm/PhoneNumber.h"
#include "osm/RubricTable.h"
#include "platform/Cp1251.h"

#include <algorithm>

namespace kalvor::osm {
namespace {

using directory::DirectoryData;

// `tags` points into the OsmData records, so the places are valid only while that data lives
// unchanged.
struct Place {
    const Tags* tags = nullptr;
    std::optional<edition::Point> at; // where it stands, when its nodes resolve
};

std::string firstOf(const Tags& t, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (auto v = t.get(k); !v.empty()) return cp1251Text(v);
    return {};
}

std::string lower(std::string_view utf8) {
    // Converts to CP1251 before lowering, so keyword comparisons happen in the directory's
    // encoding.
    return cp1251::toLower(cp1251::fromUtf8(utf8));
}

} // namespace

// Reads points, waysById, the addressed buildings and the streets. It can therefore run only after
// the lay steps have filled them, as importOsm orders it.
void OsmCityBuilder::composeDirectory() {
    // The organisations and where they stand.
    std::vector<Place> places;
    auto isOrganisation = [](const Tags& t) {
        // A key of kOrganisationKeys counts when present with any value; only the name must be
        // non-empty.
        return !t.get("name").empty() &&
               std::any_of(kOrganisationKeys.begin(), kOrganisationKeys.end(),
                           [&](std::string_view k) { return t.has(k); });
    };
    // Only nodes with a map point take part. A closed ring of three or more points loses its
    // repeated closing point and gives its centroid. Anything else gives the mean of its points;
    // for example, (0,0) and (10,0) give (5,0). Returns nothing when no node resolves.
    auto centreOf = [&](const std::vector<OsmId>& nodes) -> std::optional<edition::Point> {
        std::vector<edition::Point> pts;
        for (OsmId id : nodes)
            if (auto it = points.find(id); it != points.end()) pts.push_back(it->second);
        if (pts.empty()) return std::nullopt;
        if (pts.size() >= 3 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) {
            pts.pop_back();
            return centroid(pts);
        }
        double x = 0, y = 0;
        for (auto p : pts)
            x += p.x, y += p.y;
        return edition::Point{static_cast<float>(x / pts.size()),
                              static_cast<float>(y / pts.size())};
    };
    for (const auto& n : data.taggedNodes)
        if (isOrganisation(n.tags)) {
            // A node the placement could not map has no position, so it can only get its own
            // address.
            auto it = points.find(n.id);
            places.push_back(
                {&n.tags, it == points.end() ? std::nullopt : std::optional(it->second)});
        }
    for (const auto& w : data.ways)
        if (isOrganisation(w.tags)) places.push_back({&w.tags, centreOf(w.nodes)});
    for (const auto& r : data.relations)
        if (isOrganisation(r.tags)) {
            std::vector<OsmId> nodes;
            // The nodes of all outer or role-less member ways are joined in member order, and
            // member ways the data lacks are skipped. The joined list is treated as closed only
            // when its first and last points coincide.
            for (const auto& m : r.members)
                if (m.type == 'w' && m.role != "inner")
                    if (auto w = waysById.find(m.ref); w != waysById.end())
                        nodes.insert(nodes.end(), w->second->nodes.begin(), w->second->nodes.end());
            places.push_back({&r.tags, centreOf(nodes)});
        }
    // Every place becomes an organisation below, so organisationsKept always equals this count.
    report.organisations = static_cast<int>(places.size());

    // The addressed building holding a point: the smallest one.
    std::vector<Bounds> buildingBounds;
    // Index-aligned with city.buildings. The cheap bounds test runs before the point-in-polygon
    // test.
    for (const auto& b : city.buildings)
        buildingBounds.push_back(boundsOf(b.outline));
    auto buildingAt = [&](edition::Point p) -> const edition::Building* {
        const edition::Building* best = nullptr;
        double bestArea = 0;
        for (std::size_t i = 0; i < city.buildings.size(); ++i) {
            const auto& b = city.buildings[i];
            // Only buildings with a street can lend an address.
            if (b.address.street < 0 || !buildingBounds[i].contains(p) ||
                !insidePolygon(p, b.outline))
                continue;
            const double area = polygonArea(b.outline);
            // The smallest containing outline wins, so a shop inside a courtyard building takes
            // the inner one. Equal areas keep the earlier building.
            if (!best || area < bestArea) best = &b, bestArea = area;
        }
        return best;
    };

    DirectoryData d;
    d.owners.push_back({1, cp1251::fromUtf8("Пусто")});
    // A rubric's id is its position here plus one. Rules naming the same rubric share the first
    // rule's entry, and with it that rule's keywords and group.
    std::vector<const RubricRule*> rubrics; // in the order of first use
    std::string otherKeywords = lower(kOtherRubric.keywords);
    auto rubricId = [&](const RubricRule* rule) {
        auto it = std::find_if(rubrics.begin(), rubrics.end(),
                               [&](const RubricRule* r) { return r->rubric == rule->rubric; });
        if (it == rubrics.end()) it = rubrics.insert(rubrics.end(), rule);
        return static_cast<std::int64_t>(it - rubrics.begin()) + 1;
    };

    for (const Place& place : places) {
        const Tags& t = *place.tags;
        DirectoryData::Organisation o;
        // Ids are 1-based and follow the row counts, so each id equals its row's position plus
        // one.
        o.id = static_cast<std::int64_t>(d.organisations.size()) + 1;
        o.name = cp1251Text(t.get("name"));
        o.www = firstOf(t, {"website", "contact:website", "url"});
        o.email = firstOf(t, {"email", "contact:email"});
        if (auto hours = t.get("opening_hours"); !hours.empty())
            o.note = cp1251::fromUtf8("Часы работы: ") + cp1251Text(hours);
        o.updated = data.date;

        DirectoryData::Address a;
        a.id = static_cast<std::int64_t>(d.addresses.size()) + 1;
        a.contactId = o.id;
        // The street is looked up only when the house number codes to something. streetOf may add
        // a new street here. Of several coded houses, only the first is used.
        const auto ownHouse = codeHouseNumber(t.get("addr:housenumber"));
        const int ownStreet = ownHouse.houses.empty() ? -1 : streetOf(t.get("addr:street"));
        if (ownStreet >= 0) {
            // Street ids are index plus one, matching the street rows written at the end.
            a.streetId = ownStreet + 1;
            a.house = ownHouse.houses[0];
        } else if (const edition::Building* b = place.at ? buildingAt(*place.at) : nullptr) {
            a.streetId = b->address.street + 1;
            a.house = b->address.house;
        }
        d.addresses.push_back(a);

        std::vector<std::string_view> tags;
        std::vector<std::string> tagTexts;
        for (std::string_view key : kOrganisationKeys)
            if (auto v = t.get(key); !v.empty())
                tagTexts.push_back(std::string(key) + "=" + std::string(v));
        // Views are taken only after every string is stored; a push_back into tagTexts could move
        // earlier strings and leave their views dangling.
        for (const auto& s : tagTexts)
            tags.push_back(s);
        auto rules = rubricsFor(tags);
        if (rules.empty()) {
            rules.push_back(&kOtherRubric);
            for (const auto& s : tagTexts)
                if (otherKeywords.find(lower(s)) == std::string::npos)
                    otherKeywords += ", " + lower(s);
        }
        for (const RubricRule* rule : rules)
            d.rubricLinks.push_back({rubricId(rule), o.id, a.id});

        std::vector<std::string> phones;
        // Numbers from both keys are merged, dropping repeats while keeping the order of first
        // appearance.
        for (const char* key : {"phone", "contact:phone"})
            for (auto& number : directoryPhones(t.get(key), options.areaCode))
                if (std::find(phones.begin(), phones.end(), number) == phones.end())
                    phones.push_back(std::move(number));
        for (auto& number : phones)
            d.phones.push_back({static_cast<std::int64_t>(d.phones.size()) + 1, o.id, a.id,
                                std::move(number), false, 1});
        d.organisations.push_back(std::move(o));
    }
    report.organisationsKept = static_cast<int>(d.organisations.size());

    for (std::size_t i = 0; i < rubrics.size(); ++i) {
        const RubricRule& r = *rubrics[i];
        // Lowered rubric, keywords and group joined by ", ". The fallback rubric uses the list
        // that grew in the loop above.
        std::string keywords = lower(r.rubric) + ", " +
                               (&r == &kOtherRubric ? otherKeywords : lower(r.keywords)) + ", " +
                               lower(r.group);
        d.rubrics.push_back({static_cast<std::int64_t>(i) + 1, cp1251::fromUtf8(r.rubric), keywords,
                             cp1251::fromUtf8(r.group)});
    }
    // Streets last: an organisation's own address may have named a new one.
    for (std::size_t i = 0; i < city.streets.size(); ++i)
        d.streets.push_back({static_cast<std::int64_t>(i) + 1, city.streets[i].name});
    city.directory = std::move(d);
}

} // namespace kalvor::osm
