// SPDX-License-Identifier: MIT
#include "mapengine/ui/DataMapPropertyFrame.h"
#include "mapengine/ui/StyleItemDelegate.h"

#include "mapengine/model/MapTypes.h"
#include "mapengine/ui/DataMap.h"
#include "mapengine/ui/OrxViewIcon.h"
#include "platform/Cp1251Qt.h"

#include "mapengine/instruments/MapCursors.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace kalvor::mapui {
namespace {

// A label that reports where it was clicked (the picture preview's eyedropper).
class TPickLabel : public QLabel {
public:
    TPickLabel(QWidget* parent, std::function<void(QPoint)> picked)
        : QLabel(parent), picked_(std::move(picked)) {}

protected:
    // Only a left press reports, with its position in the label's own coordinates, which
    // pickTransparent maps back onto the unscaled picture. The base QLabel handler is not called.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) picked_(event->position().toPoint());
    }

private:
    std::function<void(QPoint)> picked_;
};

// A drop-down list that lets its owner refill it right before it opens.
class TDropDownBox : public QComboBox {
public:
    TDropDownBox(QWidget* parent, std::function<void()> beforePopup)
        : QComboBox(parent), beforePopup_(std::move(beforePopup)) {}
    // The owner's callback runs before the popup opens, so items refilled there are already in the
    // list when it is shown.
    void showPopup() override {
        beforePopup_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> beforePopup_;
};

using instruments::TPropertyField;

// Only the red, green and blue parts are carried over, so the QColor is always fully opaque.
QColor qcolorOf(render::TColor c) {
    return QColor(render::RedOf(c), render::GreenOf(c), render::BlueOf(c));
}

QSlider* slider(int min, int max, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(min, max);
    return s;
}

// Sets the Qt object name and returns the same pointer with its own type, so creating, naming and
// storing a control fit in one expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Every key typed into an address box is upper-cased.
void upperCase(QLineEdit* edit) {
    // textEdited fires only for the user's edits and not for setText, so rewriting the text here
    // does not trigger itself again. The cursor position is saved and put back because setText
    // moves the cursor to the end.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const int at = edit->cursorPosition();
        edit->setText(t.toUpper());
        edit->setCursorPosition(at);
    });
}

} // namespace

