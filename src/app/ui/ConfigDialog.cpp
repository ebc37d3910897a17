// SPDX-License-Identifier: MIT
#include "ConfigDialog.h"

#include "ThemeEngine.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

namespace kalvor {
namespace {

// Indices for bandPicture; ThemePicture and any unknown value take its default branch.
enum BandPicture { GeneralPicture, MousePicture, SmoothPicture, DetailPicture, ThemePicture };

// The 48 × 48 pictures of the page bands, drawn here: a rounded tile with the page's sign.
QPixmap bandPicture(int which) {
    // Filled transparent so the corners outside the rounded tile stay see-through.
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A vertical gradient over the tile's full height, running from the first colour at the top to
    // the second at the bottom.
    QLinearGradient tile(0, 0, 0, 48);
    tile.setColorAt(0, QColor(124, 160, 206));
    tile.setColorAt(1, QColor(52, 92, 150));
    g.setPen(QPen(QColor(40, 70, 120), 1));
    g.setBrush(tile);
    // The half-pixel offset puts the 1-pixel border on pixel centres so it is drawn sharp; the
    // tile spans 2.5..45.5.
    g.drawRoundedRect(QRectF(2.5, 2.5, 43, 43), 8, 8);
    // Every sign after this is drawn in white 2.5-pixel strokes with no fill.
    g.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(Qt::NoBrush);
    switch (which) {
    case GeneralPicture: // a cog
        g.drawEllipse(QPointF(24, 24), 6, 6);
        // Eight teeth, one every 45°, each a stroke from radius 10 to 15. save and restore bring
        // the painter back to the unrotated origin before the next tooth.
        for (int i = 0; i < 8; ++i) {
            g.save();
            g.translate(24, 24);
            g.rotate(45.0 * i);
            g.drawLine(QPointF(0, -10), QPointF(0, -15));
            g.restore();
        }
        g.drawEllipse(QPointF(24, 24), 11, 11);
        break;
    case MousePicture: // a mouse with its wheel
        // The body. The line from its top down to y 20 parts the two buttons, and the short stroke
        // at 14..16 is the wheel.
        g.drawRoundedRect(QRectF(15, 9, 18, 30), 9, 9);
        g.drawLine(QPointF(24, 9), QPointF(24, 20));
        g.drawLine(QPointF(24, 14), QPointF(24, 16));
        break;
    case SmoothPicture: { // a stepped and a smooth curve
        QPainterPath steps;
        steps.moveTo(9, 38);
        // Four 7-pixel steps, each a rise and then a run: the first goes to (9,31) and (16,31),
        // the last to (30,10) and (37,10). The comma joins the two calls in one loop body.
        for (int i = 0; i < 4; ++i)
            steps.lineTo(9 + 7 * i, 31 - 7 * i), steps.lineTo(16 + 7 * i, 31 - 7 * i);
        g.drawPath(steps);
        QPainterPath smooth;
        smooth.moveTo(14, 40);
        smooth.cubicTo(30, 38, 38, 26, 40, 12);
        g.drawPath(smooth);
        break;
    }
    case DetailPicture: // a magnifier over a block
        g.drawRect(QRectF(10, 10, 14, 12));
        g.drawEllipse(QPointF(26, 26), 9, 9);
        g.drawLine(QPointF(33, 33), QPointF(40, 40));
        break;
    default: // a palette
        g.drawEllipse(QRectF(8, 10, 32, 28));
        // The brush turns white only for the dots; the outline was drawn without fill.
        g.setBrush(Qt::white);
        for (QPointF dot : {QPointF(17, 19), QPointF(25, 16), QPointF(32, 21)})
            g.drawEllipse(dot, 2, 2);
        break;
    }
    return p;
}

// Places the label in pixels. A wrapped label is aligned to its top left so its text starts at the
// top of its rect.
QLabel* label(const QString& text, QWidget* parent, QRect at, bool wrap = false) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setWordWrap(wrap);
    if (wrap) l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// Values 1..8 in steps of one. setInvertedControls reverses wheel and key input to match the
// inverted look.
QSlider* verticalSlider(QWidget* parent, QRect at, int position) {
    auto* s = new QSlider(Qt::Vertical, parent);
    s->setRange(1, 8);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksRight);
    s->setInvertedAppearance(true); // 1 at the top, 8 at the bottom
    s->setInvertedControls(true);
    s->setValue(position);
    s->setGeometry(at);
    return s;
}

// A radio button whose signal fires when it becomes checked.
template <class F> void onChecked(QRadioButton* b, F f) {
    // toggled fires on both checking and unchecking, but `f` runs only on a check, so a change in
    // an exclusive set calls it once, for the new button. The button is the connection's context,
    // so the lambda is released with it.
    QObject::connect(b, &QRadioButton::toggled, b, [f](bool on) {
        if (on) f();
    });
}

} // namespace

