// SPDX-License-Identifier: MIT
#include "DockLayout.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QTabBar>

#include <algorithm>
#include <functional>
#include <utility>

namespace kalvor {
namespace {

constexpr int kLineSlack = 4; // pixels by which the edges of one line may differ
constexpr int kMaxLines = 64; // more lines than any window holds: a damaged value
constexpr int kMaxPixels = 1 << 16;

Qt::DockWidgetArea areaOf(const std::string& side) {
    if (side == "Left") return Qt::LeftDockWidgetArea;
    if (side == "Right") return Qt::RightDockWidgetArea;
    return Qt::NoDockWidgetArea;
}

bool inRange(int v, int limit) {
    return v >= 0 && v < limit;
}

// Whether the numbers of a section place a panel (no unreadable key, nothing out of range).
bool numbersPlace(const BarPlacement& p) {
    return p.unreadable.empty() && inRange(p.dockRow, kMaxLines) &&
           inRange(p.dockPos, kMaxPixels) && inRange(p.dockWidth, kMaxPixels) &&
           inRange(p.dockHeight, kMaxPixels) && inRange(p.tabPos, kMaxLines);
}

// Whether a floating panel at this place shows enough of itself on some screen to be taken.
bool onSomeScreen(const BarPlacement& p) {
    const QRect r(p.floatLeft, p.floatTop, std::max(p.dockWidth, 100), std::max(p.dockHeight, 40));
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect seen = s->availableGeometry().intersected(r);
        if (seen.width() >= 40 && seen.height() >= 20) return true;
    }
    return false;
}

// Panel indices by line (from the window edge), offset down the line and place among tabs.
using SideSlots = std::map<int, std::map<int, std::vector<std::size_t>>>;

} // namespace

DockHome leftDockHome(QDockWidget* dock, int line, int tab, int width, int least) {
    DockHome h;
    h.dock = dock;
    h.place.rev = TDockLayout::kRev;
    h.place.panel = true;
    h.place.dockedTo = h.place.lastDock = "Left";
    h.place.dockRow = line;
    h.place.dockWidth = std::max(width, least);
    h.place.tabPos = tab;
    h.place.tabShown = tab == 0;
    h.minimumWidth = least;
    return h;
}

TDockLayout::TDockLayout(QMainWindow& window, std::vector<DockHome> docks)
    : QObject(&window), window_(window), docks_(std::move(docks)) {
    for (const DockHome& h : docks_) {
        lastPlaces_.push_back(h.place);
        if (h.minimumWidth > 0) h.dock->setMinimumWidth(h.minimumWidth);
        // A panel closed by its button keeps the place it had for when it is shown again.
        connect(h.dock, &QDockWidget::visibilityChanged, this, [this, dock = h.dock](bool shown) {
            if (shown || !dock->isHidden() || dock->isFloating()) return;
            const auto now = currentPlaces(dock);
            for (std::size_t i = 0; i < docks_.size(); ++i)
                if (docks_[i].dock == dock) lastPlaces_[i] = now[i];
        });
    }
    window_.installEventFilter(this);
    for (const DockHome& h : docks_)
        h.dock->installEventFilter(this);
}

BarPlacement TDockLayout::placeOf(std::size_t i, const LayoutStore& store) const {
    const BarPlacement& fallback = docks_[i].place;
    auto it = store.bars.find(docks_[i].dock->objectName().toStdString());
    if (it == store.bars.end()) return fallback;
    const BarPlacement& stored = it->second;
    const bool floating = stored.dockedTo.empty();
    if (!floating && areaOf(stored.dockedTo) == Qt::NoDockWidgetArea) return fallback;
    if (stored.rev < kRev) {
        // Written before the panels kept their lines: only the side and visibility hold.
        BarPlacement p = fallback;
        p.visible = stored.visible;
        if (!floating) p.dockedTo = stored.dockedTo;
        return p;
    }
    if (!numbersPlace(stored)) return fallback;
    if (floating && !onSomeScreen(stored)) {
        BarPlacement p = fallback;
        p.visible = stored.visible;
        return p;
    }
    return stored;
}

void TDockLayout::restore(const LayoutStore& store) {
    std::vector<BarPlacement> places;
    for (std::size_t i = 0; i < docks_.size(); ++i)
        places.push_back(placeOf(i, store));
    arrange(places);
}

