// SPDX-License-Identifier: MIT
#pragma once
// TDataMapPropertyFrame: the embeddable frame that shows and edits the properties of a map
// control's current object (instruments::TDataMapProperty does the work; the frame only
// forwards). Every control change applies at once while the frame is live; paired controls
// (plane track bar and spin box, width spin box and track bar, angle spin box and track bar)
// follow each other. The text page shows for texts, the icon page (the map's icon libraries
// and a picker over the chosen one) for notes, the picture page for pictures. Linked to one
// map at a time; a click that picks an object refreshes it. The picture page loads a picture
// file into a picture object.
// The colour dialog, the file dialog, the group question and the messages can be replaced.
#include "mapengine/instruments/DataMapProperty.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace kalvor::mapui {

class TDataMap;
class TOrxViewIcon;

class TDataMapPropertyFrame : public QWidget {
    Q_OBJECT
public:
    explicit TDataMapPropertyFrame(QWidget* parent = nullptr);
    ~TDataMapPropertyFrame() override;

    // Links the frame to `map` (null unlinks); a frame is linked to one map at a time.
    void Link(TDataMap* map);
    TDataMap* Linked() const { return map_; }
    instruments::TDataMapProperty* Presenter() const { return property_.get(); }
    // Fills the controls from the edit buffer; `picked` after a click chose the object.
    void Refresh(bool picked = false);

    std::function<QColor(const QColor& current)> AskColor; // invalid: cancelled
    std::function<bool()> ConfirmGroupAddress;
    std::function<QString()> AskPictureFile; // "Загрузить растр"; empty: cancelled
    // "Сохранить растр в файл" with the filter of the picture's kind; empty: cancelled.
    std::function<QString(const QString& filter)> AskPictureSaveName;
    std::function<void(const QString& message)> ShowError;
    // Fired when the street (both street boxes) or town list drops down, after it was filled
    // with the map's dictionary: the host may change the names shown. `active` starts false
    // and is not read.
    std::function<void(QStringList& streets, bool& active)> OnBeforeLoadStreet;
    std::function<void(QStringList& towns, bool& active)> OnBeforeLoadTown;

Q_SIGNALS:
    void AfterApply(); // after an address was applied

private:
    void build();
    void apply(instruments::TPropertyField field);
    void setEnabledControls(bool editable);
    void pickColor(QPushButton* swatch, instruments::TPropertyField field);
    void showSwatch(QPushButton* swatch, render::TColor color);
    void loadPicture();
    void dropDown(QComboBox* box, bool towns);
    void showPicture(const instruments::TPropertyValues& v);
    void showIcon(const instruments::TPropertyValues& v);
    void pickTransparent(QPoint at);
    void savePicture();

    QPointer<TDataMap> map_;
    std::unique_ptr<instruments::TDataMapProperty> property_;
    QMetaObject::Connection clicked_;
    QMetaObject::Connection edited_;
    QMetaObject::Connection options_;
    bool live_ = false;
    QCheckBox* locked_;
    QLineEdit* id_;
    QSlider* plane_;
    QSpinBox* plane1_;
    QDoubleSpinBox* height_;
    QComboBox *town_, *street_, *street1_;
    QLineEdit *house_, *house1_;
    QPushButton* applyAddress_;
    QSlider* alpha_;
    QPushButton *penColor_, *brushColor_;
    QComboBox *penStyle_, *penCaps_, *brushStyle_;
    QDoubleSpinBox* width_;
    QSlider* width1_;
    QCheckBox* border_;
    QWidget* textPage_;
    QComboBox* fontName_;
    QDoubleSpinBox* fontSize_;
    QSpinBox* angle_;
    QSlider* angle1_;
    QLineEdit* text_;
    QWidget* iconPage_;
    QComboBox* nameLib_;
    TOrxViewIcon* viewIcon_;
    QWidget* imagePage_;
    QLabel* preview_;
    QImage previewImage_; // the stored picture, unscaled
    QPushButton* savePicture_;
    QPushButton* transparentColor_;
    QCheckBox* transparent_;
};

} // namespace kalvor::mapui
