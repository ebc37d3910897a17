// SPDX-License-Identifier: MIT
#include "directory/DirectoryWriter.h"

#include "directory/SqliteConnection.h"

namespace kalvor::directory {

// Builds a directory database file from DirectoryData. writeDirectory creates a temporary file
// beside the target, then runs this schema and writeRows inside one transaction, and renames the
// temporary file over the target only after the commit succeeds. writeRows fills the tables with
// one Inserter per table; each Inserter prepares its INSERT once and binds each record's values by
// position. The inserts name no columns, so each Inserter's placeholders and the order of values
// passed to row must follow the column order of its CREATE TABLE here, for example the thirteen
// columns of Contacts.
const char* const kDirectorySchema = R"sql(
CREATE TABLE Contacts (
    ContactID INTEGER PRIMARY KEY,
    ContactName TEXT NOT NULL DEFAULT '',
    ContactPriority INTEGER NOT NULL DEFAULT 0,
    ContactWWW TEXT NOT NULL DEFAULT '',
    ContactEMail TEXT NOT NULL DEFAULT '',
    ContactUpdated TEXT NOT NULL DEFAULT '',
    ContactBanner BLOB,
    ContactICQ TEXT NOT NULL DEFAULT '',
    BannerSize INTEGER NOT NULL DEFAULT 0,
    ContactMarked INTEGER NOT NULL DEFAULT 0,
    ArticleLink TEXT NOT NULL DEFAULT '',
    HasArticle INTEGER NOT NULL DEFAULT 0,
    ContactNote TEXT NOT NULL DEFAULT '');
CREATE TABLE Streets (StreetID INTEGER PRIMARY KEY, StreetName TEXT NOT NULL);
CREATE TABLE Addresses (
    AddressID INTEGER PRIMARY KEY,
    ContactID INTEGER NOT NULL,
    Street1 INTEGER NOT NULL,
    House1 TEXT NOT NULL DEFAULT '',
    Office TEXT NOT NULL DEFAULT '');
CREATE TABLE RubricTree (
    RubricID INTEGER PRIMARY KEY,
    RubricName TEXT NOT NULL UNIQUE,
    RubricKeywords TEXT NOT NULL DEFAULT '',
    RubricGroup TEXT NOT NULL DEFAULT '');
CREATE TABLE Rubrics (Rubric INTEGER NOT NULL, ContactID INTEGER NOT NULL, AddressID INTEGER NOT NULL);
CREATE TABLE Owners (OwnID INTEGER PRIMARY KEY, Owner TEXT NOT NULL);
CREATE TABLE Phones (
    PhonesID INTEGER PRIMARY KEY,
    ContactID INTEGER NOT NULL,
    AddressID INTEGER NOT NULL,
    Phone TEXT NOT NULL,
    Fax INTEGER NOT NULL DEFAULT 0,
    Owner INTEGER NOT NULL);
CREATE TABLE StartList (StartID INTEGER PRIMARY KEY, ContactID INTEGER NOT NULL);
CREATE TABLE Banners (
    BannerType INTEGER NOT NULL,
    BannerPos INTEGER NOT NULL,
    BannerContent BLOB,
    ContactID INTEGER NOT NULL);
CREATE INDEX AddressesContact ON Addresses (ContactID);
CREATE INDEX AddressesStreet ON Addresses (Street1);
CREATE INDEX RubricsRubric ON Rubrics (Rubric);
CREATE INDEX RubricsContact ON Rubrics (ContactID);
CREATE INDEX RubricsAddress ON Rubrics (AddressID);
CREATE INDEX PhonesContact ON Phones (ContactID);
CREATE INDEX PhonesAddress ON Phones (AddressID);
)sql";

namespace {

// Marks bytes to be bound as a blob, because a plain std::string selects the text overload of
// bindOne instead.
struct BlobRef {
    const std::string& bytes;
};

// Binds the values of one row in order (1, 2, ...) and runs the insert.
class Inserter {
public:
    // Prepares once; a failed prepare stays in st_ and is returned by every later row call.
    Inserter(SqliteConnection& c, const char* sql) : st_(c.prepare(sql)) {}
    Status status() const { return st_ ? Status(Ok{}) : Status(st_.error()); }