TfrmConfig::TfrmConfig(TThemeEngine& themes, QWidget* parent) : QDialog(parent), themes_(themes) {
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Конфигурация"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(480, 389);
    // The pages are laid out in pixels for an 11-pixel face, whatever the desktop's size.
    // (A style sheet rule, so that a theme's sheet does not put the desktop's size back.)
    setStyleSheet(QStringLiteral("QWidget { font-size: 11px; }"));
    // Pages are added in build order, which is also their tab order: general first, themes last.
    tcConfig_ = new QTabWidget(this);
    tcConfig_->setObjectName(QStringLiteral("tcConfig"));
    tcConfig_->setGeometry(8, 9, 455, 294);
    tcConfig_->setUsesScrollButtons(false);
    // Fixed tab widths, with scroll buttons turned off, give the five tabs the same size.
    tcConfig_->setStyleSheet(QStringLiteral("QTabBar::tab { width: 86px; padding: 3px 2px; }"));
    buildGeneral();
    buildMouse();
    buildAntiAliasing();
    buildDetail();
    buildThemes();

    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Bottom right: x = 480 - 8 - 75 - 9 = 388 and y = 389 - 44 + 11 = 356.
    ok->setGeometry(width() - 8 - 75 - 9, height() - 44 + 11, 75, 23);
    ok->setDefault(true);
    // There is no cancel. Each control reports its change through a signal at once, and OK only
    // closes the dialog as accepted.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Runs after buildThemes has created the list and the radio buttons that it fills.
    fillThemes();
}

QWidget* TfrmConfig::addPage(const QString& tab, const char* name, const QString& title,
                             const QString& subtitle, int picture) {
    // Parented to the tab widget; addTab below turns it into a page.
    auto* page = new QWidget(tcConfig_);
    page->setObjectName(QString::fromLatin1(name));
    auto* band = new QFrame(page);
    band->setObjectName(QStringLiteral("band"));
    band->setGeometry(0, 0, 451, 60);
    // White with black text and a grey bottom line whatever the theme.
    band->setStyleSheet(QStringLiteral("#band { background: white; border: none; "
                                       "border-bottom: 1px solid #a0a0a0; } "
                                       "#band QLabel { color: black; background: transparent; }"));
    QLabel* t = label(title, band, QRect(20, 12, 360, 16));
    QFont bold = t->font();
    bold.setBold(true);
    t->setFont(bold);
    // The subtitle is indented 20 pixels further than the bold title.
    label(subtitle, band, QRect(40, 28, 354, 16));
    auto* pic = new QLabel(band);
    // Sits 8 pixels from the band's right edge: x = 451 - 8 - 48 = 395.
    pic->setGeometry(451 - 8 - 48, 6, 48, 48);
    pic->setPixmap(bandPicture(picture));
    tcConfig_->addTab(page, tab);
    return page;
}