TDataMapPropertyFrame::TDataMapPropertyFrame(QWidget* parent) : QWidget(parent) {
    // Each hook starts as a standard dialog parented to the frame. A host may assign its own, and
    // every caller goes through these members rather than the dialogs.
    AskColor = [this](const QColor& current) { return QColorDialog::getColor(current, this); };
    AskPictureFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Загрузить растр"), QString(),
                                            QStringLiteral("Растры (*.bmp *.jpg *.jpeg *.jpe);;"
                                                           "Все файлы (*)"));
    };
    AskPictureSaveName = [this](const QString& filter) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить растр в файл"),
                                            QString(), filter);
    };
    ShowError = [this](const QString& m) { QMessageBox::warning(this, windowTitle(), m); };
    ConfirmGroupAddress = [this] {
        return QMessageBox::question(
                   this, windowTitle(),
                   QStringLiteral("Вы действительно хотите присвоить адрес всем объектам группы?"),
                   QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    // build must come first because Refresh writes into every control. With no map linked, this
    // Refresh shows default values, disables the editing controls and leaves locked_ disabled.
    build();
    Refresh();
}

TDataMapPropertyFrame::~TDataMapPropertyFrame() {
    // Unlinking cuts the three map connections and destroys the presenter while the widgets still
    // exist.
    Link(nullptr);
}

void TDataMapPropertyFrame::build() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    locked_ = named(new QCheckBox(QStringLiteral("Замок"), this), "Locked");
    id_ = named(new QLineEdit(this), "ID");
    id_->setReadOnly(true);
    // The slider covers 0 to 128 and stands for planes -64 to 64, offset by 64, which matches the
    // spin box range below.
    plane_ = named(slider(0, 128, this), "Ploskost");
    plane1_ = named(new QSpinBox(this), "Ploskost1");
    plane1_->setRange(-64, 64);
    height_ = named(new QDoubleSpinBox(this), "HeightObject");
    height_->setRange(0, 100000);
    height_->setSingleStep(0.5);
    form->addRow(locked_);
    form->addRow(QStringLiteral("ID"), id_);
    form->addRow(QStringLiteral("Плоскость"), plane_);
    form->addRow(QString(), plane1_);
    form->addRow(QStringLiteral("Высота"), height_);

    auto* address = new QGroupBox(QStringLiteral("Адрес объекта:"), this);
    auto* af = new QFormLayout(address);
    town_ = named(new TDropDownBox(address, [this] { dropDown(town_, true); }), "Town");
    street_ = named(new TDropDownBox(address, [this] { dropDown(street_, false); }), "STREET");
    street1_ = named(new TDropDownBox(address, [this] { dropDown(street1_, false); }), "STREET1");
    house_ = named(new QLineEdit(address), "House");
    house1_ = named(new QLineEdit(address), "House1");
    // The address boxes also accept free text beyond the list items, and anything typed into them
    // is forced to upper case.
    for (QComboBox* c : {town_, street_, street1_}) {
        c->setEditable(true);
        upperCase(c->lineEdit());
    }
    for (QLineEdit* h : {house_, house1_}) {
        h->setMaxLength(12);
        upperCase(h);
        // Pressing Enter in either house box applies the whole address, just as the button does.
        // The lambda reads applyAddress_ only when it runs, so the button being created afterwards
        // is fine.
        connect(h, &QLineEdit::returnPressed, this, [this] { applyAddress_->click(); });
    }
    applyAddress_ = named(new QPushButton(QStringLiteral("Применить"), address), "Button1");
    af->addRow(QStringLiteral("Город"), town_);
    af->addRow(QStringLiteral("Улица"), street_);
    af->addRow(QStringLiteral("Дом"), house_);
    af->addRow(QStringLiteral("Улица 2"), street1_);
    af->addRow(QStringLiteral("Дом 2"), house1_);
    af->addRow(applyAddress_);
    layout->addWidget(address);

    auto* look = new QFormLayout;
    layout->addLayout(look);
    alpha_ = named(slider(0, 255, this), "AlphaTrack");
    penColor_ = named(new QPushButton(this), "Shape1");
    penStyle_ = named(new QComboBox(this), "PenStyle");
    for (const char* s : instruments::kPenStyleNames)
        penStyle_->addItem(QString::fromLatin1(s));
    width_ = named(new QDoubleSpinBox(this), "ORXSpinEdit1");
    width_->setRange(0, 100000);
    width_->setSingleStep(0.5);
    width1_ = named(slider(0, 100, this), "TrackBar1");
    penCaps_ = named(new QComboBox(this), "PenCaps");
    penCaps_->addItems(
        {QStringLiteral("Custom"), QStringLiteral("Standart"), QStringLiteral("Square")});
    border_ = named(new QCheckBox(QStringLiteral("Рамка"), this), "Border");
    brushColor_ = named(new QPushButton(this), "Shape2");
    brushStyle_ = named(new QComboBox(this), "BrushStyle");
    for (const char* s : instruments::kBrushStyleNames)
        brushStyle_->addItem(QString::fromLatin1(s));
    // The three style lists show pictures of their items.
    using Delegate = TStyleItemDelegate;
    penStyle_->setItemDelegate(new Delegate(Delegate::PenStyles, {}, penStyle_));
    penCaps_->setItemDelegate(new Delegate(Delegate::PenCaps, {}, penCaps_));
    // The callback gives the brush delegate the presenter's current brush colour, or TColor{0}
    // when there is no presenter.
    brushStyle_->setItemDelegate(new Delegate(
        Delegate::BrushStyles,
        [this] { return property_ ? property_->Values.BrushColor : render::TColor{0}; },
        brushStyle_));
    look->addRow(QStringLiteral("Прозрачность"), alpha_);
    look->addRow(QStringLiteral("Цвет линии"), penColor_);
    look->addRow(QStringLiteral("Стиль линии"), penStyle_);
    look->addRow(QStringLiteral("Толщина"), width_);
    look->addRow(QString(), width1_);
    look->addRow(QStringLiteral("Концы"), penCaps_);
    look->addRow(border_);
    look->addRow(QStringLiteral("Цвет заливки"), brushColor_);
    look->addRow(QStringLiteral("Заливка"), brushStyle_);

    textPage_ = named(new QGroupBox(QStringLiteral("Текст"), this), "TabText");
    auto* tf = new QFormLayout(textPage_);
    fontName_ = named(new QComboBox(textPage_), "FontName");
    fontSize_ = named(new QDoubleSpinBox(textPage_), "FontSize");
    // A minimum of 0.0001 keeps a font size of zero out of reach, and four decimals are shown.
    fontSize_->setRange(0.0001, 20000);
    fontSize_->setDecimals(4);
    angle_ = named(new QSpinBox(textPage_), "AngleText");
    // The spin box and the slider share the range 0 to 3599. Ticks on the slider fall every 100
    // steps.
    angle_->setRange(0, 3599);
    angle1_ = named(slider(0, 3599, textPage_), "AngleText1");
    angle1_->setTickInterval(100);
    angle1_->setTickPosition(QSlider::TicksBelow);
    text_ = named(new QLineEdit(textPage_), "EditText");
    tf->addRow(QStringLiteral("Шрифт"), fontName_);
    tf->addRow(QStringLiteral("Размер"), fontSize_);
    tf->addRow(QStringLiteral("Угол"), angle_);
    tf->addRow(QString(), angle1_);
    tf->addRow(QStringLiteral("Текст"), text_);
    layout->addWidget(textPage_);
    iconPage_ = named(new QGroupBox(QStringLiteral("Значок"), this), "TabIcon");
    auto* iconLayout = new QVBoxLayout(iconPage_);
    nameLib_ = named(new QComboBox(iconPage_), "NameLib");
    viewIcon_ = named(new TOrxViewIcon(iconPage_), "ViewIcon");
    viewIcon_->setMinimumSize(4 * 31 + 1, 4 * 31 + 1); // four rows of thumbnails at least
    iconLayout->addWidget(new QLabel(QStringLiteral("Имя библиотеки значков"), iconPage_));
    iconLayout->addWidget(nameLib_);
    iconLayout->addWidget(viewIcon_);
    layout->addWidget(iconPage_);
    imagePage_ = named(new QGroupBox(QStringLiteral("Растр"), this), "TabImage");
    auto* imageLayout = new QVBoxLayout(imagePage_);
    preview_ = named(new TPickLabel(imagePage_, [this](QPoint at) { pickTransparent(at); }),
                     "ImagePreview");
    // This fixed size is the area that pickTransparent measures clicks against, and the preview
    // image is scaled to it.
    preview_->setFixedSize(160, 120);
    preview_->setAlignment(Qt::AlignCenter);
    const instruments::TCursorImage& dropper = instruments::CursorImage(instruments::crEyedropper);
    // The eyedropper cursor is set only when its image exists. Otherwise the preview keeps the
    // default cursor.
    if (!dropper.Image.isNull())
        preview_->setCursor(
            QCursor(QPixmap::fromImage(dropper.Image), dropper.HotSpot.x(), dropper.HotSpot.y()));
    auto* load = new QPushButton(QStringLiteral("Загрузить растр из файла"), imagePage_);
    savePicture_ =
        named(new QPushButton(QStringLiteral("Сохранить растр в файл"), imagePage_), "SavePicture");
    auto* reset = named(new QPushButton(QStringLiteral("Убрать трансформации растра"), imagePage_),
                        "ResetPicture");
    transparentColor_ = named(new QPushButton(imagePage_), "AlphaColorShape");
    transparent_ =
        named(new QCheckBox(QStringLiteral("Прозрачный цвет"), imagePage_), "AlphaCheckBox");
    for (QWidget* w : std::initializer_list<QWidget*>{preview_, load, savePicture_, reset,
                                                      transparentColor_, transparent_})
        imageLayout->addWidget(w);
    connect(load, &QPushButton::clicked, this, &TDataMapPropertyFrame::loadPicture);
    connect(savePicture_, &QPushButton::clicked, this, &TDataMapPropertyFrame::savePicture);
    connect(reset, &QPushButton::clicked, this, [this] {
        // The frame is refilled only when the presenter reports that ResetPicture did something.
        if (live_ && property_ && property_->ResetPicture()) Refresh();
    });
    layout->addWidget(imagePage_);
    layout->addStretch(1);

    // Every handler below goes through this accessor and returns early when no presenter exists,
    // so a control changed while unlinked changes nothing.
    auto values = [this]() -> instruments::TPropertyValues* {
        return property_ ? &property_->Values : nullptr;
    };
    // Another library keeps the note's icon name; a thumbnail sets both names.
    connect(nameLib_, &QComboBox::currentIndexChanged, this, [this, values](int i) {
        if (!live_ || !values() || i < 0) return;
        // The picker switches to the chosen library while keeping the current icon name. The
        // stored library name is then read back from the picker instead of from the list text.
        viewIcon_->ShowIcon(cp1251::fromQString(nameLib_->itemText(i)), values()->Icon);
        values()->Library = viewIcon_->NameLib();
        apply(TPropertyField::Icon);
    });
    connect(viewIcon_, &TOrxViewIcon::OnClickThumbnail, this,
            [this, values](int, int, const QByteArray& library, const QByteArray& icon, int) {
                // Of the thumbnail's arguments, only the library and icon bytes are used. Both are
                // stored together as plain byte strings, and the three integer arguments are
                // ignored.
                if (!live_ || !values()) return;
                values()->Library = library.toStdString();
                values()->Icon = icon.toStdString();
                apply(TPropertyField::Icon);
            });
    connect(transparent_, &QCheckBox::clicked, this, [this, values](bool on) {
        if (!live_ || !values()) return;
        // Only the flag changes here. The colour itself comes from the eyedropper in
        // pickTransparent.
        values()->Transparent = on;
        apply(TPropertyField::Picture);
    });
    connect(locked_, &QCheckBox::toggled, this, [this, values](bool on) {
        if (!live_ || !values()) return;
        values()->Locked = on;
        apply(TPropertyField::Locked);
        // Locking can change whether the object is editable, so the enabled state of every control
        // is worked out again. locked_ is skipped there, so the lock can still be lifted.
        setEnabledControls(property_->Editable());
    });
    // Paired controls: each follows the other before the change applies.
    connect(plane_, &QSlider::valueChanged, this, [this, values](int pos) {
        if (!live_ || !values()) return;
        // The blocker stops the spin box from running its own handler, so one move applies the
        // plane only once. For example, slider 70 becomes plane 6 in both controls.
        const QSignalBlocker b(plane1_);
        plane1_->setValue(pos - 64);
        values()->Plane = pos - 64;
        apply(TPropertyField::Plane);
    });
    connect(plane1_, &QSpinBox::valueChanged, this, [this, values](int plane) {
        if (!live_ || !values()) return;
        const QSignalBlocker b(plane_);
        // This is the reverse mapping: plane -10 puts the slider at 54.
        plane_->setValue(plane + 64);
        values()->Plane = plane;
        apply(TPropertyField::Plane);
    });
    connect(height_, &QDoubleSpinBox::valueChanged, this, [this, values](double h) {
        if (!live_ || !values()) return;
        values()->Height = h;
        apply(TPropertyField::Height);
    });
    connect(alpha_, &QSlider::valueChanged, this, [this, values](int a) {
        if (!live_ || !values()) return;
        // Alpha takes the slider's 0 to 255 value directly.
        values()->Alpha = a;
        apply(TPropertyField::Alpha);
    });
    // pickColor chooses the pen or brush colour from the field it is given, so one routine serves
    // both swatches.
    connect(penColor_, &QPushButton::clicked, this,
            [this] { pickColor(penColor_, TPropertyField::PenColor); });
    connect(brushColor_, &QPushButton::clicked, this,
            [this] { pickColor(brushColor_, TPropertyField::BrushColor); });
    connect(penStyle_, &QComboBox::currentIndexChanged, this, [this, values](int i) {
        if (!live_ || !values()) return;
        // PenStyleOfItem turns the list position into a style. Refresh goes the other way with
        // PenStyleItem.
        values()->PenStyle = instruments::PenStyleOfItem(i);
        apply(TPropertyField::PenStyle);
    });
    connect(brushStyle_, &QComboBox::currentIndexChanged, this, [this, values](int i) {
        if (!live_ || !values()) return;
        values()->BrushStyle = instruments::BrushStyleOfItem(i);
        apply(TPropertyField::BrushStyle);
    });
    connect(width_, &QDoubleSpinBox::valueChanged, this, [this, values](double w) {
        if (!live_ || !values()) return;
        const QSignalBlocker b(width1_);
        // The slider shows the width rounded half away from zero, so 2.5 becomes 3. Widths above
        // the slider's maximum of 100 leave the slider at 100, while the spin box keeps the exact
        // value.
        width1_->setValue(static_cast<int>(std::lround(w)));
        values()->PenWidth = w;
        apply(TPropertyField::PenWidth);
    });
    connect(width1_, &QSlider::valueChanged, this, [this, values](int w) {
        if (!live_ || !values()) return;
        const QSignalBlocker b(width_);
        // Only whole widths arrive from the slider, so moving it drops any fraction the spin box
        // had.
        width_->setValue(w);
        values()->PenWidth = w;
        apply(TPropertyField::PenWidth);
    });
    connect(penCaps_, &QComboBox::currentIndexChanged, this, [this, values](int i) {
        if (!live_ || !values()) return;
        // The list index is cast straight to TPenCaps, so the item order Custom, Standart, Square
        // must follow the enumeration's values.
        values()->PenCaps = static_cast<instruments::TPenCaps>(i);
        apply(TPropertyField::PenCaps);
    });
    connect(border_, &QCheckBox::toggled, this, [this, values](bool on) {
        if (!live_ || !values()) return;
        values()->Border = on;
        apply(TPropertyField::Border);
    });
    // Any text control rereads all four text fields and applies them as one Text change. This
    // keeps the font, size, angle and string in step in the stored values.
    auto textChanged = [this, values] {
        if (!live_ || !values()) return;
        values()->FontIndex = fontName_->currentIndex();
        values()->FontSize = fontSize_->value();
        values()->Angle = angle_->value();
        values()->Text = cp1251::fromQString(text_->text());
        apply(TPropertyField::Text);
    };
    connect(fontName_, &QComboBox::currentIndexChanged, this, textChanged);
    connect(fontSize_, &QDoubleSpinBox::valueChanged, this, textChanged);
    // The partner slider follows even while Refresh fills the controls, but textChanged checks
    // live_, so nothing is applied then.
    connect(angle_, &QSpinBox::valueChanged, this, [this, textChanged](int a) {
        const QSignalBlocker b(angle1_);
        angle1_->setValue(a);
        textChanged();
    });
    connect(angle1_, &QSlider::valueChanged, this, [this, textChanged](int a) {
        const QSignalBlocker b(angle_);
        angle_->setValue(a);
        textChanged();
    });
    // textEdited does not fire for setText, so Refresh filling the box never applies text.
    connect(text_, &QLineEdit::textEdited, this, textChanged);
    // The address is written only from this button, not on each keystroke. The group question hook
    // is handed to the presenter before ApplyAddress runs, and Refresh then shows what the
    // presenter holds.
    connect(applyAddress_, &QPushButton::clicked, this, [this, values] {
        if (!values()) return;
        values()->Town = cp1251::fromQString(town_->currentText());
        values()->Street = cp1251::fromQString(street_->currentText());
        values()->House = cp1251::fromQString(house_->text());
        values()->Street2 = cp1251::fromQString(street1_->currentText());
        values()->House2 = cp1251::fromQString(house1_->text());
        property_->ConfirmGroupAddress = ConfirmGroupAddress;
        property_->ApplyAddress();
        Refresh();
        Q_EMIT AfterApply();
    });
}

