// SPDX-License-Identifier: MIT
#include "citymap/ui/CityMap.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>

namespace kalvor::citymapui {

namespace {

// Edit errors of the map as message boxes (error icon, one OK button).
class TMessageBoxes final : public map::IEditMessages {
public:
    explicit TMessageBoxes(QWidget* parent) : parent_(parent) {}
    // The text is taken as UTF-8.
    void EditError(const std::string& text) override {
        QMessageBox::critical(parent_, QApplication::applicationName(),
                              QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

private:
    QWidget* parent_;
};

} // namespace

// The core runs over this control's map view and reaches the widget through its callbacks. The
// message boxes are owned here and registered with the editor until the destructor removes them.
// Each scale signal lets look_ limit the scale.
TtrCityMap::TtrCityMap(QWidget* parent)
    : mapui::TDataMap(parent), messages_(std::make_unique<TMessageBoxes>(this)), core_(MapView()) {
    core_.OnRepaint = [this] { update(); };
    core_.OnTimerInterval = [this](int ms) { SetTimerInterval(ms); };
    core_.OnTurned = [this] { RemakeSmallView(); }; // the mini-map shows the turned city
    MapView().Editor().Messages = messages_.get();
    connect(this, &mapui::TDataMap::ScaleChanged, this, [this] { look_.ScaleChanged(); });
    setFocusPolicy(Qt::WheelFocus); // a wheel turn over the map gives it the focus
    // The program never shows or edits the graph overlay.
    Graph().VisibleVertex = false;
    Graph().VisibleEdge = false;
}

void TtrCityMap::paintEvent(QPaintEvent* event) {
    mapui::TDataMap::paintEvent(event);
    // The world rectangle shown is recorded after each paint, so a resize can keep the same area
    // in view.
    visible_ = MapView().View().ViewRect();
}

void TtrCityMap::resizeEvent(QResizeEvent* event) {
    mapui::TDataMap::resizeEvent(event);
    // Before the first paint, or with an empty rectangle, a resize keeps the base behaviour.
    // Otherwise the view zooms back to the last painted area, with drawing suspended so the zoom
    // does not paint on its own.
    if (visible_.Right <= visible_.Left || visible_.Bottom <= visible_.Top) return;
    render::TMapRenderer& r = MapView().Renderer();
    r.SuspendDrawing();
    MapView().View().ZoomToRect(static_cast<float>(visible_.Left), static_cast<float>(visible_.Top),
                                static_cast<float>(visible_.Right),
                                static_cast<float>(visible_.Bottom));
    r.ResumeDrawing();
}

void TtrCityMap::Turn(int direction) {
    // Direction 0 turns by the core's Angle(). Any other direction turns by 45 degrees per step,
    // so -1 gives -45. A zero angle skips the turn but still repaints.
    const double degrees = direction == 0 ? core_.Angle() : 45.0 * direction;
    if (degrees != 0) core_.TurnMap(degrees);
    update();
}

TtrCityMap::~TtrCityMap() {
    MapView().Editor().Messages = nullptr;
}

void TtrCityMap::BlinkTimerTick() {
    core_.BlinkTick();
}

void TtrCityMap::applyZoomSettings(const citymap::TMapSettings& s) {
    mapui::TWheelZoom& z = Zoom();
    // The wheel skip is held to 1 through 8. The zoom limits go both to the wheel zoom and to
    // look_, so the wheel and ScaleChanged limit the scale alike.
    z.Skip = std::clamp(s.ScrollSkip, 1, 8);
    z.Factor = s.MouseZoom;
    z.FactorOut = s.MouseZoomOut;
    z.Invert = s.ScrollInvert;
    z.KeyFactor = s.KeyboardZoom;
    z.MinScale = s.MinScale;
    z.MaxScale = s.MaxScale;
    look_.MinScale = s.MinScale;
    look_.MaxScale = s.MaxScale;
}

void TtrCityMap::ApplySettings(const citymap::TMapSettings& settings) {
    applyZoomSettings(settings);
    citymap::ApplyMapSettings(MapView(), settings);
    update();
}

citymap::TCityMapLoad TtrCityMap::Load(gazetteer::TGazetteer& gazetteer,
                                       const citymap::TCityMapSources& sources,
                                       const citymap::TMapSettings& settings) {
    // The zoom settings are applied before loading.
    applyZoomSettings(settings);
    auto result = citymap::LoadCityMap(core_, gazetteer, sources, settings);
    update();
    return result;
}

} // namespace kalvor::citymapui
