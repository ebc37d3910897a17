// SPDX-License-Identifier: MIT
// The options dialog on a generated edition: the generator's themes, a stored detail level
// outside the slider's range reaching the map, and a smoothing sample picked on the dialog.
#include "EditionFixture.h"
#include "app/ui/ConfigDialog.h"
#include "app/ui/OptionsCommands.h"
#include "app/ui/ThemeEngine.h"
#include "citymap/ui/CityMap.h"
#include "mapengine/render/MapView.h"
#include "platform/Cp1251.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace kalvor::test {
namespace {

// TearDown clears the application's style sheet, because activating a theme sets it for the whole
// application and would carry into later tests.
class OptionsWindow : public EditionStart {
protected:
    void TearDown() override { qApp->setStyleSheet({}); }
};

TEST_F(OptionsWindow, TheGeneratorsThemesAreListedAndTheStartThemeIsActive) {
    auto w = windowWithDirectory();
    ASSERT_TRUE(w);
    TThemeEngine& themes = w->options()->themes();
    EXPECT_EQ(themes.active(), QStringLiteral("Office 2007 Silver"));
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    QListWidget* list = w->options()->dialog()->themeList();
    // The generated edition brings three themes, with the start theme current in the list.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Office 2007 Silver"));
    // Activating through the engine moves the dialog list's current item as well.
    ASSERT_TRUE(themes.activate(QStringLiteral("Олива")));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Олива"));
    // An empty text from saveSettings means the store was written. The theme name is held there in
    // CP1251, so it is converted before the comparison.
    ASSERT_TRUE(w->saveSettings().isEmpty());
    EXPECT_EQ(cp1251::toUtf8(g.config.get("Theme").toText()), "Олива");
}

TEST_F(OptionsWindow, AStoredDetailLevelOfTwelveReachesTheMapAsEight) {
    {
        TConfig stored;
        stored.append("DETAIL_LEVEL", ConfigValue::integer(12));
        ASSERT_TRUE(stored.save(g.folders.settingsFile("config.ini")));
    }
    auto w = windowWithDirectory();
    ASSERT_TRUE(w);
    // The slider's top is 8. The stored 12 is cut to it, written back to the store and passed to
    // the map as its object view.
    EXPECT_EQ(w->options()->dialog()->detailLevel()->value(), 8);
    EXPECT_EQ(g.config.get("DETAIL_LEVEL").toInt(), 8);
    EXPECT_EQ(w->map()->MapView().Options().ObjectView, 8);
    // Moving the slider reaches the map at once, with no save.
    w->options()->dialog()->detailLevel()->setValue(2);
    EXPECT_EQ(w->map()->MapView().Options().ObjectView, 2);
}

TEST_F(OptionsWindow, TheMiddleSmoothingSampleChoosesTextSmoothingEverywhere) {
    auto w = windowWithDirectory();
    ASSERT_TRUE(w);
    TfrmConfig& d = *w->options()->dialog();
    d.selectPage(QStringLiteral("AAConfig"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // A click inside the middle sample checks radio 1, stores AA as 1, and checks both the
    // matching menu action and the toolbar button's default action.
    QTest::mouseClick(d.antiAliasingSample(1), Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_TRUE(d.antiAliasing(1)->isChecked());
    EXPECT_EQ(g.config.get("AA").toInt(), 1);
    EXPECT_TRUE(w->options()->antiAliasingAction(1)->isChecked());
    EXPECT_EQ(w->options()->antiAliasingAction(1)->text(), QStringLiteral("Только текст"));
    auto* button = w->findChild<QToolButton*>(QStringLiteral("btnAntiAliasing"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->defaultAction(), w->options()->antiAliasingAction(1));
    // The expected value comes from applying mode 1 to a copy of the map's own options, so the
    // test does not rest on which smoothing constant mode 1 maps to.
    map::tOrxMapOptions expected = w->map()->MapView().Options();
    render::ApplyAntiAliasing(expected, 1);
    EXPECT_EQ(w->map()->MapView().Options().AntiAliasing, expected.AntiAliasing);
}

} // namespace
} // namespace kalvor::test