void TDataMapPropertyFrame::Link(TDataMap* map) {
    if (map_ == map) return;
    // The connections to the previous map are cut and its presenter destroyed before the new map
    // is taken, so that map's signals no longer reach the frame.
    disconnect(clicked_);
    disconnect(edited_);
    disconnect(options_);
    property_.reset();
    map_ = map;
    if (map) {
        property_ = std::make_unique<instruments::TDataMapProperty>(map->MapView());
        // Repaint requests go through map_, a QPointer, so they stop once the map object is
        // destroyed.
        property_->Repaint = [this](const QRect& r) {
            if (map_) map_->RepaintRect(r);
        };
        // A click that selects an object brings it into the edit buffer the frame shows.
        clicked_ = connect(map, &TDataMap::MapClicked, this, [this] {
            if (!map_) return;
            map::TMapEditor& editor = map_->MapView().Editor();
            // A negative index means nothing is selected. The buffer is then left as it is, and
            // Refresh(true) still runs.
            if (const int i = editor.CurrentIndex(); i >= 0) editor.LoadObject(i);
            Refresh(true);
        });
        // After a menu command or an undo the frame shows the buffer again, and its next change
        // is recorded as a step of its own.
        edited_ = connect(map, &TDataMap::ObjectsEdited, this, [this] { Refresh(true); });
        // After options are applied, a plain Refresh rebuilds the font list from the map's
        // options.
        options_ = connect(map, &TDataMap::OptionsApplied, this, [this] { Refresh(); });
    }
    // Refresh runs when unlinking too, which clears the controls and disables them.
    Refresh();
}

