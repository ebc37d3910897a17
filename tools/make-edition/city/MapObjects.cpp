// SPDX-License-Identifier: MIT
// The city as map objects: styles, planes, class codes, addresses and extension records.
#include "city/MapObjects.h"

#include "mapengine/model/ObjectList.h"
#include "mapengine/model/Quad.h"
#include "platform/Cp1251.h"

#include <cstring>
#include <stdexcept>

namespace kalvor::edition {

using namespace kalvor::map;

namespace {

// Packs red into the low byte and blue into bits 16–23. For example, rgb(200, 50, 50) is
// 0x003232C8.
constexpr std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
}

std::vector<TMapPoint> points(const std::vector<Point>& in) {
    std::vector<TMapPoint> out;
    out.reserve(in.size());
    for (auto p : in)
        out.push_back({p.x, p.y});
    return out;
}

// An extension record with a kind at byte 0 and a number at bytes 2–3.
std::vector<std::uint8_t> numberedExtra(std::uint8_t kind, int number) {
    // The record is zero-filled to kExtraSize. Byte 1 stays zero, and the number is stored
    // little-endian in its low 16 bits only: 300 gives e[2] = 0x2C and e[3] = 0x01.
    std::vector<std::uint8_t> e(kExtraSize, 0);
    e[0] = kind;
    e[2] = static_cast<std::uint8_t>(number & 0xFF);
    e[3] = static_cast<std::uint8_t>((number >> 8) & 0xFF);
    return e;
}

// Writes a length byte at offset and then at most n bytes of text. Longer text is cut to n bytes,
// and nothing else marks the end. The caller must keep offset + 1 + n within the record.
void putShortString(std::vector<std::uint8_t>& e, std::size_t offset, std::size_t n,
                    const std::string& text) {
    std::size_t len = std::min(text.size(), n);
    e[offset] = static_cast<std::uint8_t>(len);
    std::memcpy(e.data() + offset + 1, text.data(), len);
}

// Appends every part of the city to data_.Objects in one fixed order. Each object's index was
// assigned in advance on the City, and add checks that it matches.
class Builder {
public:
    Builder(const City& city, TMapData& data) : city_(city), data_(data) {}

    // Each object gets a fresh id from data_.NewId(), plus its class code and drawing plane.
    // Higher planes draw over lower ones.
    TORXMapObjectMem base(int classCode, int plane) {
        TORXMapObjectMem o;
        o.ID = data_.NewId();
        o.Class = classCode;
        o.Plane = plane;
        return o;
    }

    // If expected differs from the current object count, the sequence in run() and the indices
    // given on the City have drifted apart, and this throws instead of writing a wrong map.
    void add(TORXMapObjectMem o, ObjectIndex expected) {
        if (expected != static_cast<ObjectIndex>(data_.Objects.size()))
            throw std::logic_error("map object order differs from the city's object indices");
        InitCentreFromShape(o);
        AppendObject(data_.Objects, std::move(o));
    }

    // Computes the bounding quad with the shared measurer first, then the centre.
    static void InitCentreFromShape(TORXMapObjectMem& o) {
        ComputeQuad(o, measurer());
        InitCentre(o);
    }

    // A function-local static, so one measurer is built on first use and shared by all later
    // calls.
    static const ITextMeasurer& measurer() {
        static const TApproxTextMeasurer m;
        return m;
    }

    // Sets solid style fields (0) for brush and pen. Callers change them afterwards where needed.
    TORXMapObjectMem polygon(int classCode, int plane, const std::vector<Point>& outline,
                             std::uint32_t fill, std::uint32_t line, float width) {
        TORXMapObjectMem o = base(classCode, plane);
        o.SetPoints(cPolygon, points(outline));
        o.Brush = {fill, 0};
        o.Pen = {line, 0, width, 0};
        return o;
    }

    void run();

private:
    void areas();
    void waterAndParks();
    void streets();
    void buildings();
    void transport();
    void labels();
    void landmarks();
    void notesAndPictures();