    template <class... V> Status row(const V&... values) {
        if (!st_) return st_.error();
        // Placeholders are 1-based, and ++i in the fold gives the first value index 1.
        int i = 0;
        Status s = Ok{};
        ((s = s ? bindOne(++i, values) : s), ...);
        if (!s) return s;
        auto stepped = st_->step();
        if (!stepped) return stepped.error();
        // The reset lets the same prepared statement take the next row's bindings, and its status
        // becomes the row's result.
        return st_->reset();
    }

private:
    Status bindOne(int i, std::int64_t v) { return st_->bind(i, v); }
    Status bindOne(int i, bool v) { return st_->bind(i, std::int64_t{v ? 1 : 0}); }
    Status bindOne(int i, const std::string& v) { return st_->bind(i, v); }
    Status bindOne(int i, BlobRef v) { return st_->bindBlob(i, v.bytes); }
    Result<SqliteStatement> st_;
};

Status writeRows(SqliteConnection& c, const DirectoryData& d) {
// Returns the first failing status out of writeRows; the macro is undefined again after the last
// table.
#define KALVOR_TRY(expr)                                                                           \
    if (auto s_ = (expr); !s_) return s_
    Inserter org(c, "INSERT INTO Contacts VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (const auto& o : d.organisations) {
        // An empty banner is stored as NULL: the organisation has no picture.
        KALVOR_TRY(org.row(o.id, o.name, o.priority, o.www, o.email, o.updated, BlobRef{o.banner},
                           o.icq, o.bannerSize, o.marked, o.articleLink, o.hasArticle, o.note));
    }
    Inserter street(c, "INSERT INTO Streets VALUES (?,?)");
    for (const auto& s : d.streets)
        KALVOR_TRY(street.row(s.id, s.name));
    Inserter addr(c, "INSERT INTO Addresses VALUES (?,?,?,?,?)");
    for (const auto& a : d.addresses)
        KALVOR_TRY(addr.row(a.id, a.contactId, a.streetId, a.house, a.office));
    Inserter rubric(c, "INSERT INTO RubricTree VALUES (?,?,?,?)");
    for (const auto& r : d.rubrics)
        KALVOR_TRY(rubric.row(r.id, r.name, r.keywords, r.group));
    Inserter link(c, "INSERT INTO Rubrics VALUES (?,?,?)");
    for (const auto& l : d.rubricLinks)
        KALVOR_TRY(link.row(l.rubricId, l.contactId, l.addressId));
    Inserter owner(c, "INSERT INTO Owners VALUES (?,?)");
    for (const auto& o : d.owners)
        KALVOR_TRY(owner.row(o.id, o.text));
    Inserter phone(c, "INSERT INTO Phones VALUES (?,?,?,?,?,?)");
    for (const auto& p : d.phones)
        KALVOR_TRY(phone.row(p.id, p.contactId, p.addressId, p.number, p.fax, p.ownerId));
    Inserter start(c, "INSERT INTO StartList VALUES (?,?)");
    for (const auto& s : d.startList)
        KALVOR_TRY(start.row(s.startId, s.contactId));
    Inserter banner(c, "INSERT INTO Banners VALUES (?,?,?,?)");
    for (const auto& b : d.banners)
        KALVOR_TRY(banner.row(b.type, b.pos, BlobRef{b.content}, b.contactId));
#undef KALVOR_TRY
    return Ok{};
}

} // namespace

Status writeDirectory(const std::filesystem::path& file, const DirectoryData& data) {
    std::error_code ec;
    // For "City.kmap" the rows go to "City.kmap.tmp", so the target itself is touched only by the
    // final rename.
    auto temp = file;
    temp += ".tmp";
    // A temporary file left by an earlier run is removed first; a failure to remove it is ignored
    // through ec.
    std::filesystem::remove(temp, ec);
    {
        auto opened = SqliteConnection::open(temp, OpenMode::Create);
        if (!opened) return opened.error();
        SqliteConnection& c = *opened;
        // Recovery from a failed write does not rely on a journal here, because the whole
        // temporary file is deleted below.
        Status s = c.execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;");
        // Each step runs only while the previous ones succeeded, so s ends up holding the first
        // error.
        if (s) s = c.execute(kDirectorySchema);
        if (s) s = writeRows(c, data);
        if (s) s = c.execute("COMMIT;");
        if (!s) {
            // The connection is closed before the file it has open is deleted.
            c.close();
            std::filesystem::remove(temp, ec);
            // Keeps SQLite's result code and puts the target path in front of its message.
            return Error{s.error().code,
                         "cannot write " + file.string() + ": " + s.error().message};
        }
    }
    // The rename replaces an existing target; a failure is reported with the filesystem's error
    // code and message.
    std::filesystem::rename(temp, file, ec);
    if (ec) return Error{ec.value(), "cannot write " + file.string() + ": " + ec.message()};
    return Ok{};
}

} // namespace kalvor::directory