void TDockLayout::arrange(const std::vector<BarPlacement>& places) {
    // Every panel leaves its side first, so that the sides are built from nothing.
    for (const DockHome& h : docks_) {
        h.dock->setFloating(false);
        window_.removeDockWidget(h.dock);
    }
    std::vector<std::function<void()>> sizing; // once the panels show as they will
    std::map<Qt::DockWidgetArea, SideSlots> sides;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (!places[i].dockedTo.empty())
            sides[areaOf(places[i].dockedTo)][places[i].dockRow][places[i].dockPos].push_back(i);
    for (auto& [area, lines] : sides) {
        for (auto& [row, slots] : lines)
            for (auto& [pos, group] : slots)
                std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) {
                    return places[a].tabPos < places[b].tabPos;
                });
        // Lines go in from the left of the screen: on the right side the edge line is last.
        std::vector<const std::map<int, std::vector<std::size_t>>*> screenOrder;
        for (const auto& [row, slots] : lines)
            screenOrder.push_back(&slots);
        if (area == Qt::RightDockWidgetArea) std::reverse(screenOrder.begin(), screenOrder.end());
        // Sizes go to a shown panel of the line or slot: a hidden one takes none.
        auto sizer = [&](const std::vector<std::size_t>& group) {
            for (std::size_t i : group)
                if (places[i].visible) return docks_[i].dock;
            return docks_[group.front()].dock;
        };
        QList<QDockWidget*> lineSizers;
        QList<int> widths;
        for (const auto* slots : screenOrder) {
            QDockWidget* head = docks_[slots->begin()->second.front()].dock;
            window_.addDockWidget(area, head, Qt::Horizontal);
            head->show(); // tabs join shown panels only: their order and front go wrong else
            std::vector<std::size_t> line;
            int width = 0;
            for (const auto& [pos, group] : *slots)
                for (std::size_t i : group) {
                    line.push_back(i);
                    width = std::max(width, places[i].dockWidth);
                }
            if (width == 0) continue;
            lineSizers << sizer(line);
            widths << width;
        }
        for (const auto* slots : screenOrder) {
            QDockWidget* above = nullptr;
            QList<QDockWidget*> slotSizers;
            QList<int> heights;
            for (const auto& [pos, group] : *slots) {
                QDockWidget* head = docks_[group.front()].dock;
                if (above) window_.splitDockWidget(above, head, Qt::Vertical);
                head->show();
                above = head;
                slotSizers << sizer(group);
                heights << places[group.front()].dockHeight;
            }
            // Tabs after the splits: a panel split off a tab group would join it instead.
            for (const auto& [pos, group] : *slots)
                for (std::size_t k = 1; k < group.size(); ++k) {
                    docks_[group[k]].dock->show();
                    window_.tabifyDockWidget(docks_[group.front()].dock, docks_[group[k]].dock);
                }
            if (slotSizers.size() > 1 && !heights.contains(0))
                sizing.push_back([this, slotSizers, heights] {
                    window_.resizeDocks(slotSizers, heights, Qt::Vertical);
                });
        }
        if (!lineSizers.isEmpty())
            sizing.push_back([this, lineSizers, widths] {
                window_.resizeDocks(lineSizers, widths, Qt::Horizontal);
            });
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        QDockWidget* dock = docks_[i].dock;
        const BarPlacement& p = places[i];
        if (p.dockedTo.empty()) {
            window_.addDockWidget(Qt::LeftDockWidgetArea, dock);
            dock->setFloating(true);
            dock->move(p.floatLeft, p.floatTop);
            if (p.dockWidth > 0 && p.dockHeight > 0) dock->resize(p.dockWidth, p.dockHeight);
        }
        dock->setVisible(p.visible);
        if (p.dockWidth > 0) wantedWidth_[dock] = p.dockWidth;
    }
    for (const auto& size : sizing)
        size();
    // The tab in front last: raising a panel shows its tab (again when the window first
    // shows, as its tab bars are made only then).
    fronts_.clear();
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].tabShown && places[i].visible && !places[i].dockedTo.empty())
            fronts_ << docks_[i].dock;
    for (QDockWidget* dock : fronts_)
        dock->raise();
    if (window_.isVisible()) fronts_.clear();
    lastPlaces_ = places;
}

bool TDockLayout::inFront(QDockWidget* dock) const {
    // A tab behind another keeps a geometry outside the window.
    return window_.rect().contains(dock->geometry().center());
}

