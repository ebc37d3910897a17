// SPDX-License-Identifier: MIT
#include "directory/Cp1251Like.h"

#include <sqlite3.h>

namespace kalvor::directory {
namespace {

// Folds only ASCII A-Z; every byte from 0x80 up, CP1251 Cyrillic among them, stays as it is, so
// Cyrillic letter case matters.
inline unsigned char foldLatin(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// An SQL NULL in any argument makes the result NULL.
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    int escape = -1;
    if (argc == 3) {
        const unsigned char* e = sqlite3_value_text(argv[2]);
        // The escape must be exactly one byte; a longer or empty value is an SQL error.
        if (!e || sqlite3_value_bytes(argv[2]) != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // sqlite3_value_text hands out the stored bytes unchanged on a UTF-8 database.
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    int pn = sqlite3_value_bytes(argv[0]);
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    int tn = sqlite3_value_bytes(argv[1]);
    // After the NULL check, a null pointer here can only mean the text could not be produced, so
    // it is reported as out of memory.
    if (!p || !t) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // SQLite calls like(Y, X) for "X LIKE Y", so argv[0] is the pattern and argv[1] the text.
    bool match = likeCp1251(std::string_view(p, static_cast<std::size_t>(pn)),
                            std::string_view(t, static_cast<std::size_t>(tn)), escape);
    sqlite3_result_int(context, match ? 1 : 0);
}

} // namespace

bool likeCp1251(std::string_view pattern, std::string_view text, int escape) {
    // Greedy matching with one back-track point: the last "%" seen.
    constexpr std::size_t none = std::string_view::npos;
    std::size_t p = 0, t = 0, starP = none, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            auto c = static_cast<unsigned char>(pattern[p]);
            // An escape followed by a byte equal to the text byte consumes both. Otherwise,
            // including an escape at the pattern's end, control falls through to the back-track.
            if (escape >= 0 && c == static_cast<unsigned char>(escape)) {
                if (p + 1 < pattern.size() &&
                    foldLatin(static_cast<unsigned char>(pattern[p + 1])) ==
                        foldLatin(static_cast<unsigned char>(text[t]))) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (c == '%') {
                // Remembers the pattern position after "%" and the text position. On a later
                // mismatch the "%" swallows one more text byte: for "%b" against "ab", "a" fails,
                // and the retry from text position 1 matches "b".
                starP = ++p;
                starT = t;
                continue;
            } else if (c == '_' || foldLatin(c) == foldLatin(static_cast<unsigned char>(text[t]))) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starP == none) return false;
        p = starP;
        t = ++starT;
    }
    // Trailing "%" bytes match the empty rest of the text, unless "%" is itself the escape byte.
    while (p < pattern.size() && pattern[p] == '%' &&
           !(escape >= 0 && static_cast<unsigned char>('%') == static_cast<unsigned char>(escape)))
        ++p;
    return p == pattern.size();
}

// If registering the 2-argument form fails, its code is returned and the 3-argument form is not
// registered.
int registerCp1251Like(sqlite3* db) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc =
        sqlite3_create_function(db, "like", 2, flags, nullptr, &likeFunction, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    return sqlite3_create_function(db, "like", 3, flags, nullptr, &likeFunction, nullptr, nullptr);
}

} // namespace kalvor::directory
