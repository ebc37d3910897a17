// SPDX-License-Identifier: MIT
#include "unisearch/UniSearchIndex.h"

#include "unisearch/Normalise.h"
#include "unisearch/QueryText.h"
#include "unisearch/Typo.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

namespace kalvor::unisearch {

namespace {
// Marks "no exact word" in WordMatch. This stays distinct from real vocabulary indices while the
// vocabulary has fewer than 2^32-1 words.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
constexpr int kNoMatch = 4; // worse than every Match

// A document's mark while searching: 0 = not found, else 1 + (match << 3 | field).
std::uint8_t markOf(Match m, Field f) {
    // Smaller codes are better. The match level decides first, and the field in the low three bits
    // breaks ties, so field values must stay below 8. The +1 keeps 0 for "not found". For example,
    // a match valued 1 through field 2 gives 1 + (8 | 2) = 11; collect undoes this with code >> 3
    // and code & 7.
    return static_cast<std::uint8_t>(1 + (static_cast<int>(m) << 3 | static_cast<int>(f)));
}

// substr clamps to the text's length, so a text shorter than the prefix just compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
} // namespace

// Holds the matches of one query word as indices into the sorted vocabulary. [lo, hi) is
// contiguous because words with a common prefix sort together. When exact is set, it equals lo.
struct TUniSearchIndex::WordMatch {
    std::uint32_t exact = kNone;      // the word itself
    std::uint32_t lo = 0, hi = 0;     // words that begin with it (the word included)
    std::vector<std::uint32_t> typos; // words one slip away, sorted

    // An exact word always lies inside [lo, hi), so an empty range with no typos means the word
    // can match no document.
    bool empty() const { return lo == hi && typos.empty(); }
    // Takes one document's sorted, distinct word ids and returns the best level any of them
    // reaches. An exact hit ends the scan at once. The binary search over typos runs only while
    // nothing better than Typo has been found.
    int classify(const std::uint32_t* words, const std::uint32_t* end) const {
        int best = kNoMatch;
        for (; words != end; ++words) {
            const std::uint32_t w = *words;
            if (w == exact) return static_cast<int>(Match::Exact);
            if (w >= lo && w < hi)
                best = std::min(best, static_cast<int>(Match::Prefix));
            else if (best > static_cast<int>(Match::Typo) &&
                     std::binary_search(typos.begin(), typos.end(), w))
                best = static_cast<int>(Match::Typo);
        }
        return best;
    }
};

// Builds, in order: word ids by first sight, a renumbering into sorted order, each document's
// distinct sorted words, the posting lists, typo candidates by length, the phone list, then the
// grouping and kind ranges. The views in the map and in vocabulary_ point into set_.strings, so
// set_ is moved in first and must not change afterwards.
TUniSearchIndex::TUniSearchIndex(DocumentSet documents) : set_(std::move(documents)) {
    const auto& docs = set_.documents;
    // Words of every document, numbered in order of first sight.
    std::unordered_map<std::string_view, std::uint32_t> seen;
    std::vector<std::string_view> words;
    std::vector<std::uint32_t> raw;
    docWordStart_.reserve(docs.size() + 1);
    docWordStart_.push_back(0);
    for (const auto& d : docs) {
        // Until it is replaced below, docWordStart_ holds offsets into raw: a leading 0, then one
        // end per document, with repeated words still counted.
        for (auto w : splitWords(set_.strings.at(d.words))) {
            auto [it, added] = seen.try_emplace(w, static_cast<std::uint32_t>(words.size()));
            if (added) words.push_back(w);
            raw.push_back(it->second);
        }
        docWordStart_.push_back(static_cast<std::uint32_t>(raw.size()));
    }
    // Renumber in sorted order, so that the words that begin alike are neighbours.
    std::vector<std::uint32_t> order(words.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts by text and then sets renumber[old] = new. For example, words first seen as "ул",
    // "ленина", "а" (ids 0, 1, 2) become "а" = 0, "ленина" = 1, "ул" = 2.
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t x, std::uint32_t y) { return words[x] < words[y]; });
    std::vector<std::uint32_t> renumber(words.size());
    vocabulary_.resize(words.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        renumber[order[i]] = i;
        vocabulary_[i] = words[order[i]];
    }
    // Each document's words, sorted and once each; then the postings of each word.
    docWords_.reserve(raw.size());
    std::vector<std::uint32_t> counts(vocabulary_.size() + 1, 0);
    std::vector<std::uint32_t> starts{0};
    for (std::size_t d = 0; d < docs.size(); ++d) {
        const auto from = docWords_.size();
        for (auto i = docWordStart_[d]; i < docWordStart_[d + 1]; ++i)
            docWords_.push_back(renumber[raw[i]]);
        // Sorting and then unique leaves each document's word ids distinct and ascending, which
        // classify relies on.
        std::sort(docWords_.begin() + static_cast<std::ptrdiff_t>(from), docWords_.end());
        docWords_.erase(
            std::unique(docWords_.begin() + static_cast<std::ptrdiff_t>(from), docWords_.end()),
            docWords_.end());
        for (auto i = from; i < docWords_.size(); ++i)
            ++counts[docWords_[i] + 1];
        starts.push_back(static_cast<std::uint32_t>(docWords_.size()));
    }
    // From here on, docWordStart_ indexes the deduplicated docWords_, which evaluate and the
    // posting fill below read.
    docWordStart_ = std::move(starts);
    postingStart_.assign(vocabulary_.size() + 1, 0);
    for (std::size_t w = 0; w < vocabulary_.size(); ++w)
        postingStart_[w + 1] = postingStart_[w] + counts[w + 1];
    postings_.resize(docWords_.size());
    // Keeps one write cursor per word, starting at that word's postingStart_. Documents are
    // visited in increasing order, so every posting list ends up sorted by document.
    std::vector<std::uint32_t> fill(postingStart_.begin(), postingStart_.end() - 1);
    for (std::uint32_t d = 0; d < docs.size(); ++d)
        for (auto i = docWordStart_[d]; i < docWordStart_[d + 1]; ++i)
            postings_[fill[docWords_[i]]++] = d;

