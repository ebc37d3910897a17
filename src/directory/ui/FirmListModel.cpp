// SPDX-License-Identifier: MIT
#include "directory/ui/FirmListModel.h"

#include "directory/ContactRecord.h"
#include "directory/cards/BannerPng.h"
#include "directory/cards/CardDetails.h"
#include "directory/cards/CardMarkup.h"
#include "directory/cards/ClipboardText.h"
#include "directory/cards/UserRow.h"

#include <unordered_map>

namespace kalvor::directoryui {
namespace {

directory::ContactRecord contactOfRow(directory::TDataBase& db, int row) {
    int keep = db.RQuery.recNo();
    db.RQuery.moveTo(row);
    auto c = directory::contactAt(db.RQuery);
    db.RQuery.moveTo(keep);
    return c;
}

} // namespace

TFirmListModel::TFirmListModel(directory::TDataBase& db, bool transportSwitch, QObject* parent)
    : QAbstractListModel(parent), db_(db), transport_(transportSwitch) {}

void TFirmListModel::fill(const std::vector<directory::ListEntry>& list, bool startList) {
    beginResetModel();
    cards_.clear();
    cards_.reserve(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        Card c;
        c.row = list[k].row;
        c.id = list[k].contactId;
        c.number = static_cast<int>(k) + 1;
        c.startList = startList;
        c.filtered = list[k].filtered;
        cards_.push_back(std::move(c));
    }
    endResetModel();
}

void TFirmListModel::reorder(const std::vector<directory::ListEntry>& list) {
    beginResetModel();
    std::unordered_map<int, Card> byRow;
    for (auto& c : cards_)
        byRow.emplace(c.row, std::move(c));
    cards_.clear();
    for (const auto& e : list) {
        auto it = byRow.find(e.row);
        if (it == byRow.end()) continue;
        Card c = std::move(it->second);
        if (c.filtered != e.filtered) {
            c.filtered = e.filtered;
            c.head.reset();
        }
        cards_.push_back(std::move(c));
    }
    endResetModel();
}

bool TFirmListModel::isOpen(int card) const {
    return card >= 0 && card < count() && cards_[static_cast<std::size_t>(card)].open;
}

void TFirmListModel::setOpen(int card, bool open) {
    if (card < 0 || card >= count()) return;
    auto& c = cards_[static_cast<std::size_t>(card)];
    if (c.open == open) return;
    c.open = open;
    if (open) (void)body(card);
    changed(card);
    if (open) Q_EMIT cardOpened(card);
}

void TFirmListModel::setAllOpen(bool open) {
    for (int i = 0; i < count(); ++i)
        setOpen(i, open);
}

std::int64_t TFirmListModel::contactId(int card) const {
    return cards_.at(static_cast<std::size_t>(card)).id;
}

int TFirmListModel::cardOfRow(int row) const {
    for (int i = 0; i < count(); ++i)
        if (cards_[static_cast<std::size_t>(i)].row == row) return i;
    return -1;
}

int TFirmListModel::cardOfContact(std::int64_t contactId, int hint) const {
    if (hint >= 0 && hint < count() && cards_[static_cast<std::size_t>(hint)].id == contactId)
        return hint;
    for (int i = 0; i < count(); ++i)
        if (cards_[static_cast<std::size_t>(i)].id == contactId) return i;
    return -1;
}

directory::ContactRecord TFirmListModel::contact(int card) const {
    return contactOfRow(db_, cards_.at(static_cast<std::size_t>(card)).row);
}

bool TFirmListModel::built(int card) const {
    return cards_.at(static_cast<std::size_t>(card)).body.has_value();
}

QImage TFirmListModel::banner(int card) const {
    const auto& c = cards_.at(static_cast<std::size_t>(card));
    if (!c.bannerTried) {
        c.bannerTried = true;
        auto contact = contactOfRow(db_, c.row);
        if (contact.bannerSize >= 1) {
            auto png = firmlist::extractBannerPng(contact.banner);
            if (png) {
                QImage img(png->rgba.data(), static_cast<int>(png->width),
                           static_cast<int>(png->height), static_cast<int>(png->width * 4),
                           QImage::Format_RGBA8888);
                c.banner = img.copy();
            } else {
                Q_EMIT const_cast<TFirmListModel*>(this)->bannerUndecodable(card);
            }
        }
    }
    return c.banner;
}

bool TFirmListModel::isFavourite(int card) const {
    const auto& c = cards_.at(static_cast<std::size_t>(card));
    if (c.favourite) return true;
    auto user = firmlist::findUserRow(db_.UQuery, c.id);
    return user && user->favourite;
}

bool TFirmListModel::hasComment(int card) const {
    const auto& c = cards_.at(static_cast<std::size_t>(card));
    auto user = firmlist::findUserRow(db_.UQuery, c.id);
    return (user && !user->comment.empty()) || !c.lastComment.empty();
}

const std::string& TFirmListModel::head(int card) const {
    const auto& c = cards_.at(static_cast<std::size_t>(card));
    if (!c.head) {
        firmlist::CardHeadInput in;
        in.number = c.number;
        in.contact = contactOfRow(db_, c.row);
        in.banner = !banner(card).isNull();
        in.filtered = c.filtered;
        in.favourite = isFavourite(card);
        in.comment = hasComment(card);
        c.head = firmlist::headMarkup(in);
    }
    return *c.head;
}

const std::string& TFirmListModel::body(int card) {
    auto& c = cards_.at(static_cast<std::size_t>(card));
    if (!c.body) {
        firmlist::CardBodyInput in;
        in.number = c.number;
        in.contact = contactOfRow(db_, c.row);
        in.transportSwitch = transport_;
        if (auto user = firmlist::findUserRow(db_.UQuery, c.id); user && !user->comment.empty())
            c.lastComment = user->comment;
        in.comment = c.lastComment;
        auto addresses = firmlist::fetchCardAddresses(db_, c.id);
        if (addresses)
            in.addresses = std::move(*addresses);
        else
            Q_EMIT problem(QString::fromStdString(addresses.error().message));
        c.body = firmlist::bodyMarkup(in);
    }
    return *c.body;
}

QColor TFirmListModel::background(int card) const {
    const auto& c = cards_.at(static_cast<std::size_t>(card));
    if (contactOfRow(db_, c.row).marked) return QColor(241, 159, 69);
    return (c.number - 1) % 2 == 0 ? QColor(Qt::white) : QColor(226, 237, 231);
}

void TFirmListModel::changed(int card) {
    QModelIndex i = index(card);
    Q_EMIT dataChanged(i, i);
}

Status TFirmListModel::setFavourite(int card, bool favourite) {
    return setFavouriteOf(cards_.at(static_cast<std::size_t>(card)).id, favourite);
}

Status TFirmListModel::setFavouriteOf(std::int64_t contactId, bool favourite) {
    auto status = db_.setFavourite(contactId, favourite);
    // Every card of this organisation shows the new state.
    for (int i = 0; i < count(); ++i) {
        auto& c = cards_[static_cast<std::size_t>(i)];
        if (c.id != contactId) continue;
        c.favourite = favourite;
        c.head.reset();
        changed(i);
    }
    return status;
}

Status TFirmListModel::clearFavourites() {
    auto status = db_.clearFavourites();
    for (int i = 0; i < count(); ++i) {
        auto& c = cards_[static_cast<std::size_t>(i)];
        c.favourite = false;
        c.head.reset();
        changed(i);
    }
    return status;
}

std::string TFirmListModel::clipboardText(int card) {
    setOpen(card, true);
    return firmlist::clipboardText({head(card), body(card)});
}

int TFirmListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant TFirmListModel::data(const QModelIndex& index, int role) const {
    int card = index.row();
    if (!index.isValid() || card >= count()) return {};
    const auto& c = cards_[static_cast<std::size_t>(card)];
    switch (role) {
    case MarkupRole: {
        std::string markup = head(card);
        if (c.open && c.body) markup += *c.body;
        return QString::fromStdString(markup);
    }
    case Qt::BackgroundRole:
        return background(card);
    case OpenRole:
        return c.open;
    case ContactIdRole:
        return static_cast<qlonglong>(c.id);
    case NumberRole:
        return c.number;
    case FilteredRole:
        return c.filtered;
    case FavouriteRole:
        return isFavourite(card);
    default:
        return {};
    }
}

} // namespace kalvor::directoryui
