// SPDX-License-Identifier: MIT
#include "RenderScene.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

// One QGuiApplication for the whole program (fonts), on the offscreen platform.
class GuiEnvironment final : public ::testing::Environment {
public:
    // Creates the application only if none exists, setting the offscreen platform first. argc and
    // argv are static because QGuiApplication requires them to stay valid for its whole lifetime.
    void SetUp() override {
        if (QGuiApplication::instance() != nullptr) return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "render-tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Destroys the application at program end. If one already existed at SetUp, app_ is empty and
    // nothing is destroyed.
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};

// The namespace-scope initializer registers the environment once, before tests run; the
// constructor's (void)registered references it.
const bool registered = (::testing::AddGlobalTestEnvironment(new GuiEnvironment), true);

// One shared text measurer, used by ComputeQuad for every object added to any scene.
const map::TApproxTextMeasurer& approx() {
    static const map::TApproxTextMeasurer m;
    return m;
}

} // namespace

// With recording, the view gets a recording adapter whose size matches the view. Every scene then
// starts at scale 100 with its top-left at the origin.
RenderScene::RenderScene(bool recording, int width, int height)
    : view(recording ? std::make_unique<render::TRecordingDrawObject>() : nullptr) {
    (void)registered;
    view.Resize(width, height);
    if (recording) rec().Size = QSize(width, height);
    at(100);
}

// Valid only for scenes built with recording true; the static_cast assumes the adapter is the
// recording one.
render::TRecordingDrawObject& RenderScene::rec() {
    return static_cast<render::TRecordingDrawObject&>(view.Renderer().Adapter());
}

// Suspending around RestoreView keeps the view change itself from drawing.
void RenderScene::at(double scale, float x, float y) {
    view.Renderer().SuspendDrawing();
    view.View().RestoreView(scale, x, y);
    view.Renderer().ResumeDrawing();
}

// IDs are 1-based (size + 1 before the push), while the returned value is the 0-based index into
// Objects that SetFoundObjects and RedrawObject take. The first object gets ID 1 and index 0.
int RenderScene::add(map::TORXMapObjectMem object) {
    object.ID = static_cast<std::uint32_t>(view.Map().Objects.size() + 1);
    map::ComputeQuad(object, approx());
    view.Map().Objects.push_back(std::move(object));
    return static_cast<int>(view.Map().Objects.size() - 1);
}

// MapReplaced and OptionsChanged are issued while drawing is suspended. The recording is cleared
// before ResumeDrawing draws, so Calls afterwards holds only that redraw.
void RenderScene::draw() {
    view.Renderer().SuspendDrawing();
    view.MapReplaced();
    view.OptionsChanged();
    // The dynamic_cast lets non-recording scenes use draw() without touching rec().
    if (dynamic_cast<render::TRecordingDrawObject*>(&view.Renderer().Adapter()) != nullptr)
        rec().Calls.clear();
    view.Renderer().ResumeDrawing();
}

// Like rec(), this assumes a recording adapter. The const_cast is needed because Renderer() is
// non-const.
std::vector<render::TDrawCall> RenderScene::calls(render::TDrawOp op) const {
    return static_cast<const render::TRecordingDrawObject&>(
               const_cast<render::TMapView&>(view).Renderer().Adapter())
        .Of(op);
}

// Corners run (x1, y1), (x2, y1), (x2, y2), (x1, y2); the pen colour is the only thing set beyond
// polygon().
map::TORXMapObjectMem RenderScene::rect(float x1, float y1, float x2, float y2, int plane,
                                        render::TColor brush, render::TColor pen) {
    map::TORXMapObjectMem o = polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, plane, brush);
    o.Pen.Color = pen;
    return o;
}

map::TORXMapObjectMem RenderScene::polygon(std::vector<map::TMapPoint> points, int plane,
                                           render::TColor brush) {
    map::TORXMapObjectMem o;
    o.SetPoints(map::cPolygon, std::move(points));
    o.Plane = plane;
    o.Brush.Color = brush;
    return o;
}

map::TORXMapObjectMem RenderScene::line(std::vector<map::TMapPoint> points, float width,
                                        render::TColor pen, int plane) {
    map::TORXMapObjectMem o;
    o.SetPoints(map::cLine, std::move(points));
    o.Pen.Width = width;
    o.Pen.Color = pen;
    o.Plane = plane;
    return o;
}

map::TORXMapObjectMem RenderScene::text(const char* s, float x, float y, float size,
                                        std::uint8_t fontIndex) {
    map::TORXMapObjectMem o;
    map::TORXMapText t;
    t.X = x;
    t.Y = y;
    t.Size = size;
    t.FontIndex = fontIndex;
    t.Text = s;
    o.SetText(t);
    return o;
}

map::TORXMapObjectMem RenderScene::note(float x, float y, const char* library, const char* icon) {
    map::TORXMapObjectMem o;
    map::TORXMapZametka z;
    z.X = x;
    z.Y = y;
    z.Library = library;
    z.Icon = icon;
    o.SetZametka(z);
    return o;
}

// The street code is always 0, so only the two house strings vary between objects.
void RenderScene::address(map::TORXMapObjectMem& o, const char* house, const char* house2) {
    map::TORXMapAddress a;
    a.StreetCode = 0;
    a.House = house;
    a.House2 = house2;
    o.SetAddress(a);
}

} // namespace kalvor::test