    // Only correctable words are bucketed by length, with ids ascending in each bucket. matchWord
    // scans these buckets for typos.
    for (std::uint32_t w = 0; w < vocabulary_.size(); ++w) {
        if (!typoCorrectable(vocabulary_[w])) continue;
        const auto len = vocabulary_[w].size();
        if (byLength_.size() <= len) byLength_.resize(len + 1);
        byLength_[len].push_back(w);
    }
    // Phone documents with a digit string handle other than 0 are sorted by that string, so
    // searchPhone can find a prefix by binary search.
    for (std::uint32_t d = 0; d < docs.size(); ++d)
        if (docs[d].kind == Kind::Phone && docs[d].digits != 0) phones_.push_back(d);
    std::sort(phones_.begin(), phones_.end(), [&](std::uint32_t x, std::uint32_t y) {
        return set_.strings.at(docs[x].digits) < set_.strings.at(docs[y].digits);
    });
    // Adjacent documents with the same kind and id share the index of the first one, but only for
    // organisations and rubrics. Searches mark that first document once, and hitOf finds the
    // matching field's document again.
    first_.resize(docs.size());
    // kindStart_ counts documents per kind and then prefix-sums the counts. collect reads kind k
    // as documents kindStart_[k] up to kindStart_[k + 1], which is right only when the documents
    // are ordered by kind.
    kindStart_.assign(kKindCount + 1, 0);
    for (std::uint32_t d = 0; d < docs.size(); ++d) {
        const bool sameThing = d > 0 && docs[d].kind == docs[d - 1].kind &&
                               docs[d].id == docs[d - 1].id &&
                               (docs[d].kind == Kind::Organisation || docs[d].kind == Kind::Rubric);
        first_[d] = sameThing ? first_[d - 1] : d;
        ++kindStart_[static_cast<std::size_t>(docs[d].kind) + 1];
    }
    for (int k = 0; k < kKindCount; ++k)
        kindStart_[k + 1] += kindStart_[k];
}

