// SPDX-License-Identifier: MIT
// The card list on a long list: only cards on screen get a laid-out body, heads are measured
// without documents, and a head's height follows its name, icons and banner.
#include "TempDir.h"
#include "directory/DataBase.h"
#include "directory/cards/CardMarkup.h"
#include "directory/ui/CardDelegate.h"
#include "directory/ui/CardHead.h"
#include "directory/ui/FirmList.h"
#include "support/directory/DirectoryFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace kalvor;
using namespace kalvor::directoryui;
using test::cp;

namespace {

std::string pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// 100,000 organisations (every tenth with a banner, some with long names), written once.
class LongList : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        directory::DirectoryData data = test::fiveOrganisations();
        const std::string banner = pngBytes(120, 30);
        for (int i = 0; i < 100'000; ++i) {
            std::string name = "Организация " + std::to_string(i);
            if (i % 7 == 0) name += " с очень длинным названием для переноса строк карточки";
            directory::DirectoryData::Organisation org;
            org.id = 100 + i;
            org.name = cp(name);
            if (i % 10 == 0) {
                org.banner = banner;
                org.bannerSize = static_cast<std::int64_t>(banner.size());
            }
            data.addresses.push_back({org.id * 10 + 1, org.id, 2, "12", ""});
            data.organisations.push_back(std::move(org));
        }
        test::writeCityKmap(dir_->path(), data);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(db.open(*dir_ / "City.kmap", dir_->path()));
        ASSERT_TRUE(db.runQuery(db.RQuery, "SELECT * FROM Contacts ORDER BY ContactID"));
        std::vector<directory::ListEntry> entries;
        for (int row = 0; row < db.RQuery.recordCount(); ++row)
            entries.push_back({row, db.RQuery.rows()[static_cast<std::size_t>(row)][0].asInt()});
        model.fill(entries, false);
        list.resize(400, 600);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        settle();
    }
    // Lets the list lay out and paint whatever is pending.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            list.viewport()->repaint();
        }
    }
    int shownCards() {
        QRect view = list.viewport()->rect();
        int n = 0;
        for (int c = 0; c < model.count(); ++c) {
            QRect r = list.visualRect(model.index(c));
            if (r.top() > view.bottom()) break;
            if (r.intersects(view)) ++n;
        }
        return n;
    }

    static test::TempDir* dir_;
    directory::TDataBase db;
    TFirmListModel model{db, false};
    TFirmList list{model};
    TCardDelegate& cards = list.delegate();
};
test::TempDir* LongList::dir_ = nullptr;