void TDataMapPropertyFrame::Refresh(bool picked) {
    // While live_ is false the control handlers ignore the values set below, so filling the
    // controls never writes back into the object.
    live_ = false;
    if (property_) {
        // After a selection click the presenter is told with Picked; otherwise its Refresh runs.
        // Either way, Values are read only afterwards.
        if (picked)
            property_->Picked();
        else
            property_->Refresh();
    }
    const bool has = property_ && property_->HasObject();
    // Without an object, a default-constructed set of values is shown, so every control falls back
    // to its default.
    const instruments::TPropertyValues v = has ? property_->Values : instruments::TPropertyValues{};
    // The lists are emptied and refilled on every Refresh, so the font names and dictionary
    // entries follow the current map and options.
    fontName_->clear();
    town_->clear();
    street_->clear();
    street1_->clear();
    if (map_) {
        const auto& options = map_->MapView().Options();
        // There are exactly two font entries, the two system fonts from the map's options, and
        // FontIndex chooses between them below.
        fontName_->addItems(
            {cp1251::toQString(options.FontSystem), cp1251::toQString(options.FontSystem1)});
        for (const auto& e : map_->MapView().Map().Towns.Entries())
            town_->addItem(cp1251::toQString(e.Name));
        for (const auto& e : map_->MapView().Map().Streets.Entries()) {
            street_->addItem(cp1251::toQString(e.Name));
            street1_->addItem(cp1251::toQString(e.Name));
        }
    }
    locked_->setChecked(v.Locked);
    id_->setText(has ? QString::number(v.ID) : QString());
    plane_->setValue(v.Plane + 64);
    plane1_->setValue(v.Plane);
    height_->setValue(v.Height);
    town_->setCurrentText(cp1251::toQString(v.Town));
    street_->setCurrentText(cp1251::toQString(v.Street));
    house_->setText(cp1251::toQString(v.House));
    street1_->setCurrentText(cp1251::toQString(v.Street2));
    house1_->setText(cp1251::toQString(v.House2));
    alpha_->setValue(v.Alpha);
    showSwatch(penColor_, v.PenColor);
    penStyle_->setCurrentIndex(instruments::PenStyleItem(v.PenStyle));
    width_->setValue(v.PenWidth);
    width1_->setValue(static_cast<int>(std::lround(v.PenWidth)));
    penCaps_->setCurrentIndex(static_cast<int>(v.PenCaps));
    border_->setChecked(v.Border);
    showSwatch(brushColor_, v.BrushColor);
    brushStyle_->setCurrentIndex(instruments::BrushStyleItem(v.BrushStyle));
    const bool isText = has && property_->ObjectType() == map::cText;
    textPage_->setVisible(isText);
    imagePage_->setVisible(has && property_->ObjectType() == map::cBitmap);
    iconPage_->setVisible(has && property_->ObjectType() == map::cZametka);
    showIcon(v);
    showPicture(v);
    // Any FontIndex other than 1 selects the first entry, so 0, 2 or -1 all show entry 0.
    fontName_->setCurrentIndex(v.FontIndex == 1 ? 1 : 0);
    fontSize_->setValue(v.FontSize);
    angle_->setValue(v.Angle);
    angle1_->setValue(v.Angle);
    text_->setText(cp1251::toQString(v.Text));
    setEnabledControls(has && property_->Editable());
    locked_->setEnabled(has);
    live_ = true;
}

