// SPDX-License-Identifier: MIT
#include "unisearch/ui/HitList.h"

#include "platform/Cp1251Qt.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace kalvor::unisearchui {

using namespace kalvor::unisearch;

namespace {
// Fills the search drop-down from a SearchResult and maps its rows back to the hits. setResult
// copies the result into result_, then writes one bold caption row per group followed by that
// group's hit rows. Each row stores its group's index under kGroupRole (-1 on captions) and its
// hit's index under kHitRole. With these, step() can skip captions and selected() can find the Hit
// inside result_ without a second table. A click makes the row current and emits hitClicked with
// the hit it points to, so the rows and the stored copy must change together.
constexpr int kGroupRole = Qt::UserRole + 1; // -1 on captions
constexpr int kHitRole = Qt::UserRole + 2;
} // namespace

// The caption of each kind's group; a value outside the listed enumerators gives an empty string,
// as do the two functions below.
QString groupCaption(Kind kind) {
    switch (kind) {
    case Kind::Organisation:
        return QStringLiteral("Организации");
    case Kind::Rubric:
        return QStringLiteral("Рубрики");
    case Kind::Street:
        return QStringLiteral("Улицы");
    case Kind::House:
        return QStringLiteral("Дома");
    case Kind::Stop:
        return QStringLiteral("Остановки");
    case Kind::Phone:
        return QStringLiteral("Телефоны");
    }
    return {};
}

QString fieldCaption(Field field) {
    switch (field) {
    case Field::Name:
        return QStringLiteral("название");
    case Field::Rubric:
        return QStringLiteral("рубрика");
    case Field::KeyWord:
        return QStringLiteral("ключевое слово");
    case Field::Address:
        return QStringLiteral("адрес");
    case Field::Phone:
        return QStringLiteral("телефон");
    case Field::Owner:
        return QStringLiteral("абонент");
    case Field::EMail:
        return QStringLiteral("e-mail");
    case Field::Site:
        return QStringLiteral("сайт");
    }
    return {};
}

QString matchCaption(Match match) {
    switch (match) {
    case Match::Exact:
        return QStringLiteral("точно");
    case Match::Prefix:
        return QStringLiteral("начало слова");
    case Match::Layout:
        return QStringLiteral("другая раскладка");
    case Match::Typo:
        return QStringLiteral("исправлена опечатка");
    }
    return {};
}

THitList::THitList(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("UniSearchHits"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    // Neither the frame nor the list takes focus, so keys keep going to the search box, which
    // drives step() and selected() itself.
    list_ = new QListWidget(this);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    // The label under the list shows either the other-layout reading or the nothing-found line;
    // setResult decides when it is visible.
    layout_ = new QLabel(this);
    layout_->setObjectName(QStringLiteral("lbUniSearchLayout"));
    layout_->setContentsMargins(4, 2, 4, 2);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(1, 1, 1, 1);
    box->setSpacing(0);
    box->addWidget(list_);
    box->addWidget(layout_);
    // The click first makes the row current so selected() reads it; a caption row gives nullptr
    // there, so clicking one emits nothing.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        list_->setCurrentItem(item);
        if (const Hit* h = selected()) Q_EMIT hitClicked(*h);
    });
}

void THitList::setResult(const SearchResult& result) {
    // The copy comes before the rows because rows hold only indices into result_.
    result_ = result;
    list_->clear();
    for (std::size_t g = 0; g < result_.groups.size(); ++g) {
        const auto& group = result_.groups[g];
        // For example "Улицы — 12": the group's total counts every match, not only the hits listed
        // under it.
        auto* caption = new QListWidgetItem(
            QStringLiteral("%1 — %2").arg(groupCaption(group.kind)).arg(group.total), list_);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        // Enabled but not selectable and marked -1, so step() and selected() both pass over it.
        caption->setFlags(Qt::ItemIsEnabled);
        caption->setData(kGroupRole, -1);
        for (std::size_t i = 0; i < group.hits.size(); ++i) {
            const Hit& h = group.hits[i];
            QString text = QStringLiteral("    ") + cp1251::toQString(h.text);
            if (!h.detail.empty()) text += QStringLiteral(" — ") + cp1251::toQString(h.detail);
            // Each hit ends with the field it was found in and how it matched, e.g. "(адрес,
            // начало слова)".
            text += QStringLiteral("   (%1, %2)").arg(fieldCaption(h.field), matchCaption(h.match));
            auto* item = new QListWidgetItem(text, list_);
            item->setData(kGroupRole, static_cast<int>(g));
            item->setData(kHitRole, static_cast<int>(i));
        }
    }
    // No row is current after a new result, so the first Down (or Enter) starts from the top.
    list_->setCurrentRow(-1);
    // An empty result hides the list and leaves only the label, which then reads "Ничего не
    // найдено".
    list_->setVisible(!result_.empty());
    layout_->setVisible(result_.empty() || !result_.layoutReading.empty());
    layout_->setText(result_.empty() ? QStringLiteral("Ничего не найдено")
                                     : QStringLiteral("Запрос прочитан в другой раскладке: «%1»")
                                           .arg(cp1251::toQString(result_.layoutReading)));
}

// Counts listed hits only, not the groups' totals; the box uses it to decide whether Down may
// reopen the drop-down.
int THitList::hitCount() const {
    int n = 0;
    for (const auto& g : result_.groups)
        n += static_cast<int>(g.hits.size());
    return n;
}

void THitList::step(int direction) {
    const int rows = list_->count();
    // Walks from the current row in the given direction to the first row whose group mark is not
    // negative; at either end with no hit left, the selection stays as it was. From no selection
    // (-1), +1 passes the first caption at row 0 and lands on row 1, while -1 stops at once.
    for (int row = list_->currentRow() + direction; row >= 0 && row < rows; row += direction)
        if (list_->item(row)->data(kGroupRole).toInt() >= 0) {
            list_->setCurrentRow(row);
            return;
        }
}

const Hit* THitList::selected() const {
    const auto* item = list_->currentItem();
    if (!item) return nullptr;
    const int g = item->data(kGroupRole).toInt();
    const int i = item->data(kHitRole).toInt();
    // Captions yield -1 here, and the bounds checks also turn away indices that do not fit
    // result_.
    if (g < 0 || g >= static_cast<int>(result_.groups.size())) return nullptr;
    const auto& hits = result_.groups[static_cast<std::size_t>(g)].hits;
    return i >= 0 && i < static_cast<int>(hits.size()) ? &hits[static_cast<std::size_t>(i)]
                                                       : nullptr;
}

} // namespace kalvor::unisearchui