void TfrmConfig::buildGeneral() {
    QWidget* p = addPage(
        QStringLiteral("Основное"), "GeneralConfig", QStringLiteral("Общие настройки приложения"),
        QStringLiteral("Здесь вы можете изменить настройки программы"), GeneralPicture);
    chbUse3D_ = new QCheckBox(QStringLiteral("Использовать псевдо-3D режим"), p);
    chbShowNumbers_ = new QCheckBox(QStringLiteral("Показывать номера домов"), p);
    chbMinimize_ = new QCheckBox(QStringLiteral("Сворачивать в область уведомлений"), p);
    // Three rows 26 pixels apart, at y 78, 104 and 130.
    int y = 78;
    for (QCheckBox* b : {chbUse3D_, chbShowNumbers_, chbMinimize_}) {
        b->setGeometry(20, y, 400, 20);
        y += 26;
    }
    chbUse3D_->setObjectName(QStringLiteral("chbUse3D"));
    chbShowNumbers_->setObjectName(QStringLiteral("chbShowNumbers"));
    chbMinimize_->setObjectName(QStringLiteral("chbMinimize"));
    // toggled also fires when code calls setChecked, so setting a box from the settings reports it
    // through these signals too.
    connect(chbUse3D_, &QCheckBox::toggled, this, &TfrmConfig::use3DChanged);
    connect(chbShowNumbers_, &QCheckBox::toggled, this, &TfrmConfig::showNumbersChanged);
    connect(chbMinimize_, &QCheckBox::toggled, this, &TfrmConfig::minimizeToTrayChanged);
}

void TfrmConfig::buildMouse() {
    QWidget* p = addPage(
        QStringLiteral("Управление"), "MouseConfig", QStringLiteral("Параметры использования мыши"),
        QStringLiteral("Настройте управление мышкой для удобной работы"), MousePicture);
    label(QStringLiteral("Использование колеса мыши:"), p, QRect(20, 70, 300, 16));
    rbNoInverse_ = new QRadioButton(QStringLiteral("Колесо вверх - увеличить масштаб карты"), p);
    rbNoInverse_->setObjectName(QStringLiteral("rbNoInverse"));
    rbNoInverse_->setGeometry(36, 88, 390, 20);
    // Checked before onChecked is connected, so the start state emits nothing. The two radios
    // share the page as parent and are exclusive through Qt's auto-exclusivity.
    rbNoInverse_->setChecked(true);
    rbInverse_ = new QRadioButton(QStringLiteral("Колесо вверх - уменьшить масштаб карты"), p);
    rbInverse_->setObjectName(QStringLiteral("rbInverse"));
    rbInverse_->setGeometry(36, 108, 390, 20);
    onChecked(rbNoInverse_, [this] { Q_EMIT wheelInverseChanged(false); });
    onChecked(rbInverse_, [this] { Q_EMIT wheelInverseChanged(true); });

    label(QStringLiteral("Кол-во пропусков при прокрутке:"), p, QRect(20, 136, 300, 16));
    // Set to 5 before its connection, so construction emits no scrollSkipChanged; the signal
    // carries values 1..8.
    trackScroll_ = verticalSlider(p, QRect(36, 156, 30, 100), 5);
    trackScroll_->setObjectName(QStringLiteral("trackScroll"));
    label(QStringLiteral("больше"), p, QRect(70, 156, 60, 16));
    label(QStringLiteral("меньше"), p, QRect(70, 240, 60, 16));
    label(QStringLiteral("На некоторых системах масштабирование карты колесом мыши может "
                         "показаться замедленным. Ползунок слева позволяет это исправить: "
                         "чем меньше пропусков, тем быстрее меняется масштаб."),
          p, QRect(150, 156, 280, 90), true);
    connect(trackScroll_, &QSlider::valueChanged, this, &TfrmConfig::scrollSkipChanged);
}