    const City& city_;
    TMapData& data_;
};

// The call order here is the object order of the map file and must follow the indices assigned on
// the City, or add throws.
void Builder::run() {
    areas();
    waterAndParks();
    streets();
    buildings();
    transport();
    labels();
    landmarks();
    notesAndPictures();
}

void Builder::areas() {
    for (std::size_t i = 0; i < city_.areas.size(); ++i) {
        const Area& a = city_.areas[i];
        // Class 22 marks the whole town. It lies at plane −60, below the districts at −55, filled,
        // with a 2-unit border.
        bool whole = a.classCode == 22;
        TORXMapObjectMem o = polygon(a.classCode, whole ? -60 : -55, a.outline,
                                     whole ? rgb(242, 239, 233) : rgb(236, 232, 224),
                                     rgb(150, 140, 150), whole ? 2.0f : 1.0f);
        if (!whole) {
            o.Brush.Style = 1; // districts show as outlines over the town
            o.Pen.Style = 1;
        }
        // Byte 0 holds the area kind and bytes 2–3 hold the area's index in city_.areas.
        o.SetExtra(numberedExtra(a.kind, static_cast<int>(i)));
        add(std::move(o), a.object);
    }
}

void Builder::waterAndParks() {
    for (const Water& w : city_.water) {
        // Water is class 16 at plane −40, above the parks at −45, so a pond inside a park stays
        // visible.
        TORXMapObjectMem o = base(16, -40);
        // A pond flagged bezier keeps the 13 control points of bezierOval and is drawn as a filled
        // Bézier. The river stays a plain polygon.
        o.SetPoints(w.bezier ? cBezierFill : cPolygon, points(w.outline));
        o.Brush = {rgb(170, 211, 223), 0};
        o.Pen = {rgb(120, 170, 200), 0, 1.0f, 0};
        add(std::move(o), w.object);
    }
    for (const Park& p : city_.parks)
        add(polygon(10, -45, p.outline, rgb(200, 230, 180), rgb(160, 200, 140), 1.0f), p.object);
}

void Builder::streets() {
    for (std::size_t s = 0; s < city_.streets.size(); ++s)
        for (const StreetSegment& seg : city_.streets[s].segments) {
            // Each segment is its own object. Its extra record carries the street's index, so all
            // segments of one street share that number.
            TORXMapObjectMem o = base(3, 0);
            o.SetPoints(cLine, points(seg.line));
            o.Pen = {rgb(255, 255, 255), 0, 14.0f, 2}; // drawn with a border
            o.SetExtra(numberedExtra(3, static_cast<int>(s)));
            add(std::move(o), seg.object);
        }
}

void Builder::buildings() {
    for (const Building& b : city_.buildings) {
        // Plane 2: below the program's house lights and rubric markers (plane 3), which would
        // otherwise disappear under their own building.
        TORXMapObjectMem o = polygon(1, 2, b.outline, rgb(217, 208, 201), rgb(180, 170, 160), 0.5f);
        // Height is 3.2 units per floor: five floors give 16.
        o.Height = static_cast<float>(b.floors) * 3.2f;
        // An address is set only when the main street is known. A second street and house are
        // added only on top of it. Town code 0 is the single town entered in fillMapData.
        if (b.address.street >= 0) {
            TORXMapAddress a;
            a.TownCode = 0;
            // Stores the street's code, the same code fillMapData enters into data.Streets for the
            // street's dictionary name.
            a.StreetCode = city_.streets[static_cast<std::size_t>(b.address.street)].code;
            a.House = b.address.house;
            if (b.second.street >= 0) {
                a.Street2Code = city_.streets[static_cast<std::size_t>(b.second.street)].code;
                a.House2 = b.second.house;
            }
            o.SetAddress(a);
        }
        o.SetExtra(buildingExtra(b));
        add(std::move(o), b.object);
    }
}

void Builder::transport() {
    for (const Route& r : city_.routes) {
        // Bus, trolleybus and tram each get their own colour. Any other kind is grey.
        std::uint32_t colour = r.kind == RouteKind::Bus          ? rgb(40, 90, 200)
                               : r.kind == RouteKind::Trolleybus ? rgb(40, 160, 70)
                               : r.kind == RouteKind::Tram       ? rgb(200, 50, 50)
                                                                 : rgb(90, 90, 110);
        for (const RouteLeg& leg : r.legs) {
            // Route legs are class 24 at plane 1, over the streets (plane 0) and under the
            // buildings (plane 2).
            TORXMapObjectMem o = base(24, 1);
            o.SetPoints(cLine, points(leg.line));
            o.Pen = {colour, 0, 3.0f, 0};
            add(std::move(o), leg.object);
        }
    }
    for (std::size_t s = 0; s < city_.stops.size(); ++s) {
        // A stop is one point, class 2 at plane 8, drawn with a 6-wide pen. Its extra record holds
        // the stop's index.
        TORXMapObjectMem o = base(2, 8);
        o.SetPoints(cPixel, {{city_.stops[s].position.x, city_.stops[s].position.y}});
        o.Pen = {rgb(230, 120, 0), 0, 6.0f, 0};
        o.SetExtra(numberedExtra(2, static_cast<int>(s)));
        add(std::move(o), city_.stops[s].object);
    }
}

void Builder::labels() {
    for (const Label& l : city_.labels) {
        // Labels are class 0 at plane 20, above buildings and stops. The angle stays in the tenths
        // of a degree that layExtras computed.
        TORXMapObjectMem o = base(0, 20);
        TORXMapText t;
        t.X = l.anchor.x;
        t.Y = l.anchor.y;
        t.Angle = l.angle;
        t.FontIndex = 0;
        t.Size = l.size;
        t.Text = l.text;
        o.SetText(std::move(t));
        o.Pen = {rgb(60, 60, 60), 0, 0, 0};
        add(std::move(o), l.object);
    }
}

// Stadium and monument become groups. Their children never pass through add, so each child's quad
// and centre are computed here before the child is moved into its list.
void Builder::landmarks() {
    for (const Landmark& l : city_.landmarks) {
        const float cx = l.centre.x, cy = l.centre.y, r = l.size / 2;
        TORXMapObjectMem o;
        switch (l.kind) {
        case LandmarkKind::Stadium: {
            o = base(116, 6);
            TOrxMapList parts;
            TORXMapObjectMem field = polygon(116, 6,
                                             {{cx - r * 0.6f, cy - r * 0.4f},
                                              {cx + r * 0.6f, cy - r * 0.4f},
                                              {cx + r * 0.6f, cy + r * 0.4f},
                                              {cx - r * 0.6f, cy + r * 0.4f}},
                                             rgb(120, 190, 90), rgb(255, 255, 255), 1.0f);
            TORXMapObjectMem track = base(116, 6);
            track.SetPoints(cEllipse, {{cx - r, cy - r * 0.7f},
                                       {cx + r, cy - r * 0.7f},
                                       {cx + r, cy + r * 0.7f},
                                       {cx - r, cy + r * 0.7f}});
            track.Pen = {rgb(190, 90, 60), 0, 4.0f, 0};
            // Brush style 1, as for the districts, leaves the ellipse as an outline so the field
            // shows through.
            track.Brush.Style = 1;
            TORXMapObjectMem stands = base(116, 6);
            stands.SetPoints(cLine,
                             {{cx - r * 0.7f, cy - r * 0.85f}, {cx + r * 0.7f, cy - r * 0.85f}});
            stands.Pen = {rgb(120, 120, 120), 0, 5.0f, 1};
            // Iterates over pointers so each local can be finished and moved into parts. The three
            // locals are spent after this loop.
            for (auto* part : {&field, &track, &stands}) {
                ComputeQuad(*part, measurer());
                InitCentre(*part);
                parts.push_back(std::move(*part));
            }
            o.SetChildren(std::move(parts));
            break;
        }
        // Two levels of nesting. The plinth group holds the square and the statue point, and the
        // outer group holds the plinth and a path 4 units wide and 20 long below the square. Inner
        // parts are measured first, then the plinth, then the path.
        case LandmarkKind::Monument: {
            o = base(116, 7);
            TORXMapObjectMem plinth = base(116, 7);
            TOrxMapList inner;
            inner.push_back(polygon(
                116, 7, {{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}},
                rgb(180, 180, 180), rgb(90, 90, 90), 0.5f));
            TORXMapObjectMem statue = base(116, 7);
            statue.SetPoints(cPixel, {{cx, cy}});
            statue.Pen = {rgb(60, 60, 60), 0, 4.0f, 0};
            inner.push_back(std::move(statue));
            for (auto& part : inner)
                InitCentreFromShape(part);
            plinth.SetChildren(std::move(inner));
            InitCentreFromShape(plinth);
            TOrxMapList outer;
            outer.push_back(std::move(plinth));
            TORXMapObjectMem path = polygon(
                116, 7,
                {{cx - 2, cy + r}, {cx + 2, cy + r}, {cx + 2, cy + r + 20}, {cx - 2, cy + r + 20}},
                rgb(210, 200, 180), rgb(210, 200, 180), 0);
            InitCentreFromShape(path);
            outer.push_back(std::move(path));
            o.SetChildren(std::move(outer));
            break;
        }
        case LandmarkKind::Fountain:
            // The fountain is a water object (class 16) at plane −30, above the parks and the
            // pond. It is an ellipse in the square of side size, radius 10 for size 20.
            o = base(16, -30);
            o.SetPoints(cEllipse,
                        {{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}});
            o.Brush = {rgb(150, 200, 235), 0};
            o.Pen = {rgb(90, 140, 190), 0, 1.0f, 0};
            break;
        case LandmarkKind::Railway: {
            // Class 7 at plane 2. Each of the four spans adds two control points, 60 units above
            // or below the line and alternating from span to span, then an end point back on the
            // line. That gives 1 + 4·3 = 13 points.
            o = base(7, 2);
            std::vector<TMapPoint> curve;
            const int spans = 4;
            const float step = l.size / spans, x0 = cx - r;
            for (int k = 0; k < spans; ++k) {
                float a = x0 + step * k, wave = (k % 2 == 0 ? -60.0f : 60.0f);
                if (k == 0) curve.push_back({a, cy});
                curve.push_back({a + step / 3, cy + wave});
                curve.push_back({a + 2 * step / 3, cy + wave});
                curve.push_back({a + step, cy});
            }
            o.SetPoints(cBezier, std::move(curve));
            o.Pen = {rgb(90, 90, 90), 2, 4.0f, 0};
            break;
        }
        }
        add(std::move(o), l.object);
    }
}

void Builder::notesAndPictures() {
    for (const Note& n : city_.notes) {
        // Notes are class 17 at plane 30, the highest plane used here.
        TORXMapObjectMem o = base(17, 30);
        TORXMapZametka z;
        z.X = n.position.x;
        z.Y = n.position.y;
        z.Library = n.library;
        z.Icon = n.icon;
        z.Text = n.text;
        o.SetZametka(std::move(z));
        add(std::move(o), n.object);
    }
    for (const Picture& p : city_.pictures) {
        // Pictures are class 0 at plane 25. The corners run clockwise from the top-left in map
        // units. The pixel sizes only set the dimensions of the encoded image.
        TORXMapObjectMem o = base(0, 25);
        TORXMapPicture pic;
        float x0 = p.topLeft.x, y0 = p.topLeft.y;
        pic.Corners = {TMapPoint{x0, y0}, TMapPoint{x0 + p.width, y0},
                       TMapPoint{x0 + p.width, y0 + p.height}, TMapPoint{x0, y0 + p.height}};
        // Kind 1 is the JPEG photo and kind 0 the BMP emblem. Only the emblem uses the white
        // transparent colour.
        pic.Kind = p.jpeg ? 1 : 0;
        pic.Transparent = !p.jpeg; // the emblem's white ground is transparent
        pic.TransparentColor = rgb(255, 255, 255);
        pic.Data = p.jpeg ? encodeEmbankmentJpeg(p.pixelsWide, p.pixelsHigh)
                          : encodeEmblemBmp(p.pixelsWide, p.pixelsHigh);
        o.SetPicture(std::move(pic));
        add(std::move(o), p.object);
    }
}

} // namespace

