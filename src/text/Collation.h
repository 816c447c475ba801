#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <deque>
#include <string_view>
#include <vector>

struct UCollator;

// The one order in which the system compares and sorts text: Persian
// alphabetical order (the CLDR Persian collation), as SQL Server's
// case-insensitive, accent-sensitive collations compare:
//  - letters without regard to case, their marks counted;
//  - the Arabic forms ي, ى and ك the same letters as ی and ک;
//  - Persian, Arabic-Indic and Latin digits the same digits;
//  - blanks (U+0020) at the end not counted, so "Ali " equals "Ali".
// Every comparison of text the user reads (the embedded store, the grid,
// the lists) goes through here.
namespace kelvo::text {

class Collation {
public:
    enum Strength {
        CaseInsensitive, // the default: SQL Server's _CI_AS
        CaseSensitive,   // a statement's _CS_AS
    };
    static const Collation& persian(Strength strength = CaseInsensitive);

    // Negative, zero or positive as a sorts before, with or after b.
    int compare(QStringView a, QStringView b) const;
    int compareUtf8(std::string_view a, std::string_view b) const;

    // Bytes whose order (memcmp, shorter first on a tie) is this order, for
    // sorting many texts by one key each.
    QByteArray sortKey(QStringView text) const;

    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

private:
    explicit Collation(Strength strength);
    void RankPlainLetters(const QString& rules);
    int quickCompare(char32_t a, char32_t b, bool nextSafeA, bool nextSafeB) const;
    bool isPlain(char32_t c) const { return c < m_primary.size() && m_primary[c] >= 0; }

    UCollator* m_collator = nullptr;
    // Letters, digits and the blank of the Latin and Persian alphabets by
    // their primary weight's rank (-1: any other character), so that two
    // texts that first differ in such letters compare without ICU.
    std::array<qint16, 0x800> m_primary;
};

// Sorts texts in the order, the order of equal texts kept.
void SortTexts(QStringList& texts);

// The positions of texts in their sorted order (stable; descending keeps
// equal texts in their own order too).
std::vector<qsizetype> SortedOrder(const QStringList& texts, bool descending = false);

// Sorts items by a text each gives (textOf(item)), stably.
template <typename List, typename TextOf>
void SortByText(List& items, TextOf textOf, bool descending = false)
{
    QStringList texts;
    texts.reserve(items.size());
    for (const auto& item : items)
        texts.append(textOf(item));
    List sorted;
    sorted.reserve(items.size());
    for (const qsizetype i : SortedOrder(texts, descending))
        sorted.append(std::move(items[i]));
    items = std::move(sorted);
}

// The texts' ranks in the order, for sorting many rows by a text: each
// distinct text is keyed once, and equal texts share a rank. ranks[i] is
// the rank of texts[i]; a lower rank sorts first.
std::vector<int> TextRanks(const QStringList& texts);

// The keys of UTF-8 texts that arrive one by one (the rows of a sorted
// grid): each distinct text is keyed once and numbered by its slot, and the
// slots are ranked in the texts' order.
class TextSortKeys {
public:
    // The text's slot; the same text gives the same slot until clear().
    int slotOf(QByteArrayView utf8);
    QByteArrayView key(int slot) const { return m_keys[size_t(slot)]; }
    int size() const { return int(m_keys.size()); }
    // Ranks the slots that came since the last ranking among the rest: a
    // sort of the new ones and one merge.
    void rank();
    // A ranked slot's rank; equal texts share one.
    int rankOf(int slot) const { return m_rank[size_t(slot)]; }
    int rankedCount() const { return int(m_rank.size()); }
    void clear();

private:
    QHash<QByteArrayView, int> m_index; // views into m_texts
    std::deque<QByteArray> m_texts;
    std::deque<QByteArray> m_keys;
    std::vector<int> m_sorted; // the ranked slots in their keys' order
    std::vector<int> m_rank;   // by slot
};

} // namespace kelvo::text
