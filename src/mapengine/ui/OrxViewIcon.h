// SPDX-License-Identifier: MIT
#pragma once
// TOrxViewIcon: a thumbnail picker showing one library of an icon set as a grid, for choosing
// an icon in the object editor. Cells are XSizeThumbnail × YSizeThumbnail pixels with
// StepThumbnail pixels between them; as many columns as the width holds; the grid scrolls by
// whole rows. A click selects the cell under the pointer; Home, End and the arrow keys move
// the selection. Names are CP1251.
#include "mapengine/render/OrxIcon.h"

#include <QWidget>

#include <string>
#include <string_view>

namespace kalvor::mapui {

enum TOrx3DStyle { orxRaised = 0, orxLowered = 1 };

struct TOrxViewOptions {
    int XSizeThumbnail = 30;
    int YSizeThumbnail = 30;
    int StepThumbnail = 1;
    int SizeBorder = 5;                    // pixels between a cell's edge and its icon
    render::TColor ColorSelect = 0x800000; // clNavy
    std::uint8_t StyleBrushSelect = 0;     // bsSolid
    TOrx3DStyle Grid3DStyle = orxRaised;
};

class TOrxViewIcon : public QWidget {
    Q_OBJECT
public:
    explicit TOrxViewIcon(QWidget* parent = nullptr);
    ~TOrxViewIcon() override;

    // The icon set shown (not owned; the picker lets go of it when it is destroyed).
    void SetOrxIcon(render::TOrxIcon* icons);
    render::TOrxIcon* OrxIcon() const { return icons_; }
    // The library shown, stored upper-cased; another name resets the selection and the
    // scroll position.
    void SetNameLib(const std::string& name);
    const std::string& NameLib() const { return nameLib_; }
    // The selected icon: setting clamps to the library, scrolls it into view and fires
    // OnClickThumbnail. -1 when nothing is selected.
    void SetNomerSelect(int index);
    int NomerSelect() const { return selected_; }
    // Shows `library` with the icon of that name selected and scrolled into view, without
    // firing OnClickThumbnail (a host showing what an object holds). Nothing is selected when
    // the library holds no such icon.
    void ShowIcon(const std::string& library, std::string_view icon);
    const std::string& NamePic() const { return namePic_; }

    render::TColor Color = 0xF0F0F0; // clBtnFace
    TOrxViewOptions Options;

    int Columns() const;
    int VisibleRows() const;
    int TopRow() const { return topRow_; }
    // The cell rectangle of icon `index` in widget pixels (empty when it is not shown).
    QRect CellRect(int index) const;

Q_SIGNALS:
    void OnClickThumbnail(int column, int row, const QByteArray& nameLib, const QByteArray& picName,
                          int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int iconCount() const;
    void select(int index, bool fire);
    void scrollIntoView(int index);

    render::TOrxIcon* icons_ = nullptr;
    int iconsKey_ = 0;
    std::string nameLib_;
    std::string namePic_;
    int selected_ = -1;
    int topRow_ = 0;
};

} // namespace kalvor::mapui