// A street or town list drops down: the dictionary's names, then the host's say.
void TDataMapPropertyFrame::dropDown(QComboBox* box, bool towns) {
    QStringList names;
    if (map_) {
        const auto& map = map_->MapView().Map();
        for (const auto& e : (towns ? map.Towns : map.Streets).Entries())
            names << cp1251::toQString(e.Name);
    }
    bool active = false;
    // The host sees the dictionary names and may change them before they are shown. active is
    // passed in as false and is not read afterwards.
    if (towns && OnBeforeLoadTown) OnBeforeLoadTown(names, active);
    if (!towns && OnBeforeLoadStreet) OnBeforeLoadStreet(names, active);
    const bool wasLive = live_;
    live_ = false; // refilling changes nothing of the object
    const QString shown = box->currentText();
    box->clear();
    box->addItems(names);
    // The typed or chosen text is put back after the refill, so opening the list does not lose
    // what the box showed.
    box->setCurrentText(shown);
    live_ = wasLive;
}

void TDataMapPropertyFrame::setEnabledControls(bool editable) {
    // findChildren also reaches nested widgets, so controls inside the group boxes are disabled
    // too. The group boxes themselves stay enabled, and locked_ is left for the callers to set.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == locked_ || qobject_cast<QGroupBox*>(w)) continue;
        w->setEnabled(editable);
    }
}