void TfrmConfig::buildAntiAliasing() {
    QWidget* p =
        addPage(QStringLiteral("Сглаживание"), "AAConfig", QStringLiteral("Параметры сглаживания"),
                QStringLiteral("Укажите настройки сглаживания изображения карты"), SmoothPicture);
    const QString names[] = {QStringLiteral("Без сглаживания"),
                             QStringLiteral("Сглаживание текста"),
                             QStringLiteral("Полное сглаживание")};
    const char* objects[] = {"rbAANone", "rbAAText", "rbAAFull"};
    // The ids 0..2 equal the modes, and the group keeps the three radios exclusive.
    auto* group = new QButtonGroup(this);
    for (int mode = 0; mode < 3; ++mode) {
        // The columns are 149 pixels apart: modes 0, 1 and 2 put their frames at x 12, 161 and 310
        // and their radios at 6, 155 and 304.
        const int column = 2 + mode * 149;
        const int x = column + 10;
        auto* frame = new QFrame(p);
        frame->setGeometry(x, 66, 129, 105);
        frame->setFrameShape(QFrame::Box);
        frame->setCursor(Qt::PointingHandCursor);
        // Both the frame and the picture are filtered, so a click on either checks the mode's
        // radio (see eventFilter).
        frame->installEventFilter(this);
        auto* picture = new QLabel(frame);
        picture->setGeometry(3, 3, 123, 99);
        picture->setAlignment(Qt::AlignCenter);
        picture->setCursor(Qt::PointingHandCursor);
        picture->installEventFilter(this);
        auto* radio = new QRadioButton(names[mode], p);
        radio->setObjectName(QString::fromLatin1(objects[mode]));
        radio->setGeometry(column + 4, 174, 145, 20);
        group->addButton(radio, mode);
        // Emits the mode 0..2 of the radio that just became checked.
        onChecked(radio, [this, mode] { Q_EMIT antiAliasingChosen(mode); });
        aa_[static_cast<std::size_t>(mode)] = radio;
        aaFrames_[static_cast<std::size_t>(mode)] = frame;
        aaPictures_[static_cast<std::size_t>(mode)] = picture;
    }
    // Checked after the connection, so antiAliasingChosen(0) is emitted while the constructor is
    // still running, before any receiver can be connected.
    aa_[0]->setChecked(true);
    label(QStringLiteral("Сглаживание влияет только на качество отображение карты. Чем лучше "
                         "сглаживание, тем больше ресурсов требуется программе от вашего "
                         "центрального процессора."),
          p, QRect(18, 200, 415, 50), true);
}

void TfrmConfig::buildDetail() {
    QWidget* p = addPage(
        QStringLiteral("Детализация"), "DetailConfig", QStringLiteral("Параметры детализации"),
        QStringLiteral("Укажите параметры детализации карты города"), DetailPicture);
    // Set to level 4 before its connection, so construction emits no detailLevelChanged.
    trackImage_ = verticalSlider(p, QRect(14, 68, 30, 182), 4);
    trackImage_->setObjectName(QStringLiteral("trackImage"));
    preview_ = new QLabel(p);
    preview_->setObjectName(QStringLiteral("imgPreview"));
    preview_->setGeometry(50, 68, 179, 179);
    preview_->setFrameShape(QFrame::Box);
    preview_->setAlignment(Qt::AlignCenter);
    label(QStringLiteral("Уровень детализации карты отражает насколько велика вероятность "
                         "увидеть мелкие объекты карты при определенном масштабе.\n\n"
                         "Максимальный уровень детализации возможно приведет к информационному "
                         "перенасыщению карты, что может сказаться на скорости работы "
                         "(навигация)."),
          p, QRect(240, 68, 200, 182), true);
    connect(trackImage_, &QSlider::valueChanged, this, [this](int level) {
        // The preview is updated before the change is reported.
        showDetailSample(level);
        Q_EMIT detailLevelChanged(level);
    });
}

