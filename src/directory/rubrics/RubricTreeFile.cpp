// SPDX-License-Identifier: MIT
#include "directory/rubrics/RubricTreeFile.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace kalvor::rubrics {
namespace {

// The file starts with the magic, then version, form, total node count and root count, all
// little-endian. Nodes follow depth-first.
constexpr std::string_view kMagic = "KRTV";
constexpr std::uint16_t kVersion = 1;
// Value markers of the node fields, as an object writer streams them.
constexpr unsigned char kFalse = 0x08;
constexpr unsigned char kTrue = 0x09;
constexpr unsigned char kWideString = 0x12;

// Little-endian: the low byte is written first.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// After the marker come the CP1251 byte count and one 16-bit code unit per byte, so a string takes
// 5 + 2n bytes. For example, "Ab" takes 9 bytes.
void putWide(std::string& out, const std::string& cp1251Text) {
    out.push_back(static_cast<char>(kWideString));
    put32(out, static_cast<std::uint32_t>(cp1251Text.size()));
    for (char c : cp1251Text)
        put16(out, static_cast<std::uint16_t>(cp1251::toUnicode(static_cast<unsigned char>(c))));
}

void putBool(std::string& out, bool v) {
    out.push_back(static_cast<char>(v ? kTrue : kFalse));
}

// The field data is built separately so that its length can precede it. Next come the child count,
// the image index (kNoImage is stored as 0xFFFFFFFF) and that length, then the data, and then the
// children depth-first. A name "A" with empty key words gives 7 + 5 + 1 + 1 = 14 data bytes.
void putNode(std::string& out, const TRubricNode& node) {
    std::string data;
    putWide(data, node.name);
    putWide(data, node.keywords);
    putBool(data, node.isRubric);
    putBool(data, node.emphasised);
    put32(out, static_cast<std::uint32_t>(node.children.size()));
    put32(out, static_cast<std::uint32_t>(node.imageIndex));
    put32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    for (const auto& child : node.children)
        putNode(out, child);
}

// A cursor over a byte view, with offsets relative to that view. get8, get16 and get32 fail
// without advancing when too few bytes remain. getWide and getBool may have consumed their marker
// before failing.
class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}

    std::size_t left() const { return b_.size() - at_; }
    bool get8(unsigned char& v) {
        if (left() < 1) return false;
        v = static_cast<unsigned char>(b_[at_++]);
        return true;
    }
    bool get16(std::uint16_t& v) {
        if (left() < 2) return false;
        v = static_cast<std::uint16_t>(byte(0) | (byte(1) << 8));
        at_ += 2;
        return true;
    }
    bool get32(std::uint32_t& v) {
        if (left() < 4) return false;
        v = byte(0) | (byte(1) << 8) | (byte(2) << 16) |
            (static_cast<std::uint32_t>(byte(3)) << 24);
        at_ += 4;
        return true;
    }
    bool getWide(std::string& text) {
        unsigned char marker = 0;
        std::uint32_t length = 0;
        if (!get8(marker) || marker != kWideString || !get32(length)) return false;
        // Checking against half of the remaining bytes guarantees that every get16 in the loop
        // succeeds, which is why their results go unchecked. It also keeps reserve from taking a
        // huge count.
        if (length > left() / 2) return false;
        text.clear();
        text.reserve(length);
        for (std::uint32_t i = 0; i < length; ++i) {
            std::uint16_t unit = 0;
            get16(unit);
            text.push_back(static_cast<char>(cp1251::fromUnicode(unit)));
        }
        return true;
    }
    bool getBool(bool& v) {
        unsigned char marker = 0;
        if (!get8(marker) || (marker != kTrue && marker != kFalse)) return false;
        v = marker == kTrue;
        return true;
    }
    std::size_t position() const { return at_; }

private:
    // Unchecked access: each caller tests left() before calling this.
    std::uint32_t byte(std::size_t i) const { return static_cast<unsigned char>(b_[at_ + i]); }
    std::string_view b_;
    std::size_t at_ = 0;
};

// The smallest node: three counts, two empty strings, two booleans.
constexpr std::size_t kMinNodeBytes = 12 + 5 + 5 + 1 + 1;

// The offset is whatever the caller passes. readNodes passes Reader positions, which start after
// the magic.
Error bad(const std::string& what, std::size_t at) {
    return Error{kBadRubricFile, "rubric tree file: " + what + " at byte " + std::to_string(at)};
}