// Layout: kind 1 at byte 0; purpose as a short string at 2 (one byte of text at 3); description at
// 4 (up to 30 bytes at 5–34); area index little-endian at 35–36; postcode at 39 (up to 11 bytes at
// 40–50). The layout needs kExtraSize of at least 51.
std::vector<std::uint8_t> buildingExtra(const Building& b) {
    std::vector<std::uint8_t> e(kExtraSize, 0);
    e[0] = 1;
    putShortString(e, 2, 1, b.purpose);
    putShortString(e, 4, 30, b.description);
    e[35] = static_cast<std::uint8_t>(b.area & 0xFF);
    e[36] = static_cast<std::uint8_t>((b.area >> 8) & 0xFF);
    putShortString(e, 39, 11, b.postcode);
    return e;
}

void fillMapData(const City& city, TMapData& data) {
    // Clears the data first, so a reused TMapData holds only this city.
    data.Clear();
    TMapHeader& h = data.Header;
    h.HeaderText = "Kalvor map data";
    h.NameMap = city.townName;
    h.CreatedBy = "make-edition";
    h.Mashtab = city.mashtab;
    h.Date = city.mapDate; // fixed per city, so that the file is the same on every build
    // NextID is set before Builder runs, since every object takes its id through data_.NewId().
    h.NextID = 1;
    h.Scale = 25.0;
    h.XWind = city.minCorner.x;
    h.YWind = city.minCorner.y;
    for (const Street& s : city.streets)
        data.Streets.Insert(s.dictName, s.code);
    // The next free street code is set to the street count.
    data.Streets.NextCode = static_cast<std::int32_t>(city.streets.size());
    data.Towns.Insert(city.townDictName, 0);
    data.Towns.NextCode = 1;
    // Reserves room for the object count precomputed on the City, which add's index checks also
    // rely on.
    data.Objects.reserve(static_cast<std::size_t>(city.objectCount));
    Builder(city, data).run();
    // The header's count is written only after every object has been appended.
    h.ObjectCount = static_cast<std::int32_t>(data.Objects.size());
}

} // namespace kalvor::edition