// This is an estimate from element counts: 4 bytes per 32-bit entry and per string, and sizeof for
// documents and views. Spare vector capacity is not counted.
std::size_t TUniSearchIndex::memoryBytes() const {
    std::size_t n = set_.strings.bytes() + set_.strings.size() * 4 +
                    set_.documents.size() * sizeof(Document) +
                    vocabulary_.size() * sizeof(std::string_view) +
                    (postingStart_.size() + postings_.size() + docWordStart_.size() +
                     docWords_.size() + phones_.size() + first_.size()) *
                        4;
    for (const auto& l : byLength_)
        n += l.size() * 4;
    return n;
}

// Example: for "лен" over a vocabulary "лебедь", "лен", "ленина", "лес", lower_bound stops at
// "лен" and the partition stops at "лес". That gives lo=1, hi=3 and exact=1.
TUniSearchIndex::WordMatch TUniSearchIndex::matchWord(std::string_view word, bool typos,
                                                      bool last) const {
    WordMatch m;
    auto lo = std::lower_bound(vocabulary_.begin(), vocabulary_.end(), word);
    auto hi = std::partition_point(lo, vocabulary_.end(),
                                   [&](std::string_view v) { return startsWith(v, word); });
    m.lo = static_cast<std::uint32_t>(lo - vocabulary_.begin());
    m.hi = static_cast<std::uint32_t>(hi - vocabulary_.begin());
    if (lo != hi && *lo == word) m.exact = m.lo;
    if (!typos || !mayBeSlip(word)) return m;
    // A bounded scan of the correctable words of nearby length: a replaced letter in the
    // middle of a short word leaves nothing in common to look up by. The last word may be
    // the beginning of a longer word; a word one letter short is only ever a whole word.
    last = last && word.size() >= kTypoMinLetters;
    // mayBeSlip guarantees at least kTypoMinLetters-1 letters, so `from` cannot wrap. A 6-letter
    // word scans lengths 5, 6 and 7. As the last word, it also scans every longer length, matched
    // by prefix.
    const std::size_t from = word.size() - 1;
    const std::size_t to = last ? byLength_.size() : std::min(byLength_.size(), word.size() + 2);
    for (std::size_t len = from; len < to; ++len)
        for (std::uint32_t w : byLength_[len]) {
            // Words already inside the prefix range are left out, since classify tests that range
            // before the typos.
            if (w >= m.lo && w < m.hi) continue;
            const auto v = vocabulary_[w];
            if (last ? prefixWithinOneEdit(word, v) : withinOneEdit(word, v)) m.typos.push_back(w);
        }
    std::sort(m.typos.begin(), m.typos.end());
    return m;
}

// Gives an upper bound on documents visited: the contiguous posting slice of the prefix range,
// plus each typo word's list. A document holding several of these words counts once per word.
std::uint64_t TUniSearchIndex::cost(const WordMatch& m) const {
    std::uint64_t n = postingStart_[m.hi] - postingStart_[m.lo];
    for (auto w : m.typos)
        n += postingStart_[w + 1] - postingStart_[w];
    return n;
}

// A document can be visited once per matching word, so `visit` must tolerate repeats. evaluate
// does, by keeping the smaller mark.
template <class Visit> void TUniSearchIndex::eachDocument(const WordMatch& m, Visit&& visit) const {
    for (auto i = postingStart_[m.lo]; i < postingStart_[m.hi]; ++i)
        visit(postings_[i]);
    for (auto w : m.typos)
        for (auto i = postingStart_[w]; i < postingStart_[w + 1]; ++i)
            visit(postings_[i]);
}

// A query of only digits and phone separators searches the phone list alone, never the words.
SearchResult TUniSearchIndex::search(std::string_view query, int limit) const {
    if (isPhoneQuery(query)) return searchPhone(phoneDigits(query), limit);
    return searchWords(query, limit);
}

