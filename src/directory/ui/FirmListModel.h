// SPDX-License-Identifier: MIT
#pragma once
// The firm list: one card per organisation of the current list (TDataBase::RQuery), in the
// order the organisation search gives. A card's head is built when it is first asked for,
// its body when the card is opened (three card statements). Favourites are written through
// the data module at once.
#include "directory/ContactRecord.h"
#include "directory/DataBase.h"
#include "directory/OrgSearch.h"

#include "directory/cards/UserRow.h"

#include <QAbstractListModel>
#include <QCache>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QVarLengthArray>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kalvor::directoryui {

class TFirmListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        MarkupRole = Qt::UserRole + 1, // head, plus body when open (QString, HTML)
        OpenRole,
        ContactIdRole,
        NumberRole, // 1-based number of the card when the list was filled
        FilteredRole,
        FavouriteRole,
    };

    TFirmListModel(directory::TDataBase& db, bool transportSwitch, QObject* parent = nullptr);

    // What a closed card shows, read straight from the list's row without building markup:
    // cheap enough to ask for every card of a long list.
    struct CardFace {
        std::string_view name;         // CP1251; valid until the list changes
        QVarLengthArray<int, 5> icons; // CardIcon indices, in the order the head shows them
        std::string articleHref;       // the link of the article icon (empty: none)
        QSize banner;                  // the banner's size in pixels; empty when none
    };
    CardFace face(int card) const;

    // Rebuilds the cards for the list (RQuery must hold its rows).
    void fill(const std::vector<directory::ListEntry>& list, bool startList);
    // The list after a refinement: same cards, new order, filtered marks.
    void reorder(const std::vector<directory::ListEntry>& list);

    int count() const { return static_cast<int>(cards_.size()); }
    bool isOpen(int card) const;
    void setOpen(int card, bool open);
    void toggle(int card) { setOpen(card, !isOpen(card)); }
    // Opens or closes every card at once (one change of all rows); bodies are built later,
    // when a card is shown.
    void setAllOpen(bool open);
    std::int64_t contactId(int card) const;
    int cardOfRow(int rqueryRow) const; // -1 when absent
    // A card of the organisation: `hint` while that card still shows it, else its first card;
    // -1 when the list has none (the list may have been rebuilt since `hint` was taken).
    int cardOfContact(std::int64_t contactId, int hint = -1) const;

    // Head and body markup (UTF-8 HTML); the body is built on first use.
    const std::string& head(int card) const;
    const std::string& body(int card);
    bool built(int card) const;
    // The card's banner picture, null when it has none. Decoded once and kept while a bounded
    // cache holds it (a long list drops the pictures of cards not shown for a while).
    QImage banner(int card) const;
    QColor background(int card) const;
    bool isFavourite(int card) const;
    bool hasComment(int card) const;

    // Sets or clears the favourite of a card's organisation. The card shows the new state
    // whatever happens; a failed write is returned (the caller reports it).
    Status setFavourite(int card, bool favourite);
    // The same by organisation, also when the list shows none of its cards.
    Status setFavouriteOf(std::int64_t contactId, bool favourite);
    // Clears every favourite of the user table and of the cards.
    Status clearFavourites();

    // The text "Копировать в буфер" puts on the clipboard (UTF-8; empty when there is none).
    // Builds the body first when the card was never opened.
    std::string clipboardText(int card);

    QVariant data(const QModelIndex& index, int role) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

    // The organisation row of a card.
    directory::ContactRecord contact(int card) const;

Q_SIGNALS:
    // A card was opened (its body is built).
    void cardOpened(int card);
    // A card could not show its body; the text is for the user.
    void problem(const QString& message);
    // A card's banner could not be decoded (emitted once per card, while the card paints).
    void bannerUndecodable(int card);

private:
    struct Card {
        int row = 0;
        std::int64_t id = 0;
        int number = 1;
        bool startList = false;
        bool filtered = false;
        bool favourite = false;
        bool open = false;
        std::string lastComment;
        mutable std::optional<std::string> head;
        std::optional<std::string> body;
        // Unknown until the picture is decoded or its header read; Bad is reported once.
        enum class Banner : std::uint8_t { Unknown, None, Good, Bad };
        mutable Banner banner = Banner::Unknown;
        mutable std::optional<QSize> bannerSize; // known once the picture's header was read
    };
    // The banner bytes of a card: from its row, or read by its organisation when the list
    // left them out (kept a while in a small cache).
    std::string bannerBytes(const Card& c) const;
    void changed(int card);
    // The user row of an organisation (favourite, comment), from an index of UQuery built on
    // first use and dropped whenever the user table or the list changes.
    const firmlist::UserRow* userRow(std::int64_t contactId) const;
    void userTableChanged() { users_.reset(); }
    const directory::SqlRow& rowOf(const Card& c) const;

    directory::TDataBase& db_;
    bool transport_;
    std::vector<Card> cards_;
    mutable std::optional<std::unordered_map<std::int64_t, firmlist::UserRow>> users_;
    mutable QCache<int, QImage> banners_{64 * 1024};                  // cost in KiB of pixels
    mutable QCache<std::int64_t, std::string> bannerBytes_{4 * 1024}; // by organisation; KiB
};

} // namespace kalvor::directoryui
