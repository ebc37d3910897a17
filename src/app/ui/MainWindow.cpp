// SPDX-License-Identifier: MIT
#include "MainWindow.h"

#include "app/LayoutStore.h"
#include "platform/SecretBox.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

namespace kalvor {
namespace {

const std::string kLayoutPrefix = "TBS_";

QString u8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string sideName(Qt::ToolBarArea a) {
    switch (a) {
    case Qt::TopToolBarArea:
        return "Top";
    case Qt::BottomToolBarArea:
        return "Bottom";
    case Qt::LeftToolBarArea:
        return "Left";
    case Qt::RightToolBarArea:
        return "Right";
    default:
        return "";
    }
}

std::string sideName(Qt::DockWidgetArea a) {
    switch (a) {
    case Qt::TopDockWidgetArea:
        return "Top";
    case Qt::BottomDockWidgetArea:
        return "Bottom";
    case Qt::LeftDockWidgetArea:
        return "Left";
    case Qt::RightDockWidgetArea:
        return "Right";
    default:
        return "";
    }
}

Qt::ToolBarArea toolBarSide(const std::string& s) {
    if (s == "Bottom") return Qt::BottomToolBarArea;
    if (s == "Left") return Qt::LeftToolBarArea;
    if (s == "Right") return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

Qt::DockWidgetArea dockSide(const std::string& s) {
    if (s == "Right") return Qt::RightDockWidgetArea;
    if (s == "Top") return Qt::TopDockWidgetArea;
    if (s == "Bottom") return Qt::BottomDockWidgetArea;
    return Qt::LeftDockWidgetArea;
}

} // namespace

TfrmMain::TfrmMain(Globals& globals, const SecretBox& secrets, QWidget* parent)
    : QMainWindow(parent), g_(globals), secrets_(secrets) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(u8(g_.edition->title));
    auto makeBar = [this](const char* name, const QString& title) {
        auto* bar = new QToolBar(title, this);
        bar->setObjectName(QString::fromLatin1(name));
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    tlbMain_ = makeBar("tlbMain", QStringLiteral("Главная"));
    tlbMap_ = makeBar("tlbMap", QStringLiteral("Карта"));
    tlbSpecialMap_ = makeBar("tlbSpecialMap", QStringLiteral("Инструменты карты"));
    tlbGPS_ = makeBar("tlbGPS", QStringLiteral("GPS"));
    auto makeDock = [this](const char* name, const QString& title, Qt::DockWidgetArea area) {
        auto* dock = new QDockWidget(title, this);
        dock->setObjectName(QString::fromLatin1(name));
        dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        dock->setWidget(new QWidget(dock));
        addDockWidget(area, dock);
        return dock;
    };
    dockRubrics_ = makeDock("dockRubrics", QStringLiteral("Рубрикатор"), Qt::LeftDockWidgetArea);
    dockInfo_ = makeDock("dockInfo", QStringLiteral("Справочник"), Qt::LeftDockWidgetArea);
    auto* mapTab = new QLabel(u8(g_.edition->mapTabTitle), this);
    mapTab->setAlignment(Qt::AlignCenter);
    setCentralWidget(mapTab);
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
}

QList<QWidget*> TfrmMain::bars() const {
    return {tlbMain_, tlbMap_, tlbSpecialMap_, tlbGPS_, dockRubrics_, dockInfo_};
}

void TfrmMain::loadSettings() {
    auto loaded = g_.config.load(g_.folders.settingsFile("config.ini"));
    if (!loaded) status_->setText(QString::fromStdString(loaded.error().message));
    settings_ = readStartSettings(g_.config, secrets_);
    applyLayout();
    tlbGPS_->setVisible(g_.edition->gpsSwitch != 0 && tlbGPS_->isVisible());
    tlbSpecialMap_->setVisible(true);
}

void TfrmMain::applyLayout() {
    auto store = LayoutStore::load(g_.folders.settingsFile("layout.ini"), kLayoutPrefix);
    if (!store) return;
    for (QWidget* w : bars()) {
        auto it = store->bars.find(w->objectName().toStdString());
        if (it == store->bars.end()) continue;
        const BarPlacement& b = it->second;
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            if (!b.dockedTo.empty()) addToolBar(toolBarSide(b.dockedTo), bar);
        } else if (auto* dock = qobject_cast<QDockWidget*>(w)) {
            if (!b.dockedTo.empty()) addDockWidget(dockSide(b.dockedTo), dock);
            dock->setFloating(b.dockedTo.empty());
            if (dock->isFloating()) dock->move(b.floatLeft, b.floatTop);
        }
        w->setVisible(b.visible);
    }
}

void TfrmMain::captureLayout() {
    LayoutStore store;
    int row = 0;
    for (QWidget* w : bars()) {
        BarPlacement b;
        b.visible = w->isVisible();
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            b.dockedTo = bar->isFloating() ? "" : sideName(toolBarArea(bar));
            b.lastDock = sideName(toolBarArea(bar));
        } else if (auto* dock = qobject_cast<QDockWidget*>(w)) {
            b.dockedTo = dock->isFloating() ? "" : sideName(dockWidgetArea(dock));
            b.lastDock = sideName(dockWidgetArea(dock));
        }
        b.dockRow = row++;
        b.dockPos = w->x();
        b.floatLeft = w->x();
        b.floatTop = w->y();
        store.bars[w->objectName().toStdString()] = b;
    }
    store.save(g_.folders.settingsFile("layout.ini"), kLayoutPrefix);
}

QStringList TfrmMain::saveSettings() {
    QStringList problems;
    auto problem = writeEndSettings(g_.config, settings_, secrets_);
    if (!problem.empty()) problems << QString::fromStdString(problem);
    auto saved = g_.config.save(g_.folders.settingsFile("config.ini"));
    if (!saved) problems << QString::fromStdString(saved.error().message);
    captureLayout();
    saved_ = true;
    return problems;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!saved_) {
        auto problems = saveSettings();
        for (const auto& p : problems)
            qWarning("kalvor: %s", qPrintable(p));
    }
    event->accept();
}

} // namespace kalvor
