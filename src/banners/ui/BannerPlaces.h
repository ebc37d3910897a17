// SPDX-License-Identifier: MIT
#pragma once
// TBannerPlaces: the banners of the main window. It puts the top banner imgTopBanner (turns
// every 20000 ms) on the main tool bar, the block banner BottomBanners (every 5000 ms,
// transparent, paused while the mouse is over it) under the information pages, and the
// empty places imgTBanner1…imgTBanner4 on a map tool bar; fills the first two from the
// directory's banner rows, puts the advertisers' logos on the city map, starts the rotation
// when the window is first shown or activated and stops it when destroyed.
//
// A click on a place shows the shown banner's organisation (its Tag) or opens its address
// (its Command; web and mail addresses only, see BannerClick.h).
//
// The window creates it and gives it what it needs (TBannerHost); the directory and the map
// must outlive it.
#include "banners/BannerLogos.h"
#include "banners/RandomSource.h"
#include "banners/ui/BannerRotate.h"
#include "directory/DataBase.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QTabWidget;
class QToolBar;

namespace kalvor::citymap {
class TtrCityMap;
}

namespace kalvor::bannersui {

struct TBannerHost {
    QWidget* window = nullptr;       // activation starts the rotation
    QToolBar* mainBar = nullptr;     // imgTopBanner
    QToolBar* mapBar = nullptr;      // imgTBanner1…4
    QTabWidget* infoPages = nullptr; // BottomBanners goes under it (in its parent's place)
    std::function<void(std::int64_t contactId)> showOrganisation; // and the first page
    std::function<void(const QString& text)> showStatus;
};

class TBannerPlaces : public QObject {
    Q_OBJECT
public:
    TBannerPlaces(TBannerHost host, directory::TDataBase& db,
                  banners::TRandomInt random = banners::clockRandom());
    ~TBannerPlaces() override; // stops the rotation

    // The top and block banners from the directory. Messages go to ShowMessage once the event
    // loop runs (so that a caller can still replace it).
    void loadBanners();
    // The logos of the data set on the city map (either file may be missing); problems go to
    // the status bar.
    void loadLogos(citymap::TtrCityMap& map, const std::filesystem::path& kimg,
                   const std::filesystem::path& kban, const banners::TLogoOrder& order);

    TtrBannerRotate* top() const { return top_; }
    TtrBannerRotate* block() const { return block_; }
    TtrBannerRotate* toolBarPlace(int i) const { return toolBar_.at(static_cast<std::size_t>(i)); }
    // The logo records (null before loadLogos): the map's logo visibility and click find
    // a logo object's record through FindByObjectIndex.
    const banners::TBannerLogos* logos() const { return logos_.get(); }

    // Starts the rotation (the window's first showing or activation does it).
    void start();
    // Carries out a click on a place (the shown banner's tag and hint).
    void clickPlace(const TtrBannerRotate& place);

    // Shows a message box; tests replace it.
    std::function<void(const QString& text)> ShowMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TtrBannerRotate* makePlace(QWidget* parent, const char* name, std::uint32_t ms);

    TBannerHost host_;
    directory::TDataBase& db_;
    banners::TRandomInt random_;
    // The places belong to their bars, which may go first when the window closes.
    QPointer<TtrBannerRotate> top_;
    QPointer<TtrBannerRotate> block_;
    std::array<QPointer<TtrBannerRotate>, 4> toolBar_{};
    std::unique_ptr<banners::TBannerLogos> logos_;
    bool started_ = false;
};

} // namespace kalvor::bannersui
