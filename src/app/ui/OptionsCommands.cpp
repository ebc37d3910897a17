// SPDX-License-Identifier: MIT
#include "OptionsCommands.h"

#include "ConfigDialog.h"
#include "ThemeEngine.h"

#include "app/Config.h"
#include "app/MainSettings.h"
#include "platform/Cp1251Qt.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

namespace kalvor {
namespace {

// Checks a control of the dialog without running its handler: the setter that calls this
// does all the handler would.
template <class Button> void checkQuietly(Button* b, bool on) {
    // The blocker lets the control's signals through again when it goes out of scope at the end of
    // this function.
    const QSignalBlocker quiet(b);
    b->setChecked(on);
}

} // namespace

// set3D, setAntiAliasing and setShowNumbers each write the settings, the config entry, the menu
// action and the dialog control, then call ApplyToMap. The menu actions made here and the dialog's
// signals both lead into them.
TOptionsCommands::TOptionsCommands(QMainWindow& window, MainSettings& settings, TConfig& config,
                                   Bars bars)
    : QObject(&window), window_(window), settings_(settings), config_(config), bars_(bars),
      themes_(new TThemeEngine(this)) {
    // The default shows the dialog modally; it may be replaced.
    ShowModal = [](TfrmConfig& dialog) { dialog.exec(); };

    view3D_ = new QAction(QStringLiteral("3D вид"), this);
    view3D_->setObjectName(QStringLiteral("n3DView"));
    view3D_->setShortcut(QKeySequence(Qt::Key_F8));
    view3D_->setCheckable(true);
    connect(view3D_, &QAction::triggered, this, [this](bool on) { set3D(on); });

    smoothing_ = new QActionGroup(this);
    const QString names[] = {QStringLiteral("Выключено"), QStringLiteral("Только текст"),
                             QStringLiteral("Включено")};
    // The mode is the index 0..2. It is kept in each action's data and used as-is for
    // settings_.antiAliasing and the "AA" value, and antiAliasingAction(mode) depends on the
    // actions staying in this order.
    for (int mode = 0; mode < 3; ++mode) {
        QAction* a = smoothing_->addAction(names[mode]);
        a->setCheckable(true);
        a->setData(mode);
        connect(a, &QAction::triggered, this, [this, mode] { setAntiAliasing(mode); });
    }

    numbers_ = new QAction(QStringLiteral("Показывать номера домов"), this);
    numbers_->setObjectName(QStringLiteral("nShowNumbers"));
    numbers_->setCheckable(true);
    connect(numbers_, &QAction::triggered, this, [this](bool on) { setShowNumbers(on); });

    settingsAction_ = new QAction(QStringLiteral("Настройки"), this);
    settingsAction_->setObjectName(QStringLiteral("nSettings"));
    settingsAction_->setShortcut(QKeySequence(Qt::Key_F6));
    configAction_ = new QAction(QStringLiteral("Конфигурация"), this);
    configAction_->setObjectName(QStringLiteral("nConfig"));
    themesAction_ = new QAction(QStringLiteral("Оформление..."), this);
    themesAction_->setObjectName(QStringLiteral("nThemes"));
    for (QAction* a : {settingsAction_, configAction_})
        connect(a, &QAction::triggered, this, [this] { showDialog(); });
    connect(themesAction_, &QAction::triggered, this,
            [this] { showDialog(QStringLiteral("ThemesConfig")); });
    for (QAction* a : {view3D_, settingsAction_})
        window.addAction(a); // their keys work while the menu bar is hidden

    // A theme change refreshes the theme list only in a dialog that already exists; none is made
    // for it.
    connect(themes_, &TThemeEngine::themeChanged, this, [this] {
        if (dialog_) dialog_->refreshThemes();
    });
    // The filter sees the main bar and the menu bar move, show and hide, so the dialog's placement
    // controls can follow them.
    if (bars_.mainBar) bars_.mainBar->installEventFilter(this);
    if (bars_.menuBar) bars_.menuBar->installEventFilter(this);
    if (bars_.infoDock) {
        // Docking the info panel elsewhere or floating it also updates the dialog's controls.
        connect(bars_.infoDock, &QDockWidget::dockLocationChanged, this,
                &TOptionsCommands::mirrorBars);
        connect(bars_.infoDock, &QDockWidget::topLevelChanged, this, &TOptionsCommands::mirrorBars);
    }
}

// The dialog is the window's child (for its place and modality) but belongs to the options:
// it goes first, before the theme engine it shows.
TOptionsCommands::~TOptionsCommands() {
    // If the dialog was never made this delete is given null and does nothing.
    delete dialog_;
}

QAction* TOptionsCommands::antiAliasingAction(int mode) const {
    // QList::value gives null for a mode outside 0..2, e.g. 3.
    return smoothing_->actions().value(mode);
}

void TOptionsCommands::setSmoothingButton(QToolButton* button) {
    smoothingButton_ = button;
    // If no mode is checked yet, the button keeps its action until setAntiAliasing checks one.
    if (QAction* chosen = smoothing_->checkedAction()) button->setDefaultAction(chosen);
}

void TOptionsCommands::set3D(bool on) {
    settings_.view3d = on;
    config_.set("3DVIEW_USE", ConfigValue::boolean(on));
    view3D_->setChecked(on);
    // Checking quietly keeps the dialog's use3DChanged signal from calling set3D again.
    if (dialog_) checkQuietly(dialog_->use3D(), on);
    if (ApplyToMap) ApplyToMap();
}

void TOptionsCommands::setAntiAliasing(int mode) {
    settings_.antiAliasing = mode;
    config_.set("AA", ConfigValue::integer(mode));
    for (QAction* a : smoothing_->actions())
        a->setChecked(a->data().toInt() == mode);
    if (dialog_ && mode >= 0 && mode < 3) checkQuietly(dialog_->antiAliasing(mode), true);
    if (smoothingButton_ && smoothing_->checkedAction())
        smoothingButton_->setDefaultAction(smoothing_->checkedAction());
    if (ApplyToMap) ApplyToMap();
}

void TOptionsCommands::setShowNumbers(bool on) {
    settings_.showNumbers = on;
    config_.set("SHOW_NUMBERS", ConfigValue::boolean(on));
    numbers_->setChecked(on);
    if (dialog_) checkQuietly(dialog_->showNumbers(), on);
    if (ApplyToMap) ApplyToMap();
}

TfrmConfig& TOptionsCommands::ensureDialog() {
    if (!dialog_) {
        // The dialog is made on first need. It gets the sample pictures if the data folder is
        // known, is connected to the setters, and is set to the bars' current places.
        dialog_ = new TfrmConfig(*themes_, &window_);
        loadSamples();
        wireDialog();
        mirrorBars();
    }
    return *dialog_;
}

// The skins are registered before the stored theme is activated, so the theme can be one of them.
// The dialog is made and its theme list filled before the three setters run, so each setter's
// dialog update reaches it.
void TOptionsCommands::settingsLoaded(const std::filesystem::path& programData) {
    programData_ = programData;
    if (dialog_) loadSamples(); // made by "Настройки" before the settings were there
    (void)themes_->registerSkins(programData / "Skins");   // a broken skin is left out of the list
    themes_->activate(cp1251::toQString(settings_.theme)); // an unknown name keeps the standard
    TfrmConfig& d = ensureDialog();
    d.fillThemes();
    // These calls also write the values just read back into the config.
    set3D(settings_.view3d);
    setAntiAliasing(settings_.antiAliasing);
    setShowNumbers(settings_.showNumbers);
    // The stored values go into the controls; a control that changes runs its handler.
    (settings_.scrollInvert ? d.wheelZoomsOut() : d.wheelZoomsIn())->setChecked(true);
    d.scrollSkip()->setValue(settings_.scrollSkip);
    // setShowNumbers above has already checked this control quietly.
    d.showNumbers()->setChecked(settings_.showNumbers);
    d.minimizeToTray()->setChecked(settings_.trayIcon);
    d.detailLevel()->setValue(settings_.detailLevel);
}

void TOptionsCommands::showDialog(const QString& pageName) {
    // The settings and configuration actions open the dialog on the default page; the themes
    // action opens "ThemesConfig".
    TfrmConfig& d = ensureDialog();
    d.selectPage(pageName);
    ShowModal(d);
}

void TOptionsCommands::wireDialog() {
    TfrmConfig* d = dialog_;
    // These three signals lead to the same setters as the menu actions, and the setters check the
    // dialog's controls back quietly.
    connect(d, &TfrmConfig::use3DChanged, this, &TOptionsCommands::set3D);
    connect(d, &TfrmConfig::showNumbersChanged, this, &TOptionsCommands::setShowNumbers);
    connect(d, &TfrmConfig::antiAliasingChosen, this, &TOptionsCommands::setAntiAliasing);
    // The tray choice only goes into the settings and is passed on; no config entry is written
    // here.
    connect(d, &TfrmConfig::minimizeToTrayChanged, this, [this](bool on) {
        settings_.trayIcon = on;
        if (SetMinimizeToTray) SetMinimizeToTray(on);
    });
    connect(d, &TfrmConfig::wheelInverseChanged, this, [this](bool inverse) {
        settings_.scrollInvert = inverse;
        config_.set("SCROLL_INVERT", ConfigValue::boolean(inverse));
        if (ApplyToMap) ApplyToMap();
    });
    connect(d, &TfrmConfig::scrollSkipChanged, this, [this](int position) {
        settings_.scrollSkip = position;
        config_.set("SCROLL_SKIP", ConfigValue::integer(position));
        if (ApplyToMap) ApplyToMap();
    });
    connect(d, &TfrmConfig::detailLevelChanged, this, [this](int level) {
        settings_.detailLevel = level;
        config_.set("DETAIL_LEVEL", ConfigValue::integer(level));
        if (ApplyToMap) ApplyToMap(); // the map redraws with the new level
    });
    // A bar is only moved when it is not where the dialog's choice puts it already (the
    // dialog's buttons also follow the bars when they are dragged).
    connect(d, &TfrmConfig::infoPanelChosen, this, [this](bool left) {
        QDockWidget* dock = bars_.infoDock;
        const Qt::DockWidgetArea wanted = left ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
        // E.g. choosing left while the panel is docked left does nothing; choosing left while it
        // floats calls PlaceInfoPanel(true).
        if (dock && (dock->isFloating() || window_.dockWidgetArea(dock) != wanted) &&
            PlaceInfoPanel)
            PlaceInfoPanel(left);
    });
    connect(d, &TfrmConfig::toolBarChosen, this, [this](bool top) {
        QToolBar* bar = bars_.mainBar;
        const Qt::ToolBarArea wanted = top ? Qt::TopToolBarArea : Qt::BottomToolBarArea;
        if (bar && (bar->isFloating() || window_.toolBarArea(bar) != wanted) && PlaceMainBar)
            PlaceMainBar(top);
    });
    connect(d, &TfrmConfig::mainMenuShownChanged, this, [this](bool shown) {
        // Hiding the menu bar sends a Hide event, which the filter turns into mirrorBars.
        if (bars_.menuBar) bars_.menuBar->setVisible(shown);
    });
}

// The sample pictures the build renders from the edition's map (Data/Samples); a missing one
// leaves its place empty.
void TOptionsCommands::loadSamples() {
    // Until settingsLoaded gives the data folder, no samples are set; settingsLoaded then loads
    // them into a dialog made earlier.
    if (programData_.empty()) return;
    const auto picture = [this](const std::string& name) {
        return QPixmap(QString::fromStdString((programData_ / "Samples" / name).string()));
    };
    dialog_->setAntiAliasingSamples({picture("AA0.png"), picture("AA1.png"), picture("AA2.png")});
    std::vector<QPixmap> detail;
    // Eight detail samples, Detail1.png to Detail8.png, in level order.
    for (int level = 1; level <= 8; ++level)
        detail.push_back(picture("Detail" + std::to_string(level) + ".png"));
    dialog_->setDetailSamples(std::move(detail));
}

// The dialog's placement buttons and main-menu box follow the window's bars.
void TOptionsCommands::mirrorBars() {
    if (!dialog_) return;
    // A bar in no dock and not floating is being taken out of the window (at its end).
    QDockWidget* dock = bars_.infoDock;
    const Qt::DockWidgetArea dockArea = dock ? window_.dockWidgetArea(dock) : Qt::NoDockWidgetArea;
    if (dock && (dock->isFloating() || dockArea != Qt::NoDockWidgetArea)) {
        // A floating panel counts as right: a floating dock checks infoPanelRight.
        const bool left = !dock->isFloating() && dockArea == Qt::LeftDockWidgetArea;
        (left ? dialog_->infoPanelLeft() : dialog_->infoPanelRight())->setChecked(true);
    }
    QToolBar* bar = bars_.mainBar;
    const Qt::ToolBarArea barArea = bar ? window_.toolBarArea(bar) : Qt::NoToolBarArea;
    if (bar && (bar->isFloating() || barArea != Qt::NoToolBarArea)) {
        // In the same way a floating main bar checks toolBarBottom.
        const bool top = !bar->isFloating() && barArea == Qt::TopToolBarArea;
        (top ? dialog_->toolBarTop() : dialog_->toolBarBottom())->setChecked(true);
    }
    // isVisibleTo gives the menu bar's own state relative to the window, even while the window
    // itself is hidden.
    if (bars_.menuBar) dialog_->showMainMenu()->setChecked(bars_.menuBar->isVisibleTo(&window_));
}

bool TOptionsCommands::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide) {
        // MainBarMoved runs only when the main bar moves. Any move, show or hide of either watched
        // bar updates the dialog, and the event always goes on to its target.
        if (watched == bars_.mainBar && type == QEvent::Move && MainBarMoved) MainBarMoved();
        mirrorBars();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kalvor