std::vector<BarPlacement> TDockLayout::currentPlaces(QDockWidget* alsoShown) const {
    std::vector<BarPlacement> places = lastPlaces_;
    auto shown = [&](QDockWidget* d) { return d == alsoShown || d->isVisibleTo(&window_); };
    if (!laidOut_) {
        // Never shown, so never laid out: the panels stand where they were put.
        for (std::size_t i = 0; i < docks_.size(); ++i)
            places[i].visible = shown(docks_[i].dock);
        return places;
    }
    std::map<Qt::DockWidgetArea, std::vector<std::vector<std::size_t>>> groups; // tab groups
    for (std::size_t i = 0; i < docks_.size(); ++i) {
        QDockWidget* d = docks_[i].dock;
        BarPlacement& p = places[i];
        p.rev = kRev;
        p.panel = true;
        if (!shown(d)) {
            p.visible = false;
            continue;
        }
        p = BarPlacement{};
        p.rev = kRev;
        p.panel = true;
        p.dockWidth = d->width();
        p.dockHeight = d->height();
        if (d->isFloating()) {
            p.floatLeft = d->x();
            p.floatTop = d->y();
            continue;
        }
        const Qt::DockWidgetArea area = window_.dockWidgetArea(d);
        auto& sideGroups = groups[area];
        const QList<QDockWidget*> mates = window_.tabifiedDockWidgets(d);
        auto joined = std::find_if(sideGroups.begin(), sideGroups.end(), [&](const auto& g) {
            return std::any_of(g.begin(), g.end(),
                               [&](std::size_t k) { return mates.contains(docks_[k].dock); });
        });
        if (joined == sideGroups.end())
            sideGroups.push_back({i});
        else
            joined->push_back(i);
    }
    for (auto& [area, sideGroups] : groups) {
        const std::string side = area == Qt::RightDockWidgetArea ? "Right" : "Left";
        // The front panel of each group stands for it; its distance from the window edge
        // picks the line.
        std::vector<std::pair<std::size_t, QRect>> fronts;
        for (auto& g : sideGroups) {
            std::size_t front = g.front();
            for (std::size_t k : g)
                if (inFront(docks_[k].dock)) front = k;
            fronts.emplace_back(front, docks_[front].dock->geometry());
        }
        auto edgeDistance = [&](const QRect& r) {
            return area == Qt::RightDockWidgetArea ? window_.width() - 1 - r.right() : r.left();
        };
        std::vector<int> distances;
        int top = kMaxPixels;
        for (const auto& [front, r] : fronts) {
            distances.push_back(edgeDistance(r));
            top = std::min(top, r.top());
        }
        std::vector<int> lineStarts = distances;
        std::sort(lineStarts.begin(), lineStarts.end());
        std::vector<int> clustered;
        for (int v : lineStarts)
            if (clustered.empty() || v > clustered.back() + kLineSlack) clustered.push_back(v);
        for (std::size_t gi = 0; gi < sideGroups.size(); ++gi) {
            const QRect r = fronts[gi].second;
            const int line = static_cast<int>(
                std::upper_bound(clustered.begin(), clustered.end(), distances[gi] + kLineSlack) -
                clustered.begin() - 1);
            auto& g = sideGroups[gi];
            std::sort(g.begin(), g.end(),
                      [&](std::size_t a, std::size_t b) { return tabIndex(a) < tabIndex(b); });
            for (std::size_t k = 0; k < g.size(); ++k) {
                BarPlacement& p = places[g[k]];
                p.dockedTo = p.lastDock = side;
                p.dockRow = line;
                p.dockPos = r.top() - top;
                p.dockWidth = r.width();
                p.dockHeight = r.height();
                p.tabPos = static_cast<int>(k);
                p.tabShown = g.size() > 1 && g[k] == fronts[gi].first;
            }
        }
    }
    return places;
}

// The panel's place among the tabs of its group: its title's place on the window's tab bars.
int TDockLayout::tabIndex(std::size_t i) const {
    const QString title = docks_[i].dock->windowTitle();
    for (QTabBar* bar : window_.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        for (int t = 0; t < bar->count(); ++t)
            if (bar->tabText(t) == title) return t;
    return static_cast<int>(i);
}

void TDockLayout::capture(LayoutStore& store) const {
    const auto places = currentPlaces(nullptr);
    for (std::size_t i = 0; i < docks_.size(); ++i)
        store.bars[docks_[i].dock->objectName().toStdString()] = places[i];
}

// Whether the map beside the panels is as narrow as it may be: panels resized then were
// squeezed by the window, not given a width.
bool TDockLayout::centreSqueezed() const {
    const QWidget* centre = window_.centralWidget();
    if (!centre) return false;
    const int least = std::max(centre->minimumWidth(), centre->minimumSizeHint().width());
    return centre->width() <= least + kLineSlack;
}

// After the window widened: panels squeezed narrower than they were given get it back.
void TDockLayout::giveWidthsBack() {
    QList<QDockWidget*> docks;
    QList<int> widths;
    for (const DockHome& h : docks_) {
        auto it = wantedWidth_.find(h.dock);
        if (it == wantedWidth_.end() || !h.dock->isVisible() || h.dock->isFloating() ||
            !inFront(h.dock) || h.dock->width() >= it->second)
            continue;
        docks << h.dock;
        widths << it->second;
    }
    if (!docks.isEmpty()) window_.resizeDocks(docks, widths, Qt::Horizontal);
}

bool TDockLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show) laidOut_ = true;
    if (watched == &window_ && event->type() == QEvent::Show && !fronts_.isEmpty()) {
        // After the showing's first layout, which sets up the tab bars.
        QMetaObject::invokeMethod(
            this,
            [this] {
                for (QDockWidget* dock : std::exchange(fronts_, {}))
                    dock->raise();
            },
            Qt::QueuedConnection);
    }
    if (event->type() != QEvent::Resize) return QObject::eventFilter(watched, event);
    if (watched == &window_) {
        // The window's layout has placed the panels by now.
        auto* resize = static_cast<QResizeEvent*>(event);
        windowWidth_ = resize->size().width();
        if (resize->size().width() > resize->oldSize().width()) giveWidthsBack();
    } else if (auto* dock = qobject_cast<QDockWidget*>(watched)) {
        // A width set by a separator, a restore or a panel shown beside it is the one to
        // keep; one the window's resizing gave (before it reaches this filter) is not.
        if (window_.width() == windowWidth_ && dock->isVisible() && !dock->isFloating() &&
            inFront(dock) && !centreSqueezed())
            wantedWidth_[dock] = dock->width();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kalvor
