// SPDX-License-Identifier: MIT
#include "unisearch/ui/UniSearchBox.h"

#include "platform/Cp1251Qt.h"
#include "unisearch/ui/HitList.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QThread>
#include <QTimer>
#include <optional>

namespace kalvor::unisearchui {

using namespace kalvor::unisearch;

// Drives the search box. Typing takes a new session ticket and restarts the single-shot timer, and
// the timer's tick (runSearch) searches the index with that ticket. It then fills a THitList that
// floats over the top-level window just under the box. The index comes from setIndex or from
// prepare(), which runs prepareIndex on a QThread. The worker and the box share only this
// Preparation, each holding a shared_ptr to it, so it lives while either still needs it. Its
// result is read in preparationDone on the main thread after the thread finishes, and the cancel
// flag is how the destructor stops the worker.
struct TUniSearchBox::Preparation {
    std::atomic<bool> cancel{false};
    std::optional<Result<PreparedIndex>> result; // written by the worker before it ends
};

namespace {
const QString kReadyHint = QStringLiteral("Найти: организация, рубрика, улица, дом, телефон");
const QString kPreparingHint = QStringLiteral("Подготовка поиска…");
} // namespace

TUniSearchBox::TUniSearchBox(UniSearchTarget& target, QWidget* parent)
    : QLineEdit(parent), target_(target), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("edUniSearch"));
    setClearButtonEnabled(true);
    setMinimumWidth(280);
    setPlaceholderText(kReadyHint);
    timer_->setObjectName(QStringLiteral("UniSearchTimer"));
    timer_->setSingleShot(true);
    timer_->setInterval(kUniSearchInterval);
    connect(timer_, &QTimer::timeout, this, &TUniSearchBox::runSearch);
    connect(this, &QLineEdit::textChanged, this, [this] {
        ticket_ = session_.begin(); // whatever was searched before is overtaken
        timer_->start();
    });
}

TUniSearchBox::~TUniSearchBox() {
    // Cancels and waits first, because the worker still writes into the Preparation and the thread
    // object is owned here.
    if (thread_) {
        preparation_->cancel = true;
        thread_->wait();
        delete thread_;
    }
    // The drop-down is parented to the window, not the box, so it is deleted here; the QPointer is
    // null if the window already destroyed it, and deleting null does nothing.
    delete hits_.data();
}

void TUniSearchBox::prepare(IndexSources sources, PrepareOptions options) {
    // One preparation at a time: a call while a thread runs is ignored.
    if (thread_) return;
    setPlaceholderText(kPreparingHint);
    preparation_ = std::make_shared<Preparation>();
    // The lambda keeps its own shared_ptr to the Preparation and copies of sources and options, so
    // it reads nothing that belongs to the box.
    thread_ = QThread::create([p = preparation_, sources, options] {
        p->result = prepareIndex(sources, options, &p->cancel);
    });
    // The thread object lives on the main thread, so finished reaches preparationDone there,
    // queued.
    connect(thread_, &QThread::finished, this, &TUniSearchBox::preparationDone);
    thread_->start(QThread::LowPriority);
}

void TUniSearchBox::preparationDone() {
    // Waiting makes sure the thread's function has returned, and with it the write of result,
    // before the thread object is deleted.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    auto& result = *preparation_->result;
    // A failed preparation still emits indexReady so listeners stop waiting; index_ stays empty,
    // and runSearch does nothing.
    if (!result) {
        setPlaceholderText(QStringLiteral("Поиск недоступен"));
        Q_EMIT statusMessage(QStringLiteral("Поиск недоступен: ") +
                             QString::fromStdString(result.error().message));
        Q_EMIT indexReady();
        return;
    }
    // The index is usable even when the cache had a problem; that problem is only reported.
    if (!result->cacheProblem.empty())
        Q_EMIT statusMessage(QString::fromStdString(result->cacheProblem));
    setIndex(std::shared_ptr<const TUniSearchIndex>(std::move(result->index)));
    preparation_.reset();
    Q_EMIT indexReady();
}

