// SPDX-License-Identifier: MIT
#include "map/MapFixture.h"

#include "mapengine/model/ObjectList.h"
#include "mapengine/model/Quad.h"

namespace kalvor::test {

using namespace kalvor::map;

// A function-local static is built on first use and lives until the program ends. The pointer that
// every fixture's TMapData keeps therefore stays valid after the fixture is gone.
const FakeTextMeasurer& MapFixture::measurer() {
    static const FakeTextMeasurer m;
    return m;
}

// NextID is set to 1 before any object is added, since add draws missing IDs through NewId.
MapFixture::MapFixture() {
    data_.SetTextMeasurer(&measurer());
    data_.Header.HeaderText = "test map";
    data_.Header.NameMap = cp("Тестовый город");
    data_.Header.NextID = 1;
    data_.Towns.GetOrAdd(cp("Заречинск"));
}

TORXMapObjectMem& MapFixture::add(TORXMapObjectMem o) {
    // ID 0 counts as none given. The quad and centre are computed after the ID is set and before
    // appending, with the shared measurer, so text boxes follow its 10 px per character.
    if (o.ID == 0) o.ID = data_.NewId();
    ComputeQuad(o, measurer());
    InitCentre(o);
    return data_.Objects[AppendObject(data_.Objects, std::move(o))];
}

TORXMapObjectMem& MapFixture::street(std::string_view name, std::vector<TMapPoint> line) {
    // The name is registered in the street dictionary even though the line object carries no
    // address of its own.
    data_.GetOrAddStreetCode(cp(name));
    TORXMapObjectMem o;
    o.Class = 3;
    o.SetPoints(cLine, std::move(line));
    o.Pen = {0xFFFFFF, 0, 10.0f, 2};
    return add(std::move(o));
}

TORXMapObjectMem& MapFixture::building(std::string_view street, std::string_view house, Rect r,
                                       std::string_view street2, std::string_view house2) {
    TORXMapObjectMem o;
    o.Class = 1;
    o.Plane = 5;
    o.Height = 9.6f;
    // For Rect {20, 10, 60, 40} the polygon is (20, 10), (60, 10), (60, 40), (20, 40).
    o.SetPoints(cPolygon,
                {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
    TORXMapAddress a;
    a.TownCode = 0;
    // A street not yet in the dictionary is added here. Its code is narrowed to int16 for the
    // address field.
    a.StreetCode = static_cast<std::int16_t>(data_.GetOrAddStreetCode(cp(street)));
    a.House = cp(house);
    if (!street2.empty()) {
        a.Street2Code = static_cast<std::int16_t>(data_.GetOrAddStreetCode(cp(street2)));
        a.House2 = cp(house2);
    }
    o.SetAddress(a);
    o.SetExtra(std::vector<std::uint8_t>(kExtraSize, 0));
    return add(std::move(o));
}

TORXMapObjectMem& MapFixture::text(std::string_view utf8Text, float x, float y, std::int32_t angle,
                                   float size) {
    TORXMapObjectMem o;
    TORXMapText t;
    t.X = x, t.Y = y, t.Angle = angle, t.Size = size, t.Text = cp(utf8Text);
    o.SetText(std::move(t));
    return add(std::move(o));
}

std::vector<std::uint8_t> MapFixture::fileBytes() const {
    TMemoryStream out;
    (void)data_.SaveToStream(out);
    return out.Bytes();
}

// The building spans x 20 to 60 and y 10 to 40. That is 10 units off the street line, which runs
// along y = 0 from x 0 to 200.
MapFixture oneBuildingOneStreet() {
    MapFixture m;
    m.street("Ленина ул.", {{0, 0}, {200, 0}});
    m.building("Ленина ул.", "12", {20, 10, 60, 40});
    return m;
}

} // namespace kalvor::test