void TfrmConfig::buildThemes() {
    QWidget* p = addPage(QStringLiteral("Оформление"), "ThemesConfig",
                         QStringLiteral("Выбор темы оформления приложения"),
                         QStringLiteral("Здесь вы можете выбрать понравившуюсь тему оформления"),
                         ThemePicture);
    auto* place = new QGroupBox(QStringLiteral(" Расположение "), p);
    place->setGeometry(8, 64, 212, 194);
    label(QStringLiteral("Панель поиска:"), place, QRect(10, 22, 190, 16));
    rbLeft_ = new QRadioButton(QStringLiteral("Слева"), place);
    rbRight_ = new QRadioButton(QStringLiteral("Справа"), place);
    label(QStringLiteral("Панель инструментов:"), place, QRect(10, 70, 190, 16));
    rbTop_ = new QRadioButton(QStringLiteral("Сверху"), place);
    rbBottom_ = new QRadioButton(QStringLiteral("Снизу"), place);
    rbLeft_->setGeometry(22, 40, 80, 20);
    rbRight_->setGeometry(110, 40, 90, 20);
    rbTop_->setGeometry(22, 88, 80, 20);
    rbBottom_->setGeometry(110, 88, 90, 20);
    // Two choices on one group box: each pair is a group of its own.
    for (auto [a, b] : {std::pair{rbLeft_, rbRight_}, std::pair{rbTop_, rbBottom_}}) {
        // All four radios share `place` as parent, so without these groups Qt's auto-exclusivity
        // would let only one of the four be checked.
        auto* group = new QButtonGroup(place);
        group->addButton(a);
        group->addButton(b);
    }
    // Set before the onChecked connections below, so the start state emits neither signal.
    rbRight_->setChecked(true);
    rbTop_->setChecked(true);
    // true means left for the search panel and top for the tool bar.
    onChecked(rbLeft_, [this] { Q_EMIT infoPanelChosen(true); });
    onChecked(rbRight_, [this] { Q_EMIT infoPanelChosen(false); });
    onChecked(rbTop_, [this] { Q_EMIT toolBarChosen(true); });
    onChecked(rbBottom_, [this] { Q_EMIT toolBarChosen(false); });
    chbMainMenu_ = new QCheckBox(QStringLiteral("Показывать главное меню"), place);
    chbMainMenu_->setObjectName(QStringLiteral("chbMainMenu"));
    chbMainMenu_->setGeometry(10, 126, 195, 20);
    connect(chbMainMenu_, &QCheckBox::toggled, this, &TfrmConfig::mainMenuShownChanged);

    auto* look = new QGroupBox(QStringLiteral(" Оформление "), p);
    look->setGeometry(226, 64, 215, 194);
    // These two share `look` as parent and have no group, so auto-exclusivity makes them a pair.
    rbStandart_ = new QRadioButton(QStringLiteral("Стандартное оформление"), look);
    rbStandart_->setObjectName(QStringLiteral("rbStandart"));
    rbStandart_->setGeometry(10, 20, 195, 20);
    rbTheme_ = new QRadioButton(QStringLiteral("Использовать тему:"), look);
    rbTheme_->setObjectName(QStringLiteral("rbTheme"));
    rbTheme_->setGeometry(10, 42, 195, 20);
    // This is only a start state; the refreshThemes call in fillThemes sets the pair from the
    // active theme.
    rbTheme_->setChecked(true);
    lbThemes_ = new QListWidget(look);
    lbThemes_->setObjectName(QStringLiteral("lbThemes"));
    lbThemes_->setGeometry(10, 66, 195, 118);
    lbThemes_->setUniformItemSizes(true);
    lbThemes_->setStyleSheet(QStringLiteral("QListWidget::item { height: 16px; }"));
    // clicked, unlike toggled, comes only from the user, so refreshThemes can set these radios
    // without activating anything.
    connect(rbStandart_, &QRadioButton::clicked, this, &TfrmConfig::standardClicked);
    connect(rbTheme_, &QRadioButton::clicked, this, &TfrmConfig::useThemeClicked);
    // A click makes the entry current before it selects it: the theme follows the selection.
    connect(lbThemes_, &QListWidget::itemSelectionChanged, this, [this] {
        // busy_ stops selection changes made by this class's own code from applying a theme.
        if (!busy_) applySelectedTheme();
    });
}

void TfrmConfig::selectPage(const QString& pageName) {
    // Matches the pages' object names, such as "DetailConfig"; a name that belongs to no page
    // leaves the current tab.
    for (int i = 0; i < tcConfig_->count(); ++i)
        if (tcConfig_->widget(i)->objectName() == pageName) tcConfig_->setCurrentIndex(i);
}

void TfrmConfig::setAntiAliasingSamples(const std::array<QPixmap, 3>& samples) {
    // Sample i belongs to mode i.
    for (std::size_t i = 0; i < samples.size(); ++i)
        aaPictures_[i]->setPixmap(samples[i]);
}

