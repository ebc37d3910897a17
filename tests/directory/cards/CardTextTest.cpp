// SPDX-License-Identifier: MIT
#include "TempDir.h"
#include "directory/cards/CardDetails.h"
#include "directory/cards/CardLinks.h"
#include "directory/cards/CardMarkup.h"
#include "directory/cards/ClipboardText.h"
#include "directory/cards/PhoneFormat.h"
#include "directory/cards/UserRow.h"
#include "platform/Cp1251.h"
#include "support/directory/DirectoryFixture.h"

#include <gtest/gtest.h>

using namespace kalvor;
using namespace kalvor::firmlist;
using test::cp;

// Six digits are grouped 2-2-2 and seven digits 3-2-2. Five or eight digits, or any text with a
// dash, space, parenthesis or letter, come back unchanged, and so does the empty string.
TEST(PhoneFormat, DigitsAreGroupedOtherTextIsKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"123456", "12-34-56"},     {"2345678", "234-56-78"},
        {"12-34-56", "12-34-56"},   {"12345", "12345"},
        {"12345678", "12345678"},   {"(812) 123", "(812) 123"},
        {"12345a", "12345a"},       {"", ""},
        {"765 43 21", "765 43 21"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(formatPhone(in), out) << in;
}

// The encoded link value contains no slash, quote, angle bracket, ampersand, bar or space, yet
// rubricOfLink recovers the exact CP1251 name.
TEST(CardLinks, RubricNamesSurviveSlashesQuotesAndMarkup) {
    for (std::string name : {cp("\"Ёлка\" / Новый год"), cp("A|B <x> & 'y' %20")}) {
        auto link = splitLink(rubricLink(name));
        EXPECT_EQ(link.scheme, "rubric");
        EXPECT_EQ(link.value.find_first_of("/\"<>&| "), std::string::npos);
        EXPECT_EQ(rubricOfLink(link.value), name);
    }
    // A value produced by percentEncode alone, not by rubricLink, decodes through rubricOfLink
    // with a space added in front.
    EXPECT_EQ(rubricOfLink(percentEncode(cp("Скидки с Калвором"))), cp(" Скидки с Калвором"));
    // The address link carries both street and house, and the slash in "5/1" survives the round
    // trip.
    auto where = streetHouseOfLink(splitLink(addressLink(cp("Мира"), "5/1")).value);
    EXPECT_EQ(where.street, cp("Мира"));
    EXPECT_EQ(where.house, "5/1");
    EXPECT_EQ(percentDecode("%4"), "%4"); // a cut escape stays as written
    // Text with no scheme yields an empty scheme.
    EXPECT_EQ(splitLink("www.site.ru").scheme, "");
}

// Database text is HTML-escaped inside the head markup, a favourite adds the icon:8 reference, and
// clipboardText undoes the escaping.
TEST(CardMarkup, DatabaseTextIsEscapedAndAnEmptyNameShowsError) {
    CardHeadInput head;
    head.contact.name = "<img src=x> Tom & \"Jerry\"";
    head.favourite = true;
    auto markup = headMarkup(head);
    EXPECT_NE(markup.find("<b>&lt;img src=x&gt; Tom &amp; &quot;Jerry&quot;</b>"),
              std::string::npos);
    EXPECT_NE(markup.find("icon:8"), std::string::npos);
    EXPECT_EQ(clipboardText({markup}), "<img src=x> Tom & \"Jerry\"");

    // An empty name is replaced by the fixed text "ERROR #1" rather than left blank.
    head.contact.name.clear();
    EXPECT_NE(headMarkup(head).find("<b>ERROR #1</b>"), std::string::npos);

    // The note is escaped, and the site goes into an href with its quotes escaped.
    CardBodyInput body;
    body.contact.note = "a<b";
    body.contact.www = "javascript:\"x\"";
    body.addresses.push_back({1, "???", "1", "", {}, {{"123456", false, cp("Пусто")}}});
    auto text = bodyMarkup(body);
    EXPECT_NE(text.find("a&lt;b"), std::string::npos);
    EXPECT_NE(text.find("href=\"javascript:&quot;x&quot;\""), std::string::npos);
    EXPECT_EQ(text.find("address:"), std::string::npos); // street "???": no address line
    EXPECT_NE(text.find("<b>12-34-56</b>"), std::string::npos);
}