void TDataMapPropertyFrame::apply(TPropertyField field) {
    if (property_) property_->Apply(field);
}

void TDataMapPropertyFrame::pickColor(QPushButton* swatch, TPropertyField field) {
    if (!live_ || !property_ || !property_->HasObject()) return;
    auto& v = property_->Values;
    // A reference to the chosen colour field lets the dialog's result be written straight back
    // into Values.
    render::TColor& target = field == TPropertyField::PenColor ? v.PenColor : v.BrushColor;
    const QColor chosen = AskColor(qcolorOf(target));
    // An invalid colour means the dialog was cancelled, and the object keeps its colour.
    if (!chosen.isValid()) return;
    // Alpha from the dialog is dropped; only red, green and blue are stored.
    target = render::MakeColor(chosen.red(), chosen.green(), chosen.blue());
    showSwatch(swatch, target);
    apply(field);
}

void TDataMapPropertyFrame::loadPicture() {
    if (!property_) return;
    const QString name = AskPictureFile();
    if (name.isEmpty()) return;
    QFile file(name);
    // A file that cannot be opened stops here, with a message naming it.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("Не удалось прочитать файл %1").arg(name));
        return;
    }
    const QByteArray bytes = file.readAll();
    // The whole file is passed as bytes. LoadPicture returns either success or an error, and the
    // error's message is shown.
    const auto loaded =
        property_->LoadPicture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!loaded) ShowError(u8(loaded.error().message));
    // Refresh runs after success and failure alike, so the page shows whatever the presenter now
    // holds.
    Refresh();
}

