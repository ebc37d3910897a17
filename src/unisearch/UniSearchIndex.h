// SPDX-License-Identifier: MIT
#pragma once
// TUniSearchIndex: the in-memory index over an edition's documents (DocumentSet.h) and the
// universal search over it.
//
// A query is split into tokens (QueryText.h); every token must match one document, each of
// its words a word of the document: exactly, as its beginning (any word, so that the word
// being typed and shortened words both match), in the other keyboard layout, or with one
// slip corrected into a word of five letters or more without digits (the last word of the
// query also into the beginning of a longer word). Words are looked up in the sorted
// vocabulary of distinct words, so one- and two-letter beginnings and corrections work
// alike. A query of digits and phone separators only, five digits or more, looks phones up
// by their digits instead: a phone that begins with the digits, or whose digits end the
// query (a query with a city code, "+7" or "8" before the number).
//
// Hits come grouped by kind, best first: exact, beginning, other layout, corrected, then by
// the document order (ContactPriority, then name). An organisation or rubric found through
// several fields is one hit, with its best field.
//
// Built once, then only read: search() may run on several threads at once.
#include "unisearch/DocumentSet.h"
#include "unisearch/Hit.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kalvor::unisearch {

class TUniSearchIndex {
public:
    explicit TUniSearchIndex(DocumentSet documents);
    // The vocabulary points into the documents' texts: the index stays where it was built.
    TUniSearchIndex(const TUniSearchIndex&) = delete;
    TUniSearchIndex& operator=(const TUniSearchIndex&) = delete;

    // At most `limit` hits per group (the group's total counts them all). CP1251 query.
    SearchResult search(std::string_view query, int limit) const;

    const DocumentSet& documents() const { return set_; }
    std::size_t vocabularySize() const { return vocabulary_.size(); }
    // Bytes held by the index's arrays and texts (an estimate of its memory).
    std::size_t memoryBytes() const;

    struct WordMatch; // how one query word matches vocabulary words (in the .cpp)

private:
    WordMatch matchWord(std::string_view word, bool typos, bool last) const;
    std::uint64_t cost(const WordMatch& m) const;
    template <class Visit> void eachDocument(const WordMatch& m, Visit&& visit) const;
    SearchResult searchWords(std::string_view query, int limit) const;
    SearchResult searchPhone(std::string_view digits, int limit) const;
    SearchResult collect(const std::vector<std::uint8_t>& marks, int limit) const;
    Hit hitOf(std::uint32_t doc, Match match, Field field) const;

    DocumentSet set_;
    std::vector<std::string_view> vocabulary_;         // sorted distinct words (into set_.strings)
    std::vector<std::uint32_t> postingStart_;          // per word, and one past the last
    std::vector<std::uint32_t> postings_;              // documents of each word, ascending
    std::vector<std::uint32_t> docWordStart_;          // per document, and one past the last
    std::vector<std::uint32_t> docWords_;              // words of each document
    std::vector<std::vector<std::uint32_t>> byLength_; // correctable words by length
    std::vector<std::uint32_t> phones_;                // phone documents sorted by digits
    std::vector<std::uint32_t> first_;                 // first document of the same thing
    std::vector<std::uint32_t> kindStart_;             // per kind, and one past the last
};

} // namespace kalvor::unisearch
