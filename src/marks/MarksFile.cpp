// SPDX-License-Identifier: MIT
#include "marks/MarksFile.h"

#include <QFile>
#include <QSaveFile>

#include <bit>
#include <cstring>

namespace kalvor::marks {
namespace {

// Values are copied byte for byte with memcpy, so the file's little-endian layout only matches on
// a little-endian host.
static_assert(std::endian::native == std::endian::little, "marks.dat is little-endian");

QString qtName(const std::filesystem::path& p) {
    return QFile::decodeName(p.c_str());
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Position() const { return pos_; }
    std::size_t Left() const { return bytes_.size() - pos_; }

    template <class T> bool Value(T& out) {
        // Reads nothing and leaves the position unchanged when fewer than sizeof(T) bytes remain.
        if (Left() < sizeof(T)) return false;
        std::memcpy(&out, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    // Callers must have checked n against Left(): substr shortens the result at the end of the
    // data, but pos_ still moves forward by the full n.
    std::string_view Take(std::size_t n) {
        auto s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

template <class T> void put(std::string& out, T value) {
    char b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    out.append(b, sizeof(T));
}

void putBlock(std::string& out, const std::string& block) {
    put<std::int32_t>(out, static_cast<std::int32_t>(block.size()));
    out += block;
}

} // namespace

TMarksRead ParseMarks(std::string_view bytes) {
    TMarksRead result;
    Reader in(bytes);
    // A file shorter than 4 bytes gives a count of 0. Otherwise Count keeps the stored value, even
    // when it is negative or more marks are claimed than are read, while Marks holds only the
    // marks read in full.
    if (!in.Value(result.Count)) {
        result.Count = 0;
        result.Damage = "the file is " + std::to_string(bytes.size()) +
                        " bytes long, too short for the count of marks";
        return result;
    }
    if (result.Count < 0) {
        result.Damage = "the count of marks is negative (" + std::to_string(result.Count) + ")";
        return result;
    }
    for (std::int32_t k = 0; k < result.Count; ++k) {
        const std::string where =
            "mark " + std::to_string(k + 1) + " of " + std::to_string(result.Count) + ": ";
        // The message gives the mark's number counting from 1 and the read position at the moment
        // of failure, for example "mark 2 of 3: … (byte 120, 4 bytes left)".
        auto damage = [&](const std::string& why) {
            result.Damage = where + why + " (byte " + std::to_string(in.Position()) + ", " +
                            std::to_string(in.Left()) + " bytes left)";
        };
        TMarkRecord m;
        if (!in.Value(m.View.X) || !in.Value(m.View.Y) || !in.Value(m.View.Scale) ||
            !in.Value(m.View.Rotation)) {
            damage("the file ends inside the view");
            return result;
        }
        // A length, then that many bytes.
        auto block = [&](const char* name, std::string& out) {
            std::int32_t length = 0;
            if (!in.Value(length)) {
                damage(std::string("the file ends inside the ") + name + " length");
                return false;
            }
            // The length is checked against the bytes left before Take is called, so a stored
            // length can never read past the end of the data.
            if (length < 0 || static_cast<std::size_t>(length) > in.Left()) {
                damage(std::string("the ") + name + " length " + std::to_string(length) +
                       (length < 0 ? " is negative" : " reaches past the end"));
                return false;
            }
            out = in.Take(static_cast<std::size_t>(length));
            return true;
        };
        // A damaged mark is dropped completely; the marks read before it stay in the result along
        // with the Damage text.
        if (!block("picture", m.Picture) || !block("title", m.Title) || !block("info 1", m.Info1) ||
            !block("info 2", m.Info2))
            return result;
        result.Marks.push_back(std::move(m));
    }
    return result;
}

std::string SerializeMarks(std::span<const TMarkRecord> marks) {
    std::string out;
    // The record layout is the one ParseMarks reads: a 32-bit count, then for each mark four
    // floats followed by four 32-bit-length blocks in the order picture, title, info 1, info 2.
    put<std::int32_t>(out, static_cast<std::int32_t>(marks.size()));
    for (const TMarkRecord& m : marks) {
        put(out, m.View.X);
        put(out, m.View.Y);
        put(out, m.View.Scale);
        put(out, m.View.Rotation);
        putBlock(out, m.Picture);
        putBlock(out, m.Title);
        putBlock(out, m.Info1);
        putBlock(out, m.Info2);
    }
    return out;
}

Result<TMarksFile> ReadMarksFile(const std::filesystem::path& file) {
    TMarksFile result;
    std::error_code ec;
    // A file that is simply absent is not an error: the result comes back with Exists false and no
    // marks. If the existence check itself fails, the code goes on and tries to open the file.
    if (!std::filesystem::exists(file, ec) && !ec) return result;
    result.Exists = true;
    QFile f(qtName(file));
    if (!f.open(QIODevice::ReadOnly))
        return Error{1, "cannot read " + file.string() + ": " + f.errorString().toStdString()};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Error{1, "cannot read " + file.string() + ": " + f.errorString().toStdString()};
    // The raw bytes are kept next to the parsed content in the result.
    result.Bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    result.Content = ParseMarks(result.Bytes);
    return result;
}

Status WriteMarksFile(const std::filesystem::path& file, std::span<const TMarkRecord> marks) {
    const std::string bytes = SerializeMarks(marks);
    QSaveFile f(qtName(file));
    // The error text is read before cancelWriting. QSaveFile writes to a temporary file, and
    // cancelling discards it, so the target keeps its old contents.
    const auto failed = [&] {
        const std::string why = f.errorString().toStdString();
        f.cancelWriting();
        return Error{2, "cannot write " + file.string() + ": " + why};
    };
    if (!f.open(QIODevice::WriteOnly)) return failed();
    if (f.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        return failed();
    // commit replaces the target only after everything has been written.
    if (!f.commit())
        return Error{2, "cannot write " + file.string() + ": " + f.errorString().toStdString()};
    return Ok{};
}

namespace {

// The n-th name for a kept file beside `file`.
std::filesystem::path keptName(const std::filesystem::path& file, int n) {
    auto name = file;
    // Gives "file.damaged" for n = 1 and "file.damaged-2", "file.damaged-3" and so on after that.
    name += n == 1 ? ".damaged" : ".damaged-" + std::to_string(n);
    return name;
}

constexpr int kMaxKept = 1000;

} // namespace

Result<std::filesystem::path> KeepCopy(const std::filesystem::path& file, std::string_view bytes) {
    for (int n = 1; n <= kMaxKept; ++n) {
        const auto name = keptName(file, n);
        QFile f(qtName(name));
        // NewOnly refuses a name that already exists, so no earlier copy is overwritten. An
        // existing name moves on to the next one; any other open failure stops the search with an
        // error.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            std::error_code ec;
            if (std::filesystem::exists(name, ec)) continue;
            return Error{3, "cannot keep a copy as " + name.string() + ": " +
                                f.errorString().toStdString()};
        }
        const bool written = f.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                                 static_cast<qint64>(bytes.size()) &&
                             f.flush();
        f.close();
        if (!written) {
            // A copy that was only partly written is removed, so no truncated file is left under a
            // kept name.
            f.remove();
            return Error{3, "cannot keep a copy as " + name.string()};
        }
        return name;
    }
    return Error{3, "too many kept copies beside " + file.string()};
}

Result<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    for (int n = 1; n <= kMaxKept; ++n) {
        const auto name = keptName(file, n);
        std::error_code ec;
        // Names that already exist are skipped. The first free name gets exactly one rename
        // attempt, and a failure there is reported without trying further names.
        if (std::filesystem::exists(name, ec)) continue;
        // QFile::rename never replaces an existing file.
        if (QFile::rename(qtName(file), qtName(name))) return name;
        return Error{3, "cannot move " + file.string() + " aside to " + name.string()};
    }
    return Error{3, "too many kept copies beside " + file.string()};
}

} // namespace kalvor::marks