// Each node needs at least kMinNodeBytes (24), so a count larger than the remaining bytes divided
// by 24 cannot fit. That count is rejected before reserve. The budget is shared across the whole
// tree and drops by one per node. The field length must equal exactly the bytes the fields used.
Status readNodes(Reader& r, std::uint32_t count, int depth, int& budget,
                 std::vector<TRubricNode>& out) {
    if (depth > kMaxRubricDepth) return bad("nesting too deep", r.position());
    if (count > r.left() / kMinNodeBytes) return bad("node count beyond the file", r.position());
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (--budget < 0) return bad("more nodes than the header counts", r.position());
        std::uint32_t children = 0, image = 0, length = 0;
        if (!r.get32(children) || !r.get32(image) || !r.get32(length))
            return bad("truncated node", r.position());
        if (length > r.left()) return bad("node data beyond the file", r.position());
        std::size_t start = r.position();
        TRubricNode node;
        // Converted back to signed, so a stored 0xFFFFFFFF becomes -1, which is kNoImage.
        node.imageIndex = static_cast<std::int32_t>(image);
        if (!r.getWide(node.name) || !r.getWide(node.keywords) || !r.getBool(node.isRubric) ||
            !r.getBool(node.emphasised))
            return bad("damaged node fields", start);
        if (r.position() - start != length) return bad("node length mismatch", start);
        if (auto s = readNodes(r, children, depth + 1, budget, node.children); !s) return s;
        out.push_back(std::move(node));
    }
    return Ok{};
}

} // namespace

// The header carries the count of all nodes, not only the roots, so the reader can check that the
// tree is complete. The form is stored as 0 or 1.
std::string serialiseRubricTree(const TRubricTree& tree) {
    std::string out(kMagic);
    put16(out, kVersion);
    put16(out, static_cast<std::uint16_t>(tree.form));
    put32(out, static_cast<std::uint32_t>(tree.nodeCount()));
    put32(out, static_cast<std::uint32_t>(tree.roots.size()));
    for (const auto& node : tree.roots)
        putNode(out, node);
    return out;
}

// Any magic, version or form other than this writer's is rejected before any node is read.
Result<TRubricTree> parseRubricTree(std::string_view bytes) {
    if (bytes.substr(0, kMagic.size()) != kMagic) return bad("not a rubric tree file", 0);
    Reader r(bytes.substr(kMagic.size()));
    std::uint16_t version = 0, form = 0;
    std::uint32_t total = 0, roots = 0;
    if (!r.get16(version) || !r.get16(form) || !r.get32(total) || !r.get32(roots))
        return bad("truncated header", kMagic.size());
    if (version != kVersion) return bad("unknown version " + std::to_string(version), 4);
    if (form > 1) return bad("unknown form " + std::to_string(form), 6);
    TRubricTree tree;
    tree.form = static_cast<RubricForm>(form);
    // Clamping to 2^30 keeps the cast to int non-negative. After reading, the budget must be
    // exactly zero, so the header's total must equal the number of nodes actually read.
    int budget = static_cast<int>(std::min<std::uint32_t>(total, 1u << 30));
    if (auto s = readNodes(r, roots, 0, budget, tree.roots); !s) return s.error();
    if (budget != 0) return bad("fewer nodes than the header counts", 8);
    // Any bytes after the last node make the file invalid. The offset adds the magic, giving a
    // position within the whole file.
    if (r.left() != 0) return bad("bytes after the last node", kMagic.size() + r.position());
    return tree;
}

// The tree is written to the name plus ".part" and then renamed over the target. A failed write
// removes the temporary file and leaves any existing file untouched. The inner block closes the
// stream before the rename.
Status writeRubricTree(const std::filesystem::path& file, const TRubricTree& tree) {
    auto temp = file;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        auto bytes = serialiseRubricTree(tree);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return Error{kRubricFileIo, "cannot write " + file.string()};
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) return Error{kRubricFileIo, "cannot write " + file.string() + ": " + ec.message()};
    return Ok{};
}

// Reads the whole file in binary mode. A parse error keeps its code and gets the file name put in
// front of its message.
Result<TRubricTree> readRubricTree(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{kRubricFileIo, "cannot open " + file.string()};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto tree = parseRubricTree(bytes.str());
    if (!tree) return Error{tree.error().code, file.string() + ": " + tree.error().message};
    return tree;
}

} // namespace kalvor::rubrics
