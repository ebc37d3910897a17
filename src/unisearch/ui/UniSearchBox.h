// SPDX-License-Identifier: MIT
#pragma once
// TUniSearchBox: the universal search box of the main tool bar. Each keystroke restarts
// UniSearchTimer; its tick searches the index and shows the grouped hits in a drop-down
// under the box (THitList). Up and Down move through the hits, Enter or a click chooses one
// (the UniSearchTarget shows it), Esc closes the drop-down, and a second Esc empties the box.
//
// The index is made ready on a worker thread (prepare()); until then the box says it is
// preparing, and what was typed meanwhile is searched as soon as the index is there. The
// worker shares nothing with the window but its result, handed over on the main thread.
#include "unisearch/PrepareIndex.h"
#include "unisearch/SearchSession.h"
#include "unisearch/ui/HitList.h"
#include "unisearch/ui/UniSearchTarget.h"

#include <QLineEdit>
#include <QPointer>
#include <memory>

class QThread;
class QTimer;

namespace kalvor::unisearchui {

// The tick of UniSearchTimer once typing pauses. The timer ran at 500 ms when it had no
// effect; hits that follow the typing want it near 150 ms.
inline constexpr int kUniSearchInterval = 150;
// Hits shown per group.
inline constexpr int kBoxHitsPerGroup = 5;

class TUniSearchBox : public QLineEdit {
    Q_OBJECT
public:
    // `target` is not owned and must outlive the box.
    TUniSearchBox(UniSearchTarget& target, QWidget* parent = nullptr);
    ~TUniSearchBox() override; // stops the preparation and waits for its thread

    // Makes the index ready on a worker thread: from the cache, or read from the data set.
    void prepare(unisearch::IndexSources sources, unisearch::PrepareOptions options);
    // Uses `index` at once (a window that has one already, and the tests).
    void setIndex(std::shared_ptr<const unisearch::TUniSearchIndex> index);
    bool ready() const { return index_ != nullptr; }

    QTimer* searchTimer() const { return timer_; }
    THitList* hitList() const { return hits_; }
    bool hitsVisible() const;
    // What the timer's tick does: searches the box's text and shows the hits.
    void runSearch();

Q_SIGNALS:
    // The index is ready (or could not be made: the text says why).
    void indexReady();
    void statusMessage(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Preparation;
    void choose(const unisearch::Hit& hit);
    void showHits();
    void hideHits();
    void preparationDone();

    UniSearchTarget& target_;
    QTimer* timer_;
    QPointer<THitList> hits_;
    std::shared_ptr<const unisearch::TUniSearchIndex> index_;
    unisearch::TSearchSession session_;
    unisearch::TSearchSession::Ticket ticket_ = 0;
    std::shared_ptr<Preparation> preparation_;
    QThread* thread_ = nullptr;
};

} // namespace kalvor::unisearchui