SearchResult TUniSearchIndex::searchWords(std::string_view query, int limit) const {
    struct Reading {
        std::vector<WordMatch> words;
        bool layout = false;
        std::uint64_t cost = 0;   // of its rarest word
        std::size_t cheapest = 0; // that word
    };
    struct Token {
        std::vector<Reading> readings; // only those that can match at all
        bool readAsLayout = false;     // only the other layout can match
        std::vector<std::string> typed, layout;
    };
    const auto parsed = parseQuery(query);
    if (parsed.empty()) return {};
    std::vector<Token> tokens;
    for (std::size_t t = 0; t < parsed.size(); ++t) {
        Token token;
        token.typed = parsed[t].typed;
        token.layout = parsed[t].layout;
        for (bool layout : {false, true}) {
            const auto& words = layout ? parsed[t].layout : parsed[t].typed;
            if (words.empty()) continue;
            Reading r;
            r.layout = layout;
            bool dead = false;
            for (std::size_t w = 0; w < words.size() && !dead; ++w) {
                // Only the final word of the final token counts as still being typed.
                const bool last = t + 1 == parsed.size() && w + 1 == words.size();
                // Typos are looked for only in the typed reading, never in the other layout.
                r.words.push_back(matchWord(words[w], !layout, last));
                // A reading dies as soon as one word has neither a prefix nor a typo match, and
                // its remaining words are not looked up.
                dead = r.words.back().empty();
                const auto c = cost(r.words.back());
                if (w == 0 || c < r.cost) {
                    r.cost = c;
                    r.cheapest = w;
                }
            }
            if (!dead) token.readings.push_back(std::move(r));
        }
        if (token.readings.empty()) return {}; // every token must match
        token.readAsLayout = token.readings.size() == 1 && token.readings[0].layout;
        tokens.push_back(std::move(token));
    }
    // The token with the fewest candidate documents drives; the others are checked on them.
    std::size_t driver = 0;
    // Each of a token's readings will be walked through its cheapest word, so the token's cost is
    // the sum over its readings.
    std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        std::uint64_t c = 0;
        for (const auto& r : tokens[t].readings)
            c += r.cost;
        if (c < best) {
            best = c;
            driver = t;
        }
    }
    std::vector<std::uint8_t> marks(set_.documents.size(), 0);
    // A reading scores as its worst word, and any matching layout reading becomes Match::Layout
    // whatever its words reached. A token scores as its best reading and the document as its worst
    // token. A token with no match drops the document. The mark goes to first_[doc], keeping the
    // smallest code among the thing's fields.
    const auto evaluate = [&](std::uint32_t doc) {
        const auto* begin = docWords_.data() + docWordStart_[doc];
        const auto* end = docWords_.data() + docWordStart_[doc + 1];
        int match = static_cast<int>(Match::Exact);
        for (const auto& token : tokens) {
            int tokenBest = kNoMatch;
            for (const auto& r : token.readings) {
                int m = static_cast<int>(Match::Exact);
                for (const auto& w : r.words) {
                    m = std::max(m, w.classify(begin, end));
                    if (m == kNoMatch) break;
                }
                if (m != kNoMatch && r.layout) m = static_cast<int>(Match::Layout);
                tokenBest = std::min(tokenBest, m);
            }
            if (tokenBest == kNoMatch) return;
            match = std::max(match, tokenBest);
        }
        const auto& d = set_.documents[doc];
        auto& mark = marks[first_[doc]];
        const auto code = markOf(static_cast<Match>(match), d.field);
        if (mark == 0 || code < mark) mark = code;
    };
    // Every document that matches the driver token contains the cheapest word of one of its
    // readings. Walking those posting lists therefore reaches every candidate.
    for (const auto& r : tokens[driver].readings)
        eachDocument(r.words[r.cheapest], evaluate);

    SearchResult result = collect(marks, limit);
    bool layoutShown = false;
    for (const auto& g : result.groups)
        for (const auto& h : g.hits)
            layoutShown = layoutShown || h.match == Match::Layout;
    // When a layout hit is shown, this builds the query as it was read, with words joined by
    // single spaces. Each token contributes its layout words when only that reading matched or
    // nothing was typed, and its typed words otherwise. For example, "ghbdtn 5" gives "привет 5".
    if (layoutShown) {
        for (const auto& token : tokens)
            for (const auto& w :
                 token.readAsLayout || token.typed.empty() ? token.layout : token.typed)
                result.layoutReading += (result.layoutReading.empty() ? "" : " ") + w;
    }
    return result;
}

