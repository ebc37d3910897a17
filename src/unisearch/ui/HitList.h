// SPDX-License-Identifier: MIT
#pragma once
// The drop-down of the universal search box: hits under a caption per group, the captions
// not selectable, and a line under the list that says when the query was read in the other
// keyboard layout (or that nothing was found). It never takes the keyboard focus: the box keeps it
// and moves the selection (Up, Down) and chooses (Enter) through it.
#include "unisearch/Hit.h"

#include <QFrame>

class QLabel;
class QListWidget;

namespace kalvor::unisearchui {

class THitList : public QFrame {
    Q_OBJECT
public:
    explicit THitList(QWidget* parent);

    // Shows the hits (texts CP1251); nothing selected until the first Down.
    void setResult(const unisearch::SearchResult& result);
    int hitCount() const;
    // Moves the selection to the next (+1) or previous (-1) hit, skipping captions.
    void step(int direction);
    // The selected hit, or nullptr.
    const unisearch::Hit* selected() const;
    QListWidget* list() const { return list_; }
    QLabel* layoutLine() const { return layout_; }

Q_SIGNALS:
    void hitClicked(const unisearch::Hit& hit);

private:
    QListWidget* list_;
    QLabel* layout_;
    unisearch::SearchResult result_;
};

// Russian captions: "Организации", "название", "другая раскладка", ...
QString groupCaption(unisearch::Kind kind);
QString fieldCaption(unisearch::Field field);
QString matchCaption(unisearch::Match match);

} // namespace kalvor::unisearchui
