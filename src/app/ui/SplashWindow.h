// SPDX-License-Identifier: MIT
#pragma once
// TfrmSplash: the splash window shown while the edition loads. A borderless window of
// 572 × 468 pixels painted in its key colour, which is cut out of it (TtrLayeredForm), so it
// takes the outline of its frame: four banner pictures of the directory shown 1:1, the frame
// over them, a click zone over each banner, the animated go button and the city and edition
// labels.
//
// Until loading has finished it refuses to close and ignores its buttons; afterwards the go
// button, Enter or the auto-close timer (60000 ms after creation) close it, and so does a
// click on a banner zone, which first asks for the banner's organisation when the zone has
// one (its tag is 0 or more; a zone without a banner has −1 and only closes the window).
#include "banners/BannerRows.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <cstdint>

class QAbstractButton;
class QLabel;

namespace kalvor {

namespace directory {
class TDataBase;
}
namespace onlineui {
class TtrLayeredForm;
}

class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr, int autoCloseMs = 60000);
    ~TfrmSplash() override;

    void setCityLabel(const QString& text);
    void setEditionLabel(const QString& text);

    // The four splash banners of the directory in their zones, arranged by `random`; returns
    // what the user must be told (a missing row of banners, a picture that did not decode, a
    // directory that cannot be read). With fewer than four rows the zones stay empty.
    QStringList loadBanners(directory::TDataBase& db, const banners::TRandomInt& random);
    // Puts the rows of a splash load into the zones (top left, top right, bottom left, bottom
    // right); zones without a row are emptied.
    void setBanners(const std::vector<banners::TBannerRow>& rows);

    // Loading is over: the window may close now, and the go button's animation runs.
    void setLoadingFinished();
    bool loadingFinished() const { return loaded_; }

    QAbstractButton* goButton() const { return go_; }
    bool goAnimating() const { return animation_.isActive(); }
    // Zone i (0 top left … 3 bottom right): the banner's picture, its organisation (−1 for
    // none) and the zone's click area.
    QLabel* banner(int i) const { return banners_.at(static_cast<std::size_t>(i)); }
    std::int64_t zoneTag(int i) const { return tags_.at(static_cast<std::size_t>(i)); }
    QAbstractButton* zone(int i) const { return zones_.at(static_cast<std::size_t>(i)); }
    onlineui::TtrLayeredForm* layered() const { return layered_; }

Q_SIGNALS:
    // A banner zone with an organisation was clicked (the window then closes).
    void organisationChosen(std::int64_t contactId);
    void splashClosed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void tryClose();
    void zoneClicked(int i);

    std::array<QLabel*, 4> banners_{};
    std::array<QAbstractButton*, 4> zones_{};
    std::array<std::int64_t, 4> tags_{-1, -1, -1, -1};
    QLabel* city_ = nullptr;
    QLabel* information_ = nullptr;
    QAbstractButton* go_ = nullptr;
    onlineui::TtrLayeredForm* layered_ = nullptr;
    QTimer autoClose_;
    QTimer animation_;
    bool loaded_ = false;
};

} // namespace kalvor