// Numbers starting with the digits are marked Exact or Prefix. For "78442223344", tails of 5 to 10
// digits are then each looked up as a whole number, so a stored "223344" is marked Exact through
// its 6-digit tail.
SearchResult TUniSearchIndex::searchPhone(std::string_view digits, int limit) const {
    std::vector<std::uint8_t> marks(set_.documents.size(), 0);
    const auto digitsOf = [&](std::uint32_t doc) {
        return set_.strings.at(set_.documents[doc].digits);
    };
    const auto mark = [&](std::uint32_t doc, Match m) {
        auto& slot = marks[doc];
        const auto code = markOf(m, Field::Phone);
        if (slot == 0 || code < slot) slot = code;
    };
    auto lo = std::partition_point(phones_.begin(), phones_.end(),
                                   [&](std::uint32_t d) { return digitsOf(d) < digits; });
    for (auto it = lo; it != phones_.end() && startsWith(digitsOf(*it), digits); ++it)
        mark(*it, digitsOf(*it) == digits ? Match::Exact : Match::Prefix);
    // A city code, "+7" or "8" before the number: the number ends the query.
    for (std::size_t len = kPhoneQueryDigits; len < digits.size(); ++len) {
        const auto tail = digits.substr(digits.size() - len);
        auto from = std::partition_point(phones_.begin(), phones_.end(),
                                         [&](std::uint32_t d) { return digitsOf(d) < tail; });
        for (auto it = from; it != phones_.end() && digitsOf(*it) == tail; ++it)
            mark(*it, Match::Exact);
    }
    return collect(marks, limit);
}

// Works one kind at a time over that kind's document range. total counts every marked document,
// and hits take up to `limit` of them: better levels first, then document order within a level. A
// negative limit acts as 0, which leaves groups with totals but no hits. Kinds with no marks get
// no group.
SearchResult TUniSearchIndex::collect(const std::vector<std::uint8_t>& marks, int limit) const {
    SearchResult result;
    const auto cap = static_cast<std::size_t>(std::max(limit, 0));
    for (int k = 0; k < kKindCount; ++k) {
        HitGroup group;
        group.kind = static_cast<Kind>(k);
        // One pass in document order, keeping the first `limit` of each kind of match.
        std::array<std::vector<std::pair<std::uint32_t, std::uint8_t>>, 4> buckets;
        for (auto d = kindStart_[k]; d < kindStart_[k + 1]; ++d) {
            if (marks[d] == 0) continue;
            ++group.total;
            const int code = marks[d] - 1;
            // The bucket index is the match level from the mark, so buckets[0] holds the best
            // matches.
            auto& bucket = buckets[static_cast<std::size_t>(code >> 3)];
            if (bucket.size() < cap) bucket.emplace_back(d, static_cast<std::uint8_t>(code));
        }
        if (group.total == 0) continue;
        for (const auto& bucket : buckets)
            for (auto [doc, code] : bucket) {
                if (group.hits.size() >= cap) break;
                group.hits.push_back(
                    hitOf(doc, static_cast<Match>(code >> 3), static_cast<Field>(code & 7)));
            }
        result.groups.push_back(std::move(group));
    }
    return result;
}

// `doc` is the first of a thing's documents, because marks are stored there. The loop walks that
// thing's run for the document of the field that matched. For houses, the text becomes "street,
// house". For phones, a c other than 0 adds " (…)" to the detail.
Hit TUniSearchIndex::hitOf(std::uint32_t doc, Match match, Field field) const {
    const auto& docs = set_.documents;
    // The document of the thing that matched through this field.
    for (auto j = doc; j < docs.size() && first_[j] == doc; ++j)
        if (docs[j].field == field) {
            doc = j;
            break;
        }
    const Document& d = docs[doc];
    const auto text = [&](std::uint32_t n) { return std::string(set_.strings.at(n)); };
    Hit h;
    h.kind = d.kind;
    h.field = field;
    h.match = match;
    h.id = d.id;
    h.text = text(d.a);
    switch (d.kind) {
    case Kind::Organisation:
    case Kind::Rubric:
        h.detail = text(d.b);
        break;
    case Kind::House:
        h.street = text(d.a);
        h.house = text(d.b);
        h.text = h.street + ", " + h.house;
        break;
    case Kind::Phone:
        h.detail = text(d.b);
        if (d.c != 0) h.detail += " (" + text(d.c) + ")";
        break;
    case Kind::Street:
    case Kind::Stop:
        break;
    }
    return h;
}

} // namespace kalvor::unisearch