// Each test opens the five-organisation city map written into a fresh temporary directory, which
// also serves as the settings directory.
class CardOfDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            db.open(test::writeCityKmap(dir.path(), test::fiveOrganisations()), dir.path()));
    }
    // Builds a card body from the contact's Contacts row and its fetched addresses. EXPECT is used
    // instead of ASSERT because gtest's ASSERT macros only work in functions returning void.
    CardBodyInput body(std::int64_t id) {
        CardBodyInput in;
        EXPECT_TRUE(db.runQuery(db.RQuery,
                                "SELECT * FROM Contacts WHERE ContactID = " + std::to_string(id)));
        in.contact = directory::contactAt(db.RQuery);
        auto addresses = fetchCardAddresses(db, id);
        EXPECT_TRUE(addresses);
        in.addresses = *addresses;
        return in;
    }
    test::TempDir dir;
    directory::TDataBase db;
};

// The expected copy is the name, a blank line, then one line per body item. The transport link's
// text is left out because transportSwitch is set.
TEST_F(CardOfDirectory, ClipboardTextOfACardIsExact) {
    auto in = body(1);
    in.transportSwitch = true; // its link text is removed from the copy
    CardHeadInput head;
    head.contact = in.contact;
    std::string text = clipboardText({headMarkup(head), bodyMarkup(in)});
    EXPECT_EQ(text, "Аптека Луна\n\n"
                    "Заметка 1\n"
                    "Сфера деятельности организации: Аптеки\n"
                    "Ленина, 10 офис 3\n"
                    "12-34-56\n"
                    "234-56-78 - Приёмная\n"
                    "123456\n"
                    "info@luna.ru\n"
                    "www.luna-apteka.ru");
    // Markup made only of a non-breaking space and the article link text yields an empty copy.
    EXPECT_EQ(clipboardText({"<p>&nbsp;</p>", "<p>Посмотреть статью</p>"}), "");
}

// Organisation 3 has two addresses: the first with one phone, the second ("7А") with the rubric
// "Аптеки" and no phones.
TEST_F(CardOfDirectory, AddressesCarryTheirRubricsAndPhonesInOrder) {
    auto three = body(3).addresses;
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0].street, cp("Ленина"));
    EXPECT_EQ(three[1].house, cp("7А"));
    EXPECT_EQ(three[1].rubrics, std::vector<std::string>{cp("Аптеки")});
    EXPECT_EQ(three[0].phones.size(), 1u);
    EXPECT_TRUE(three[1].phones.empty());
    auto markup = bodyMarkup(body(3));
    EXPECT_NE(markup.find("Сфера деятельности организации: "), std::string::npos);
    // Rubrics are shown above the first address only.
    EXPECT_EQ(markup.find("Сфера", markup.find("Ленина")), std::string::npos);
}

// findUserRow looks through the UQuery rows for the given ContactID. Organisation 1 has no row,
// setFavourite creates the row for 4, and the direct insert creates the row for 2.
TEST_F(CardOfDirectory, TheUserRowIsFoundByItsOwnOrganisation) {
    ASSERT_TRUE(db.setFavourite(4, true));
    ASSERT_TRUE(db.DBConnection.execute(
        "INSERT INTO UContacts (ContactID, UserFav, UserComment) VALUES (2, 0, 'memo')"));
    ASSERT_TRUE(db.runQuery(db.UQuery, "SELECT UContacts.* FROM UContacts;"));
    EXPECT_FALSE(findUserRow(db.UQuery, 1));
    ASSERT_TRUE(findUserRow(db.UQuery, 4));
    EXPECT_TRUE(findUserRow(db.UQuery, 4)->favourite);
    EXPECT_FALSE(findUserRow(db.UQuery, 2)->favourite);
    EXPECT_EQ(findUserRow(db.UQuery, 2)->comment, "memo");
}
