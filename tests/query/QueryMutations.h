/*
 * Supplies random edits of query text for the seeded property tests. RandomToken draws one
 * fragment from a fixed pool, and Mutate applies one to six edits to a copy of the string:
 * insertions, deletions, self-copies, truncations or single-character replacements. Every random
 * choice comes from the caller's std::mt19937, so a fixed seed replays the same sequence of
 * mutated texts.
 */
#pragma once

// Random edits of query texts for the property tests: keywords, quotes,
// aliases, separators and Persian words inserted, spans deleted, duplicated
// or cut, single characters replaced.
#include <QString>

#include <iterator>
#include <random>

namespace kelvo::test {

// The pool mixes whole keywords in both cases, bare keywords without spaces, tilde numbers, lone
// and doubled quotes, both comma forms, "_)" and broken calls such as "XUNT(a.x)". Each of these
// is something the splitters and scanners have to tell apart.
inline const char* const kTokens[] = {
    " FROM ",  " from ",  "SELECT ", "select ", " WHERE ",  " where ",   " GROUP BY ", " ORDER BY ", " as ",
    " AS ",    "'",       "''",      ",",       ", ",       "~",         "~12",        "~ 7",        "(",
    ")",       " + ",     " - ",     "*",       "%",        "/",         "DISTINCT ",  "GROUP ",     "order ",
    " ",       "  ",      "،",       "، ",      "انتخاب ",  "از جداول ", "به شرطيكه ", "به تفكيك ",  "مرتبسازي با ",
    "متمايز ", "_)",      "COUNT(",  "sum(",    "SUM(a.x)", "(a.x)",     "XUNT(a.x)",  "a.x",        "ت.نام",
    "مبلغ",    "'عنوان'", "from",    "as",      ".",        "\n",        "\t",
};

inline QString RandomToken(std::mt19937& rng)
{
    // Taking rng() modulo the array size keeps the index inside kTokens whatever value the
    // generator returns.
    return QString::fromUtf8(kTokens[rng() % std::size(kTokens)]);
}

inline QString Mutate(QString s, std::mt19937& rng)
{
    // This gives between 1 and 6 edits per call.
    const int steps = 1 + int(rng() % 6);
    for (int i = 0; i < steps; ++i) {
        // The position ranges over 0..size inclusive, so an insertion can land at the very end. An
        // empty string takes 0 without drawing from rng, so it consumes one draw fewer than a
        // non-empty string does.
        const qsizetype at = s.isEmpty() ? 0 : qsizetype(rng() % (s.size() + 1));
        // Cases 0 and 1 both insert, which makes insertion twice as likely as each of the other
        // four edits.
        switch (rng() % 6) {
        case 0:
        case 1:
            s.insert(at, RandomToken(rng));
            break;
        case 2:
            // This removes 0 to 11 characters. QString::remove clamps a count that runs past the
            // end of the string.
            s.remove(at, qsizetype(rng() % 12));
            break;
        case 3:
            // This copies up to 39 characters from a random start in the same string into the
            // chosen position. QString::mid clamps both the start and the length.
            s.insert(at, s.mid(qsizetype(rng() % (s.size() + 1)), qsizetype(rng() % 40)));
            break;
        case 4:
            // Truncating at the end position leaves the string unchanged.
            s.truncate(at);
            break;
        case 5:
            // The position may equal size(), which is one past the last character, so the
            // replacement is skipped there.
            if (at < s.size())
                s[at] = QChar(char16_t(0x20 + rng() % 0x700)); // ASCII, Latin, Arabic letters
            break;
        }
    }
    return s;
}

} // namespace kelvo::test