// The map's icon libraries with the note's one chosen, and the picker over the map's icon set
// showing the note's icon.
void TDataMapPropertyFrame::showIcon(const instruments::TPropertyValues& v) {
    nameLib_->clear();
    // Without a map, the picker gets a null icon set and the library list stays empty.
    render::TOrxIcon* icons = map_ ? &map_->MapView().IconSet() : nullptr;
    viewIcon_->SetOrxIcon(icons);
    if (!icons) return;
    for (int i = 0; i < icons->LibraryCount(); ++i)
        nameLib_->addItem(cp1251::toQString(icons->LibraryName(i)));
    // The result of LibraryIndex is used directly as the list position.
    nameLib_->setCurrentIndex(icons->LibraryIndex(v.Library));
    viewIcon_->ShowIcon(v.Library, v.Icon);
}

// The stored picture scaled to fit the preview, its transparency, and whether it can be saved.
void TDataMapPropertyFrame::showPicture(const instruments::TPropertyValues& v) {
    QImage image;
    if (property_ && v.HasPicture) {
        // The stored bytes are decoded by Qt. If they do not decode, image stays null and the
        // preview is blank.
        const auto& bytes = property_->PictureBytes();
        image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
    }
    // The unscaled image is kept so that pickTransparent can map clicks back to its pixels.
    previewImage_ = image;
    preview_->setPixmap(image.isNull()
                            ? QPixmap()
                            : QPixmap::fromImage(image.scaled(preview_->size(), Qt::KeepAspectRatio,
                                                              Qt::SmoothTransformation)));
    transparent_->setChecked(v.Transparent);
    showSwatch(transparentColor_, v.TransparentColor);
    // Saving is offered only when a picture is stored.
    savePicture_->setEnabled(v.HasPicture);
}