void TfrmConfig::setDetailSamples(std::vector<QPixmap> samples) {
    detailSamples_ = std::move(samples);
    // Shows the sample for the slider's current level at once.
    showDetailSample(trackImage_->value());
}

void TfrmConfig::showDetailSample(int level) {
    // Level 1 uses sample 0. Level 0 wraps to a huge index and, like a level past the end of the
    // list (level 7 with five samples gives index 6), shows an empty preview.
    const auto i = static_cast<std::size_t>(level - 1);
    preview_->setPixmap(i < detailSamples_.size() ? detailSamples_[i] : QPixmap());
}

bool TfrmConfig::eventFilter(QObject* watched, QEvent* event) {
    // Only the button release counts as a click, and setChecked on a radio that is already checked
    // emits nothing.
    if (event->type() == QEvent::MouseButtonRelease)
        for (std::size_t i = 0; i < aa_.size(); ++i)
            if (watched == aaFrames_[i] || watched == aaPictures_[i]) aa_[i]->setChecked(true);
    // The event is passed on, not consumed.
    return QDialog::eventFilter(watched, event);
}

void TfrmConfig::fillThemes() {
    QStringList names = themes_.names();
    // The standard look is offered by its own radio button, not as a list entry.
    names.removeAll(TThemeEngine::standardName());
    names.sort();
    // busy_ keeps the clear and refill from applying a theme through the selection signal.
    busy_ = true;
    lbThemes_->clear();
    lbThemes_->addItems(names);
    busy_ = false;
    // The list and the radios are then set from the active theme.
    refreshThemes();
}

void TfrmConfig::refreshThemes() {
    busy_ = true;
    const QString active = themes_.active();
    // The standard look disables the list and leaves no row current or selected.
    if (active == TThemeEngine::standardName()) {
        lbThemes_->setEnabled(false);
        lbThemes_->setCurrentRow(-1);
        lbThemes_->clearSelection();
        rbStandart_->setChecked(true);
    } else {
        lbThemes_->setEnabled(true);
        const auto found = lbThemes_->findItems(active, Qt::MatchExactly);
        // An active name that is not in the list leaves no row selected, yet rbTheme_ is checked
        // all the same.
        lbThemes_->setCurrentRow(found.isEmpty() ? -1 : lbThemes_->row(found.first()));
        if (found.isEmpty()) lbThemes_->clearSelection();
        rbTheme_->setChecked(true);
    }
    busy_ = false;
}

void TfrmConfig::standardClicked() {
    // Acts only on a change: clicking while the standard look is active does nothing.
    if (busy_ || themes_.active() == TThemeEngine::standardName()) return;
    lbThemes_->setEnabled(false);
    busy_ = true;
    // The list is emptied under busy_, so only the explicit activate below changes the theme.
    lbThemes_->setCurrentRow(-1);
    lbThemes_->clearSelection();
    busy_ = false;
    themes_.activate(TThemeEngine::standardName());
}

void TfrmConfig::useThemeClicked() {
    // Acts only when leaving the standard look.
    if (busy_ || themes_.active() != TThemeEngine::standardName()) return;
    lbThemes_->setEnabled(true);
    busy_ = true;
    // Takes the first entry, which is the alphabetically first theme because fillThemes sorts the
    // list; -1 when the list is empty.
    lbThemes_->setCurrentRow(lbThemes_->count() > 0 ? 0 : -1);
    busy_ = false;
    // Applies whatever entry is now selected; with an empty list nothing is selected and the
    // standard look stays.
    applySelectedTheme();
    if (themes_.active() == TThemeEngine::standardName()) refreshThemes(); // no theme to use
}

void TfrmConfig::applySelectedTheme() {
    const QList<QListWidgetItem*> selected = lbThemes_->selectedItems();
    // Only the first selected item counts; with none selected, nothing is activated.
    QListWidgetItem* item = selected.isEmpty() ? nullptr : selected.first();
    // busy_ is held while the radio is checked and the theme activated, so selection changes
    // during activation do not apply a theme a second time.
    busy_ = true;
    if (item) {
        rbTheme_->setChecked(true);
        themes_.activate(item->text());
    }
    busy_ = false;
}

} // namespace kalvor