void TUniSearchBox::setIndex(std::shared_ptr<const TUniSearchIndex> index) {
    index_ = std::move(index);
    setPlaceholderText(kReadyHint);
    if (!text().isEmpty()) runSearch(); // typed while the index was being prepared
}

bool TUniSearchBox::hitsVisible() const {
    return hits_ && hits_->isVisible();
}

void TUniSearchBox::runSearch() {
    timer_->stop();
    // Before an index exists the typed text just waits; setIndex searches it once the index
    // arrives.
    if (!index_) return;
    // A blank or whitespace-only text hides the drop-down instead of searching.
    if (text().trimmed().isEmpty()) {
        hideHits();
        return;
    }
    auto result = session_.search(*index_, ticket_, cp1251::fromQString(text()), kBoxHitsPerGroup);
    if (!result) return; // overtaken by a newer keystroke
    if (!hits_) {
        // Made on the first result and parented to the top-level window so it can overlap widgets
        // beyond the box.
        hits_ = new THitList(window());
        connect(hits_, &THitList::hitClicked, this, &TUniSearchBox::choose);
    }
    hits_->setResult(*result);
    showHits();
}

void TUniSearchBox::showHits() {
    QWidget* top = window();
    // Position is taken in the window's coordinates because the drop-down is the window's child.
    const QPoint below = mapTo(top, QPoint(0, height()));
    const auto* list = hits_->list();
    int wanted = 6; // the frame's margins and the list's own
    if (!list->isHidden()) {
        wanted += 2 * list->frameWidth();
        for (int row = 0; row < list->count(); ++row)
            wanted += list->sizeHintForRow(row);
    }
    if (!hits_->layoutLine()->isHidden()) wanted += hits_->layoutLine()->sizeHint().height();
    // The height is cut to the room left under the box but is at least 80 pixels even past the
    // window's edge; the width is at least 520.
    const int room = std::max(top->height() - below.y(), 80);
    hits_->setGeometry(below.x(), below.y(), std::max(width(), 520), std::min(wanted, room));
    hits_->raise();
    hits_->show();
}

void TUniSearchBox::hideHits() {
    if (hits_) hits_->hide();
}

void TUniSearchBox::choose(const Hit& hit) {
    // Hides first; Organisation and Phone hits both open the organisation card by the hit's id.
    hideHits();
    switch (hit.kind) {
    case Kind::Organisation:
    case Kind::Phone:
        target_.showOrganisation(hit.id);
        break;
    case Kind::Rubric:
        target_.showRubric(hit.text);
        break;
    case Kind::Street:
        target_.showStreet(hit.text);
        break;
    case Kind::House:
        target_.showHouse(hit.street, hit.house);
        break;
    case Kind::Stop:
        target_.showStop(hit.text);
        break;
    }
}

void TUniSearchBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Up or Down first reopens hits closed by Esc, when any are listed, then moves.
        if (hits_ && !hits_->isVisible() && hits_->hitCount() > 0) showHits();
        if (hitsVisible()) hits_->step(event->key() == Qt::Key_Down ? 1 : -1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter before the pause, or after Esc closed the hits: search now.
        if (timer_->isActive() || !hitsVisible()) runSearch();
        if (hitsVisible()) {
            // Enter with nothing selected takes the first hit.
            if (!hits_->selected()) hits_->step(1);
            if (const Hit* h = hits_->selected()) choose(Hit(*h));
        }
        return;
    case Qt::Key_Escape:
        if (hitsVisible())
            hideHits();
        else
            clear();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

// Leaving the box closes the drop-down; the list never takes focus, so clicking it does not count
// as leaving.
void TUniSearchBox::focusOutEvent(QFocusEvent* event) {
    hideHits();
    QLineEdit::focusOutEvent(event);
}

} // namespace kalvor::unisearchui
