// SPDX-License-Identifier: MIT
#pragma once
// TOptionsCommands: the main window's options. It owns the options dialog (one instance, made
// at the settings load or by the first "Настройки"), the theme engine and the view commands
// "3D вид" (F8), the smoothing modes and "Показывать номера домов", and keeps them in step:
// each of the three view setters sets the settings value, writes its key into the settings
// store, has the map apply it, and checks the command and the dialog's control at once.
// It also mirrors where the main tool bar and the information panel are docked and whether
// the main menu bar is shown into the dialog, and the dialog's choices back into the window.
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

class QAction;
class QActionGroup;
class QDockWidget;
class QMainWindow;
class QToolBar;
class QToolButton;

namespace kalvor {

struct MainSettings;
class TConfig;
class TfrmConfig;
class TThemeEngine;

class TOptionsCommands : public QObject {
    Q_OBJECT
public:
    // The window's bars that the dialog mirrors; `settings` and `config` must outlive this.
    struct Bars {
        QToolBar* mainBar = nullptr; // tlbMain: "Сверху" / "Снизу"
        QToolBar* menuBar = nullptr; // toolbarMenu: "Показывать главное меню"
        QDockWidget* infoDock = nullptr; // dpInfo: "Слева" / "Справа"
    };
    TOptionsCommands(QMainWindow& window, MainSettings& settings, TConfig& config, Bars bars);
    ~TOptionsCommands() override;

    // What the window does for the options (each may stay empty).
    std::function<void()> ApplyToMap;               // the settings changed: the map applies them
    std::function<void(bool left)> PlaceInfoPanel;  // "Слева" / "Справа"
    std::function<void(bool top)> PlaceMainBar;     // "Сверху" / "Снизу"
    std::function<void()> MainBarMoved;             // the main bar changed its dock
    std::function<void(bool on)> SetMinimizeToTray; // the tray's flag
    // Shows the dialog; a modal exec() unless replaced (tests show it without a loop).
    std::function<void(TfrmConfig& dialog)> ShowModal;

    QAction* view3DAction() const { return view3D_; }
    QAction* antiAliasingAction(int mode) const; // "Выключено", "Только текст", "Включено"
    QAction* numbersAction() const { return numbers_; }
    // The drop-down button of the smoothing modes: it shows the chosen mode's command.
    void setSmoothingButton(QToolButton* button);
    QAction* settingsAction() const { return settingsAction_; } // "Настройки", F6
    QAction* configAction() const { return configAction_; }     // "Конфигурация"
    QAction* themesAction() const { return themesAction_; }     // "Оформление..."
    TThemeEngine& themes() const { return *themes_; }
    TfrmConfig* dialog() const { return dialog_; } // null until made

    // The three view setters.
    void set3D(bool on);
    void setAntiAliasing(int mode);
    void setShowNumbers(bool on);

    // The settings load: registers the skins of `programData`/Skins and activates the stored
    // theme, makes the dialog (with the sample pictures of `programData`/Samples), applies 3D,
    // smoothing and house numbers, then sets the dialog's controls from the stored wheel, scroll,
    // tray and detail values (each control that changes runs its handler, so a stored value
    // outside 1..8 is limited and written back).
    void settingsLoaded(const std::filesystem::path& programData);
    // Shows the dialog on the page of that name (see TfrmConfig::selectPage); makes it first.
    void showDialog(const QString& pageName = {});
    TfrmConfig& ensureDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireDialog();
    void loadSamples();
    void mirrorBars();

    QMainWindow& window_;
    MainSettings& settings_;
    TConfig& config_;
    Bars bars_;
    TThemeEngine* themes_;
    TfrmConfig* dialog_ = nullptr;
    std::filesystem::path programData_;
    QAction* view3D_ = nullptr;
    QActionGroup* smoothing_ = nullptr;
    QAction* numbers_ = nullptr;
    QToolButton* smoothingButton_ = nullptr;
    QAction* settingsAction_ = nullptr;
    QAction* configAction_ = nullptr;
    QAction* themesAction_ = nullptr;
};

} // namespace kalvor
