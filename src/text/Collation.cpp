#include "text/Collation.h"

#include <QHash>
#include <QtGlobal>

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace kelvo::text {

namespace {

// Added to the Persian tailoring: the Arabic letter forms are the Persian
// letters, and the digits of the three scripts are one digit at every
// strength (the tailoring keeps them apart by marks or case).
QString ExtraRules()
{
    QString rules = QStringLiteral("&\u06A9=\u0643&\u06CC=\u064A=\u0649");
    for (char16_t d = 0; d < 10; ++d)
        rules += QStringLiteral("&%1=%2=%3")
                     .arg(QChar(u'0' + d))
                     .arg(QChar(char16_t(0x06F0 + d)))
                     .arg(QChar(char16_t(0x0660 + d)));
    return rules;
}

// Blanks at the end do not count, as SQL Server pads the shorter text.
template <typename View>
View WithoutTrailingBlanks(View text)
{
    auto n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.first(n);
}

std::string_view WithoutTrailingBlanks(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The rank of each key among them, equal keys sharing one.
std::vector<int> RanksOfKeys(const std::deque<QByteArray>& keys)
{
    std::vector<int> bySlot(keys.size());
    std::iota(bySlot.begin(), bySlot.end(), 0);
    std::sort(bySlot.begin(), bySlot.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    std::vector<int> rankOfSlot(keys.size());
    int rank = -1;
    for (size_t k = 0; k < bySlot.size(); ++k) {
        if (k == 0 || keys[size_t(bySlot[k - 1])] != keys[size_t(bySlot[k])])
            ++rank;
        rankOfSlot[size_t(bySlot[k])] = rank;
    }
    return rankOfSlot;
}

// Where two byte strings first differ (the shorter one's length when one
// begins the other), eight bytes at a time.
size_t FirstDifference(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    size_t p = 0;
    for (; p + 8 <= n; p += 8) {
        quint64 x, y;
        std::memcpy(&x, a.data() + p, 8);
        std::memcpy(&y, b.data() + p, 8);
        if (x != y)
            return p + size_t(std::countr_zero(qToLittleEndian(x) ^ qToLittleEndian(y))) / 8;
    }
    while (p < n && a[p] == b[p])
        ++p;
    return p;
}

// The character at i when it takes one or two bytes (below U+0800), else
// one no plain letter has; next receives the position after it.
inline char32_t DecodeShort(std::string_view s, size_t i, size_t* next)
{
    const uchar lead = uchar(s[i]);
    if (lead < 0x80) {
        *next = i + 1;
        return lead;
    }
    if (lead >= 0xC2 && lead < 0xE0 && i + 1 < s.size() && (uchar(s[i + 1]) & 0xC0) == 0x80) {
        *next = i + 2;
        return char32_t(lead & 0x1F) << 6 | (uchar(s[i + 1]) & 0x3F);
    }
    *next = s.size(); // a longer character, or bytes that are no UTF-8: ICU decides
    return 0xFFFF;
}

int Sign(UCollationResult r)
{
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

} // namespace

Collation::Collation(Strength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* base = ucol_open("fa", &status);
    if (status == U_USING_DEFAULT_WARNING || status == U_USING_FALLBACK_WARNING)
        qWarning("ICU has no Persian collation: text sorts in Unicode's default order");
    int32_t length = 0;
    const UChar* baseRules = U_SUCCESS(status) ? ucol_getRules(base, &length) : nullptr;
    const QString rules = QString::fromUtf16(baseRules, length) + ExtraRules();
    ucol_close(base);
    status = U_ZERO_ERROR;
    UParseError parseError{};
    m_collator = ucol_openRules(reinterpret_cast<const UChar*>(rules.utf16()), int32_t(rules.size()), UCOL_ON,
                                strength == CaseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY, &parseError, &status);
    // Latin text sorts before Persian, as on SQL Server: the tailoring's
    // reordering of the scripts is undone.
    const int32_t none = UCOL_REORDER_CODE_NONE;
    ucol_setReorderCodes(m_collator, &none, 1, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("The Persian collation cannot be built: ") + u_errorName(status));
    RankPlainLetters(rules);
}

void Collation::RankPlainLetters(const QString& rules)
{
    m_primary.fill(-1);
    std::vector<char16_t> plain{u' '};
    for (char16_t c = u'0'; c <= u'9'; ++c)
        plain.push_back(c);
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        plain.insert(plain.end(), {c, char16_t(c + 32)});
    for (char16_t c = 0x0621; c <= 0x064A; ++c)
        if (c < 0x063B || c > 0x0640) // without the unassigned ones and the tatweel
            plain.push_back(c);
    for (char16_t c : {0x067E, 0x0686, 0x0698, 0x06A9, 0x06AF, 0x06CC})
        plain.push_back(c);
    for (char16_t d = 0; d < 10; ++d)
        plain.insert(plain.end(), {char16_t(0x06F0 + d), char16_t(0x0660 + d)});
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    UCollator* primary = ucol_openRules(reinterpret_cast<const UChar*>(rules.utf16()), int32_t(rules.size()), UCOL_ON,
                                        UCOL_PRIMARY, &parseError, &status);
    const int32_t none = UCOL_REORDER_CODE_NONE;
    ucol_setReorderCodes(primary, &none, 1, &status);
    if (U_FAILURE(status)) {
        ucol_close(primary);
        return; // every comparison goes to ICU
    }
    const auto order = [primary](char16_t a, char16_t b) {
        const UChar x = a, y = b;
        return ucol_strcoll(primary, &x, 1, &y, 1);
    };
    std::stable_sort(plain.begin(), plain.end(), [&](char16_t a, char16_t b) { return order(a, b) == UCOL_LESS; });
    qint16 rank = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && order(plain[i - 1], plain[i]) != UCOL_EQUAL)
            ++rank;
        m_primary[plain[i]] = rank;
    }
    ucol_close(primary);
}

// Two texts equal up to a and b: when both are plain letters of different
// primary weight, and neither is followed by a mark that could join it
// (nextSafe: the text ends there, or a plain letter or ASCII follows),
// their order is the texts' order at any strength. 0 when ICU must decide.
int Collation::quickCompare(char32_t a, char32_t b, bool nextSafeA, bool nextSafeB) const
{
    if (!nextSafeA || !nextSafeB || !isPlain(a) || !isPlain(b) || m_primary[a] == m_primary[b])
        return 0;
    return m_primary[a] < m_primary[b] ? -1 : 1;
}

Collation::~Collation()
{
    ucol_close(m_collator);
}

const Collation& Collation::persian(Strength strength)
{
    // ICU's compare and key functions are const and safe from any thread.
    static const Collation insensitive(CaseInsensitive);
    static const Collation sensitive(CaseSensitive);
    return strength == CaseSensitive ? sensitive : insensitive;
}

int Collation::compare(QStringView a, QStringView b) const
{
    a = WithoutTrailingBlanks(a);
    b = WithoutTrailingBlanks(b);
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype p = 0;
    while (p < n && a[p] == b[p])
        ++p;
    if (p == a.size() && p == b.size())
        return 0;
    if (p < n) {
        const auto safeAfter = [this](QStringView s, qsizetype at) {
            return at + 1 >= s.size() || s[at + 1].unicode() < 0x80 || isPlain(s[at + 1].unicode());
        };
        if (const int quick = quickCompare(a[p].unicode(), b[p].unicode(), safeAfter(a, p), safeAfter(b, p)))
            return quick;
    }
    return Sign(ucol_strcoll(m_collator, reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                             reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size())));
}

int Collation::compareUtf8(std::string_view a, std::string_view b) const
{
    a = WithoutTrailingBlanks(a);
    b = WithoutTrailingBlanks(b);
    size_t p = FirstDifference(a, b);
    const size_t n = std::min(a.size(), b.size());
    if (p == a.size() && p == b.size())
        return 0;
    if (p < n) {
        while (p > 0 && (uchar(a[p]) & 0xC0) == 0x80) // to the start of the character
            --p;
        size_t nextA = 0, nextB = 0;
        const char32_t ca = DecodeShort(a, p, &nextA), cb = DecodeShort(b, p, &nextB);
        const auto safeAt = [this](std::string_view s, size_t at) {
            size_t after = 0;
            return at >= s.size() || uchar(s[at]) < 0x80 || isPlain(DecodeShort(s, at, &after));
        };
        if (const int quick = quickCompare(ca, cb, safeAt(a, nextA), safeAt(b, nextB)))
            return quick;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(m_collator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
    if (U_FAILURE(status)) // not UTF-8: the bytes decide, as SQLite's own order would
        return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
    return Sign(r);
}

QByteArray Collation::sortKey(QStringView text) const
{
    text = WithoutTrailingBlanks(text);
    const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
    QByteArray key(qsizetype(text.size()) * 2 + 8, Qt::Uninitialized);
    int32_t n = ucol_getSortKey(m_collator, chars, int32_t(text.size()), reinterpret_cast<uint8_t*>(key.data()),
                                int32_t(key.size()));
    if (n > key.size()) {
        key.resize(n);
        n = ucol_getSortKey(m_collator, chars, int32_t(text.size()), reinterpret_cast<uint8_t*>(key.data()), n);
    }
    key.resize(n > 0 ? n - 1 : 0); // without the terminating zero
    return key;
}

void SortTexts(QStringList& texts)
{
    SortByText(texts, [](const QString& t) { return t; });
}

std::vector<qsizetype> SortedOrder(const QStringList& texts, bool descending)
{
    const std::vector<int> ranks = TextRanks(texts);
    std::vector<qsizetype> order(size_t(texts.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return descending ? ranks[size_t(a)] > ranks[size_t(b)] : ranks[size_t(a)] < ranks[size_t(b)];
    });
    return order;
}

std::vector<int> TextRanks(const QStringList& texts)
{
    // One key per distinct text.
    QHash<QStringView, int> slotOf;
    std::deque<QByteArray> keys;
    std::vector<int> slots(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto it = slotOf.constFind(texts[i]);
        if (it == slotOf.constEnd()) {
            it = slotOf.insert(texts[i], int(keys.size()));
            keys.push_back(Collation::persian().sortKey(texts[i]));
        }
        slots[size_t(i)] = *it;
    }
    const std::vector<int> rankOfSlot = RanksOfKeys(keys);
    for (int& slot : slots)
        slot = rankOfSlot[size_t(slot)];
    return slots;
}

int TextSortKeys::slotOf(QByteArrayView utf8)
{
    if (const auto it = m_index.constFind(utf8); it != m_index.constEnd())
        return *it;
    m_texts.emplace_back(utf8.toByteArray());
    m_keys.push_back(Collation::persian().sortKey(QString::fromUtf8(utf8)));
    const int slot = int(m_keys.size() - 1);
    m_index.insert(m_texts.back(), slot);
    return slot;
}

void TextSortKeys::rank()
{
    const size_t ranked = m_sorted.size();
    if (ranked == m_keys.size())
        return;
    const auto byKey = [this](int a, int b) { return m_keys[size_t(a)] < m_keys[size_t(b)]; };
    for (size_t slot = ranked; slot < m_keys.size(); ++slot)
        m_sorted.push_back(int(slot));
    std::sort(m_sorted.begin() + ptrdiff_t(ranked), m_sorted.end(), byKey);
    std::inplace_merge(m_sorted.begin(), m_sorted.begin() + ptrdiff_t(ranked), m_sorted.end(), byKey);
    m_rank.resize(m_keys.size());
    int rank = -1;
    for (size_t k = 0; k < m_sorted.size(); ++k) {
        if (k == 0 || m_keys[size_t(m_sorted[k - 1])] != m_keys[size_t(m_sorted[k])])
            ++rank;
        m_rank[size_t(m_sorted[k])] = rank;
    }
}

void TextSortKeys::clear()
{
    m_index.clear();
    m_texts.clear();
    m_keys.clear();
    m_sorted.clear();
    m_rank.clear();
}

} // namespace kelvo::text