// The eyedropper: the pixel of the picture under the pointer becomes the transparent colour.
void TDataMapPropertyFrame::pickTransparent(QPoint at) {
    // Clicks are ignored when the frame is filling, when there is no presenter, when the object is
    // not editable, or when no picture decoded.
    if (!live_ || !property_ || !property_->Editable() || previewImage_.isNull()) return;
    // Example: a 320 by 160 picture fits the 160 by 120 preview as 160 by 80, centred, so origin
    // is (0, 20).
    const QSize shown = previewImage_.size().scaled(preview_->size(), Qt::KeepAspectRatio);
    const QPoint origin((preview_->width() - shown.width()) / 2,
                        (preview_->height() - shown.height()) / 2);
    const QPoint inShown = at - origin;
    // Clicks in the margin around the scaled image are ignored.
    if (!QRect(QPoint(0, 0), shown).contains(inShown)) return;
    // Integer arithmetic scales the point back. In the example above, a click at (80, 60) becomes
    // (80, 40) in the shown image and pixel (160, 80) in the picture.
    const QPoint pixel(inShown.x() * previewImage_.width() / shown.width(),
                       inShown.y() * previewImage_.height() / shown.height());
    const QColor c = previewImage_.pixelColor(pixel);
    property_->Values.TransparentColor = render::MakeColor(c.red(), c.green(), c.blue());
    showSwatch(transparentColor_, property_->Values.TransparentColor);
    apply(TPropertyField::Picture);
}

// Writes the stored bytes unchanged, under the extension of their kind.
void TDataMapPropertyFrame::savePicture() {
    // Nothing happens without stored bytes.
    if (!property_ || property_->PictureBytes().empty()) return;
    // Kind 1 is written as JPEG; every other kind is written as a bitmap.
    const bool jpeg = property_->PictureKind() == 1;
    QString name = AskPictureSaveName(jpeg ? QStringLiteral("JPEG (*.jpg)")
                                           : QStringLiteral("Bitmaps (*.bmp)"));
    if (name.isEmpty()) return;
    const QString suffix = jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    // The extension is added only when the name has none, so "map" becomes "map.bmp" while
    // "map.png" is kept as typed.
    if (QFileInfo(name).suffix().isEmpty()) name += suffix;
    const auto& bytes = property_->PictureBytes();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was. Failures to open, short writes and failed commits
    // all show the same message.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        ShowError(QStringLiteral("Не удалось записать файл %1").arg(name));
}

void TDataMapPropertyFrame::showSwatch(QPushButton* swatch, render::TColor color) {
    // The colour goes into the button's style sheet as its #rrggbb name.
    swatch->setStyleSheet(QStringLiteral("background-color: %1").arg(qcolorOf(color).name()));
}

} // namespace kalvor::mapui
