// SPDX-License-Identifier: MIT
#pragma once
// TfrmConfig: the options dialog "Конфигурация" (480 × 389). Five pages, each under a white
// band with a title, a subtitle and a picture; "ОК" (also Enter and Esc) only hides it, so
// the main window can keep its controls current between showings.
// Every control acts at once: each change of a control's state, made by the user or by code
// (the main window mirrors its own state into the dialog), emits the control's signal, and
// only a real change does (a box when its state changes, a radio button when it becomes
// checked, a slider when its position changes). The sliders run from 1 (top) to 8 (bottom):
// a position set outside that range is limited first, so the signal carries the limited
// value.
// The theme list follows a TThemeEngine, which must outlive the dialog.
#include <QDialog>
#include <QPixmap>

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace kalvor {

class TThemeEngine;

class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfig(TThemeEngine& themes, QWidget* parent = nullptr);

    // Selects the page of that name ("GeneralConfig", "MouseConfig", "AAConfig",
    // "DetailConfig", "ThemesConfig"); any other text leaves the page shown last.
    void selectPage(const QString& pageName);
    QTabWidget* pages() const { return tcConfig_; }

    QCheckBox* use3D() const { return chbUse3D_; }
    QCheckBox* showNumbers() const { return chbShowNumbers_; }
    QCheckBox* minimizeToTray() const { return chbMinimize_; }
    QRadioButton* wheelZoomsIn() const { return rbNoInverse_; }
    QRadioButton* wheelZoomsOut() const { return rbInverse_; }
    QSlider* scrollSkip() const { return trackScroll_; }
    QRadioButton* antiAliasing(int mode) const { return aa_.at(static_cast<std::size_t>(mode)); }
    // The sample picture's frame of a smoothing mode; a click on it chooses the mode.
    QWidget* antiAliasingSample(int mode) const {
        return aaFrames_.at(static_cast<std::size_t>(mode));
    }
    QSlider* detailLevel() const { return trackImage_; }
    QLabel* detailPreview() const { return preview_; }
    QRadioButton* infoPanelLeft() const { return rbLeft_; }
    QRadioButton* infoPanelRight() const { return rbRight_; }
    QRadioButton* toolBarTop() const { return rbTop_; }
    QRadioButton* toolBarBottom() const { return rbBottom_; }
    QCheckBox* showMainMenu() const { return chbMainMenu_; }
    QRadioButton* standardLook() const { return rbStandart_; }
    QRadioButton* useTheme() const { return rbTheme_; }
    QListWidget* themeList() const { return lbThemes_; }

    // The smoothing samples (modes 0, 1, 2, 123 × 99) and the detail samples (levels 1..8,
    // 179 × 179); the preview shows the sample of the slider's level.
    void setAntiAliasingSamples(const std::array<QPixmap, 3>& samples);
    void setDetailSamples(std::vector<QPixmap> samples);

    // Refills the theme list from the engine ("Default" left out, sorted), then refreshes.
    void fillThemes();
    // Shows the engine's active theme: the standard look disables the list; any other theme
    // selects its entry (none when the list lacks it).
    void refreshThemes();

Q_SIGNALS:
    void use3DChanged(bool on);
    void showNumbersChanged(bool on);
    void minimizeToTrayChanged(bool on);
    void wheelInverseChanged(bool inverse);
    void scrollSkipChanged(int position);
    void antiAliasingChosen(int mode);
    void detailLevelChanged(int level);
    void infoPanelChosen(bool left);
    void toolBarChosen(bool top);
    void mainMenuShownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* addPage(const QString& tab, const char* name, const QString& title,
                     const QString& subtitle, int picture);
    void buildGeneral();
    void buildMouse();
    void buildAntiAliasing();
    void buildDetail();
    void buildThemes();
    void showDetailSample(int level);
    void standardClicked();
    void useThemeClicked();
    void applySelectedTheme();

    TThemeEngine& themes_;
    QTabWidget* tcConfig_ = nullptr;
    QCheckBox* chbUse3D_ = nullptr;
    QCheckBox* chbShowNumbers_ = nullptr;
    QCheckBox* chbMinimize_ = nullptr;
    QRadioButton* rbNoInverse_ = nullptr;
    QRadioButton* rbInverse_ = nullptr;
    QSlider* trackScroll_ = nullptr;
    std::array<QRadioButton*, 3> aa_{};
    std::array<QWidget*, 3> aaFrames_{};
    std::array<QLabel*, 3> aaPictures_{};
    QSlider* trackImage_ = nullptr;
    QLabel* preview_ = nullptr;
    std::vector<QPixmap> detailSamples_;
    QRadioButton* rbLeft_ = nullptr;
    QRadioButton* rbRight_ = nullptr;
    QRadioButton* rbTop_ = nullptr;
    QRadioButton* rbBottom_ = nullptr;
    QCheckBox* chbMainMenu_ = nullptr;
    QRadioButton* rbStandart_ = nullptr;
    QRadioButton* rbTheme_ = nullptr;
    QListWidget* lbThemes_ = nullptr;
    bool busy_ = false; // the theme controls are being set from the engine
};

} // namespace kalvor
