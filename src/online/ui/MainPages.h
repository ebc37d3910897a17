// SPDX-License-Identifier: MIT
#pragma once
// MainPages: the main window's tab pages (the map first, then help and article tabs). A tab
// can show its caption in bold (a tab opened in the background, until it is first shown).
#include <QTabBar>
#include <QTabWidget>

namespace kalvor::onlineui {

class TPageTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TPageTabBar(QWidget* parent = nullptr);
    void setTabBold(int index, bool bold);
    bool isTabBold(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
};

class TMainPages : public QTabWidget {
    Q_OBJECT
public:
    explicit TMainPages(QWidget* parent = nullptr);
    TPageTabBar* pageBar() const { return bar_; }

private:
    TPageTabBar* bar_;
};

// The images of the tab pages by their number: 3 an article, 6 the help.
QIcon tabImage(const QWidget* widget, int index);

} // namespace kalvor::onlineui
