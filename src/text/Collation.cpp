#include "text/Collation.h"

#include <QHash>

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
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

int Sign(UCollationResult r)
{
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

} // namespace

Collation::Collation(Strength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* base = ucol_open("fa", &status);
    int32_t length = 0;
    const UChar* baseRules = U_SUCCESS(status) ? ucol_getRules(base, &length) : nullptr;
    // Latin text sorts before Persian, as on SQL Server: the tailoring's
    // reordering of the scripts is left out.
    const QString rules = QString::fromUtf16(baseRules, length).remove(QLatin1String("[reorder Arab]")) + ExtraRules();
    ucol_close(base);
    UParseError parseError{};
    m_collator = ucol_openRules(reinterpret_cast<const UChar*>(rules.utf16()), int32_t(rules.size()), UCOL_ON,
                                strength == CaseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY, &parseError, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("The Persian collation cannot be built: ") + u_errorName(status));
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
    return Sign(ucol_strcoll(m_collator, reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                             reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size())));
}

int Collation::compareUtf8(std::string_view a, std::string_view b) const
{
    a = WithoutTrailingBlanks(a);
    b = WithoutTrailingBlanks(b);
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
    // One key per distinct text; the distinct keys sorted give the ranks.
    QHash<QStringView, int> slotOf;
    std::vector<QByteArray> keys;
    std::vector<int> slots(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto it = slotOf.constFind(texts[i]);
        if (it == slotOf.constEnd()) {
            it = slotOf.insert(texts[i], int(keys.size()));
            keys.push_back(Collation::persian().sortKey(texts[i]));
        }
        slots[size_t(i)] = *it;
    }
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
    for (int& slot : slots)
        slot = rankOfSlot[size_t(slot)];
    return slots;
}

QByteArrayView TextSortKeys::of(QByteArrayView utf8)
{
    if (const auto it = m_index.constFind(utf8); it != m_index.constEnd())
        return m_keys[size_t(*it)];
    m_texts.emplace_back(utf8.toByteArray());
    m_keys.push_back(Collation::persian().sortKey(QString::fromUtf8(utf8)));
    m_index.insert(m_texts.back(), qsizetype(m_keys.size() - 1));
    return m_keys.back();
}

void TextSortKeys::clear()
{
    m_index.clear();
    m_texts.clear();
    m_keys.clear();
}

} // namespace kelvo::text