TEST_F(LongList, OnlyCardsOnScreenAreLaidOutWhenOpenedOrResized) {
    ASSERT_EQ(model.count(), 100'005);
    EXPECT_EQ(cards.bodyLayouts(), 0); // closed cards need no document

    // Opening one card lays out that card.
    model.setOpen(2, true);
    settle();
    EXPECT_EQ(cards.bodyLayouts(), 1);

    // Open all lays out what is on screen, not 100,000 cards.
    model.setAllOpen(true);
    settle();
    int shown = shownCards();
    EXPECT_GT(shown, 0);
    EXPECT_LE(cards.bodyLayouts(), 1 + 2 * shown);
    EXPECT_LT(cards.bodyLayouts(), 60);

    // A new width lays out again only the open cards on screen.
    int before = cards.bodyLayouts();
    list.resize(300, 600);
    settle();
    EXPECT_LE(cards.bodyLayouts() - before, 2 * shownCards());
    EXPECT_LT(cards.bodyLayouts() - before, 60);

    // Closing all needs no document at all; the rows are as tall as their heads.
    before = cards.bodyLayouts();
    model.setAllOpen(false);
    settle();
    EXPECT_EQ(cards.bodyLayouts(), before);
}

// Rows read without their blobs, as the search worker reads them: a card reads its banner by
// its organisation when it shows, and shows what the full row gives.
TEST_F(LongList, RowsWithoutBlobsShowTheSameBanners) {
    const int withBanner = 5, without = 6; // organisations 100 and 101
    const QSize fullSize = model.face(withBanner).banner;
    const QImage fullPicture = model.banner(withBanner);
    ASSERT_EQ(fullSize, QSize(120, 30));

    directory::TDataQuery lean;
    lean.leaveOutBlobs(true);
    ASSERT_TRUE(db.runQuery(lean, "SELECT * FROM Contacts ORDER BY ContactID"));
    const auto& value = lean.rows()[withBanner][directory::contact_column::kBanner];
    EXPECT_TRUE(value.leftOut);
    EXPECT_TRUE(value.bytes.empty());
    EXPECT_FALSE(lean.rows()[without][directory::contact_column::kBanner].leftOut);
    db.RQuery.takeRows(std::move(lean));
    std::vector<directory::ListEntry> entries;
    for (int row = 0; row < db.RQuery.recordCount(); ++row)
        entries.push_back({row, db.RQuery.rows()[static_cast<std::size_t>(row)][0].asInt()});
    model.fill(entries, false);

    EXPECT_EQ(model.face(withBanner).banner, fullSize);
    EXPECT_EQ(model.banner(withBanner), fullPicture);
    EXPECT_TRUE(model.face(without).banner.isEmpty());
    EXPECT_TRUE(model.banner(without).isNull());
}

TEST_F(LongList, TheRowsMatchWhatIsPaintedAndTheLastCardCanBeReached) {
    model.setOpen(0, true);
    settle();
    // An open card's row is as tall as its head and body, so no card overlaps the next.
    QRect first = list.visualRect(model.index(0)), second = list.visualRect(model.index(1));
    EXPECT_EQ(second.top(), first.bottom() + 1);
    EXPECT_GT(first.height(), second.height());
    list.scrollToBottom();
    settle();
    EXPECT_TRUE(
        list.viewport()->rect().intersects(list.visualRect(model.index(model.count() - 1))));
}

TEST_F(LongList, ANewListOpensAtItsFirstCard) {
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    settle();
    ASSERT_GT(list.verticalScrollBar()->value(), 0);
    std::vector<directory::ListEntry> entries;
    for (int row = 0; row < 5000; ++row)
        entries.push_back({row, db.RQuery.rows()[static_cast<std::size_t>(row)][0].asInt()});
    model.fill(entries, false); // as every search, back, forward and "Очистить" do
    settle();
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    EXPECT_EQ(list.visualRect(model.index(0)).top(), 0);
}

TEST(CardHead, TheHeightFollowsNameIconsAndBanner) {
    TCardHead head(QApplication::font());
    TFirmListModel::CardFace plain;
    std::string name = cp("Аптека Луна");
    plain.name = name;
    const int one = head.height(plain, 400);

    TFirmListModel::CardFace longName = plain;
    std::string words;
    for (int i = 0; i < 30; ++i)
        words += cp("слово ");
    longName.name = words;
    EXPECT_GT(head.height(longName, 400), 2 * one - 16); // several lines
    EXPECT_GT(head.height(longName, 200), head.height(longName, 400));

    TFirmListModel::CardFace oneWord = plain; // a word wider than the card is cut, not lost
    std::string wide(300, 'W');
    oneWord.name = wide;
    EXPECT_GT(head.height(oneWord, 200), one);

    TFirmListModel::CardFace withBanner = plain;
    withBanner.banner = QSize(100, 40);
    EXPECT_EQ(head.height(withBanner, 400) - one, 40 + 2);
    withBanner.banner = QSize(1000, 400); // scaled down to the width left
    EXPECT_EQ(TCardHead::bannerSize(withBanner.banner, 400), QSize(382, 153));

    TFirmListModel::CardFace article = plain;
    article.icons = {firmlist::kIconFavourite, firmlist::kIconArticle};
    article.articleHref = "article:books.htm";
    EXPECT_GE(head.height(article, 400), one);
    EXPECT_EQ(head.linkAt(article, 400, QPointF(4 + 3 + 16 + 8, 4 + 2 + 8)),
              QStringLiteral("article:books.htm"));
    EXPECT_TRUE(head.linkAt(article, 400, QPointF(4 + 3 + 8, 4 + 2 + 8)).isEmpty());
}

} // namespace
