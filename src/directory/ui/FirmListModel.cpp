// SPDX-License-Identifier: MIT
#include "directory/ui/FirmListModel.h"

#include "banners/BannerPng.h"
#include "directory/ContactRecord.h"
#include "directory/SearchStatements.h"
#include "directory/cards/CardDetails.h"
#include "directory/cards/CardMarkup.h"
#include "directory/cards/ClipboardText.h"
#include "directory/cards/UserRow.h"

#include <unordered_map>

namespace kalvor::directoryui {
namespace {

// Reads the contact at an RQuery row by moving the shared cursor there and then back to where it
// was. Callers that rely on RQuery's current record find it unchanged afterwards, which is why
// const methods can use it.
directory::ContactRecord contactOfRow(directory::TDataBase& db, int row) {
    int keep = db.RQuery.recNo();
    db.RQuery.moveTo(row);
    auto c = directory::contactAt(db.RQuery);
    db.RQuery.moveTo(keep);
    return c;
}

} // namespace

// transportSwitch is stored once and copied into the input of every body the model builds.
TFirmListModel::TFirmListModel(directory::TDataBase& db, bool transportSwitch, QObject* parent)
    : QAbstractListModel(parent), db_(db), transport_(transportSwitch) {}

// Discards every card and all caches, then makes one card per list entry, in list order. The
// number is the 1-based position at fill time: entry 0 gets 1 and entry 4 gets 5. A card keeps
// that number through later reorders. Heads and bodies start empty and are built on first request.
void TFirmListModel::fill(const std::vector<directory::ListEntry>& list, bool startList) {
    beginResetModel();
    cards_.clear();
    banners_.clear();
    bannerBytes_.clear();
    // The user index is rebuilt from UQuery on the next lookup, because the list has changed.
    userTableChanged();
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

// Keeps each card's open state, built markup and comment, keyed by its RQuery row, and lays the
// cards out in the new order. Entries whose row had no card are skipped. Cards whose rows the new
// list leaves out are dropped. Numbers are not renumbered.
void TFirmListModel::reorder(const std::vector<directory::ListEntry>& list) {
    beginResetModel();
    banners_.clear(); // cached by card position
    userTableChanged();
    std::unordered_map<int, Card> byRow;
    for (auto& c : cards_)
        byRow.emplace(c.row, std::move(c));
    cards_.clear();
    for (const auto& e : list) {
        auto it = byRow.find(e.row);
        if (it == byRow.end()) continue;
        Card c = std::move(it->second);
        // Only the head carries the filtered mark, so only the head is rebuilt when the mark
        // changes; the built body is kept.
        if (c.filtered != e.filtered) {
            c.filtered = e.filtered;
            c.head.reset();
        }
        cards_.push_back(std::move(c));
    }
    endResetModel();
}

// Out-of-range cards count as closed.
bool TFirmListModel::isOpen(int card) const {
    return card >= 0 && card < count() && cards_[static_cast<std::size_t>(card)].open;
}

// Out-of-range cards and calls that change nothing emit no signal. Opening builds the body before
// dataChanged, because data() appends the body only once it exists. cardOpened follows, when the
// body is ready.
void TFirmListModel::setOpen(int card, bool open) {
    if (card < 0 || card >= count()) return;
    auto& c = cards_[static_cast<std::size_t>(card)];
    if (c.open == open) return;
    c.open = open;
    if (open) (void)body(card);
    changed(card);
    if (open) Q_EMIT cardOpened(card);
}

// Builds no bodies. An opened card whose body was never built shows only its head in MarkupRole
// until body() is called for it.
void TFirmListModel::setAllOpen(bool open) {
    if (cards_.empty()) return;
    for (auto& c : cards_)
        c.open = open;
    Q_EMIT dataChanged(index(0), index(count() - 1));
}

// at() throws std::out_of_range for a card outside the list.
std::int64_t TFirmListModel::contactId(int card) const {
    return cards_.at(static_cast<std::size_t>(card)).id;
}

// Linear scan; returns the first card on that row.
int TFirmListModel::cardOfRow(int row) const {
    for (int i = 0; i < count(); ++i)
        if (cards_[static_cast<std::size_t>(i)].row == row) return i;
    return -1;
}

// The hint is checked first so that a still-valid position costs nothing. If hint 3 now shows
// another organisation, the scan returns the first card with contactId instead.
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

// Works as a small state machine per card. None and Bad return a null image at once. A kept image
// is returned next. A banner-size column below 1 marks None without reading any bytes. A decode
// failure marks Bad and signals once, since Bad short-circuits every later call until fill makes
// new cards.
QImage TFirmListModel::banner(int card) const {
    const auto& c = cards_.at(static_cast<std::size_t>(card));
    using B = Card::Banner;
    if (c.banner == B::None || c.banner == B::Bad) return {};
    if (const QImage* kept = banners_.object(card)) return *kept;
    const directory::SqlRow& row = rowOf(c);
    if (row[directory::contact_column::kBannerSize].asInt() < 1) {
        c.banner = B::None;
        return {};
    }
    auto png = banners::extractBannerPng(bannerBytes(c));
    if (!png) {
        c.banner = B::Bad;
        // Signals are non-const member functions, so the const method has to cast to emit.
        Q_EMIT const_cast<TFirmListModel*>(this)->bannerUndecodable(card);
        return {};
    }
    // The QImage only wraps png's RGBA buffer, which goes away with png. copy() gives the image
    // its own pixels. The row stride is width*4 because each pixel takes 4 bytes.
    c.banner = B::Good;
    QImage img =
        QImage(png->rgba.data(), static_cast<int>(png->width), static_cast<int>(png->height),
               static_cast<int>(png->width * 4), QImage::Format_RGBA8888)
            .copy();
    // The cost is in KiB and at least 1. A 100×50 picture is 20,000 bytes, so it costs 19 of the
    // cache's 65,536. QCache takes ownership of the new QImage.
    banners_.insert(card, new QImage(img), std::max<qsizetype>(1, img.sizeInBytes() / 1024));
    return img;
}

// Returns the row's own bytes unless the list left them out. After that it tries the cache keyed
// by organisation, and only then runs a query of its own. A failed read is not cached.
std::string TFirmListModel::bannerBytes(const Card& c) const {
    const directory::SqlValue& value = rowOf(c)[directory::contact_column::kBanner];
    if (!value.leftOut) return value.bytes;
    if (const std::string* kept = bannerBytes_.object(c.id)) return *kept;
    directory::TDataQuery read;
    // A failed read shows the card without its picture and is tried again next time.
    if (!db_.runQuery(read, directory::sql::contactBanner(c.id)) || read.eof()) return {};
    std::string bytes = read.field(0).bytes;
    // The cost is in KiB, at least 1, against a limit of 4,096 KiB.
    bannerBytes_.insert(c.id, new std::string(bytes),
                        std::max<qsizetype>(1, static_cast<qsizetype>(bytes.size() / 1024)));
    return bytes;
}

// A card's row indexes RQuery's rows directly; at() throws if the list no longer holds that row.
const directory::SqlRow& TFirmListModel::rowOf(const Card& c) const {
    return db_.RQuery.rows().at(static_cast<std::size_t>(c.row));
}

// Reads only the picture header, not the pixels, to learn the banner size, and keeps that size in
// bannerSize so each card pays for it once. Icons are appended in this order: filtered, favourite,
// comment, article, note.
TFirmListModel::CardFace TFirmListModel::face(int card) const {
    namespace col = directory::contact_column;
    const auto& c = cards_.at(static_cast<std::size_t>(card));
    const directory::SqlRow& row = rowOf(c);
    CardFace f;
    if (c.banner != Card::Banner::None && c.banner != Card::Banner::Bad && !c.bannerSize) {
        // This is the same size-column test as in banner(), so a card without a picture never
        // reads bytes.
        if (row[col::kBannerSize].asInt() < 1) {
            c.banner = Card::Banner::None;
        } else if (auto size = banners::bannerPngSize(bannerBytes(c))) {
            c.bannerSize = QSize(static_cast<int>(size->width), static_cast<int>(size->height));
        } else {
            (void)banner(card); // reports the undecodable picture
        }
    }
    // bannerSize may have been read before a later full decode found the picture Bad; the Bad
    // check leaves such a card without banner space.
    if (c.bannerSize && c.banner != Card::Banner::Bad) f.banner = *c.bannerSize;
    // name is a view into the RQuery row's bytes, so it lives only as long as the list's rows do.
    f.name = row[col::kName].bytes;
    const auto* user = userRow(c.id);
    if (c.filtered) f.icons.append(firmlist::kIconFiltered);
    // Either the card's own flag, set through setFavouriteOf, or the user table is enough.
    if (c.favourite || (user && user->favourite)) f.icons.append(firmlist::kIconFavourite);
    // lastComment is filled when the body is built, so the icon still shows once a comment has
    // been seen there.
    if ((user && !user->comment.empty()) || !c.lastComment.empty())
        f.icons.append(firmlist::kIconComment);
    const std::string& article = row[col::kArticleLink].bytes;
    // The icon needs both the flag and a link with a non-blank character. A link of "  " gets no
    // icon; "x" gets href "article:x".
    if (row[col::kHasArticle].asBool() &&
        article.find_first_not_of(" \t\r\n") != std::string::npos) {
        f.icons.append(firmlist::kIconArticle);
        f.articleHref = "article:" + article;
    }
    if (!row[col::kNote].bytes.empty()) f.icons.append(firmlist::kIconNote);
    return f;
}

// Builds the index from UQuery on first use. Without a ContactID column the index stays empty and
// every lookup returns nullptr. A missing UserFav or UserComment column leaves that field at its
// default. The returned pointer is valid until userTableChanged() resets the index.
const firmlist::UserRow* TFirmListModel::userRow(std::int64_t contactId) const {
    if (!users_) {
        users_.emplace();
        const auto& q = db_.UQuery;
        int id = q.fieldIndex("ContactID"), fav = q.fieldIndex("UserFav"),
            comment = q.fieldIndex("UserComment");
        if (id >= 0) {
            // The first row of an organisation counts, as a scan from the top finds it.
            for (const auto& row : q.rows()) {
                firmlist::UserRow r;
                // Only a value of exactly 1 counts as favourite.
                if (fav >= 0) r.favourite = row[static_cast<std::size_t>(fav)].asInt() == 1;
                if (comment >= 0) r.comment = row[static_cast<std::size_t>(comment)].asText();
                // emplace keeps an id's first row and ignores later rows with the same id.
                users_->emplace(row[static_cast<std::size_t>(id)].asInt(), std::move(r));
            }
        }
    }
    auto it = users_->find(contactId);
    return it == users_->end() ? nullptr : &it->second;
}

bool TFirmListModel::isFavourite(int card) const {
    const auto& c = cards_.at(static_cast<std::size_t>(card));
    if (c.favourite) return true;
    const auto* user = userRow(c.id);
    return user && user->favourite;
}

bool TFirmListModel::hasComment(int card) const {
    const auto& c = cards_.at(static_cast<std::size_t>(card));
    const auto* user = userRow(c.id);
    return (user && !user->comment.empty()) || !c.lastComment.empty();
}

// Built once into the mutable head and returned by reference. It is rebuilt after reorder changes
// the filtered mark, or after a favourite change. Building it calls banner(), so a head request
// may decode the picture and emit bannerUndecodable.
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

// Built once and kept for the card's lifetime. The user's comment replaces lastComment only when
// it is non-empty. If fetching addresses fails, the body is still built without addresses and
// problem is emitted; that body is cached, so the fetch is not retried.
const std::string& TFirmListModel::body(int card) {
    auto& c = cards_.at(static_cast<std::size_t>(card));
    if (!c.body) {
        firmlist::CardBodyInput in;
        in.number = c.number;
        in.contact = contactOfRow(db_, c.row);
        in.transportSwitch = transport_;
        if (const auto* user = userRow(c.id); user && !user->comment.empty())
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
    // Marked contacts are orange. Other cards stripe by number: 1, 3 and 5 are white, while 2 and
    // 4 are green-grey. After a reorder the stripes follow the numbers from fill, not the new
    // positions.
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

// The database write comes first. Whatever its status, every card of the organisation gets the new
// flag, a head rebuild and a repaint. With no matching card only the write happens, and its status
// is returned.
Status TFirmListModel::setFavouriteOf(std::int64_t contactId, bool favourite) {
    auto status = db_.setFavourite(contactId, favourite);
    userTableChanged();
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

// Uses one dataChanged over all rows rather than one per card. It is skipped on an empty list,
// where index(count() - 1) would be index(-1).
Status TFirmListModel::clearFavourites() {
    auto status = db_.clearFavourites();
    userTableChanged();
    for (auto& c : cards_) {
        c.favourite = false;
        c.head.reset();
    }
    if (!cards_.empty()) Q_EMIT dataChanged(index(0), index(count() - 1));
    return status;
}

// Opening the card builds its body and also shows the card open in the view.
std::string TFirmListModel::clipboardText(int card) {
    setOpen(card, true);
    return firmlist::clipboardText({head(card), body(card)});
}

// A flat list: a valid parent has no children.
int TFirmListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

// data() is const, yet MarkupRole may build the head through its mutable cache. The body is
// appended only when it is already built.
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
