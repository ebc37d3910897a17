// SPDX-License-Identifier: MIT
#include "online/ui/MainPages.h"

#include <QStyleOptionTab>
#include <QStylePainter>

namespace kalvor::onlineui {

TPageTabBar::TPageTabBar(QWidget* parent) : QTabBar(parent) {}

void TPageTabBar::setTabBold(int index, bool bold) {
    // Out-of-range indexes and an unchanged state are ignored; the bold flag is kept in the tab's
    // data.
    if (index < 0 || index >= count() || isTabBold(index) == bold) return;
    setTabData(index, bold);
    // The bold caption is wider: the bar lays its tabs out again.
    setTabText(index, tabText(index));
    update();
}

bool TPageTabBar::isTabBold(int index) const {
    // A tab that was never marked has no data, which converts to false.
    return tabData(index).toBool();
}

QSize TPageTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    if (isTabBold(index)) {
        QFont bold = font();
        bold.setBold(true);
        const QString text = tabText(index);
        // Adds the width difference between the bold and the regular caption; e.g. 60 regular and
        // 66 bold widen the tab by 6.
        size.rwidth() +=
            QFontMetrics(bold).horizontalAdvance(text) - fontMetrics().horizontalAdvance(text);
    }
    return size;
}

void TPageTabBar::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    // The shape and the label are drawn separately so that each tab's label can use its own font
    // weight.
    auto paintTab = [&](int i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        p.drawControl(QStyle::CE_TabBarTabShape, option);
        QFont f = font();
        f.setBold(isTabBold(i));
        p.setFont(f);
        p.drawControl(QStyle::CE_TabBarTabLabel, option);
    };
    // The current tab last: its shape overlaps its neighbours.
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex()) paintTab(i);
    if (currentIndex() >= 0) paintTab(currentIndex());
}

TMainPages::TMainPages(QWidget* parent) : QTabWidget(parent), bar_(new TPageTabBar(this)) {
    setTabBar(bar_);
}

QIcon tabImage(const QWidget* widget, int index) {
    switch (index) {
    case 3:
        return widget->style()->standardIcon(QStyle::SP_FileDialogInfoView);
    case 6:
        return widget->style()->standardIcon(QStyle::SP_DialogHelpButton);
    default:
        // Any other number gets a null icon.
        return {};
    }
}

} // namespace kalvor::onlineui
