/*
 * Converts between the digit and letter forms people type and the forms stored. FoldPersianChar
 * looks each character up in a pair table that PersianFoldPairs builds once, and FoldPersian
 * applies it across a text. The two digit functions shift code points by fixed offsets and do not
 * use the table.
 */
#include "text/PersianText.h"

namespace kelvo::text {

const QList<FoldPair>& PersianFoldPairs()
{
    static const QList<FoldPair> pairs = [] {
        QList<FoldPair> list{{u'\u064A', u'\u06CC'}, {u'\u0649', u'\u06CC'}, {u'\u0643', u'\u06A9'}};
        // Each pass adds two pairs: Persian U+06F0+d and Arabic-Indic U+0660+d, both mapped to
        // Latin '0'+d. So U+06F5 and U+0665 each fold to '5'.
        for (char16_t d = 0; d < 10; ++d) {
            list.append({char16_t(0x06F0 + d), char16_t(u'0' + d)});
            list.append({char16_t(0x0660 + d), char16_t(u'0' + d)});
        }
        return list;
    }();
    return pairs;
}

QString AsciiDigits(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return text;
}

QString PersianDigits(QString text)
{
    for (QChar& c : text)
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(0x06F0 + (c.unicode() - u'0')));
    return text;
}

char16_t FoldPersianChar(char16_t c)
{
    if (c < 0x0643) // below every letter and digit folded
        return c;
    for (const FoldPair& pair : PersianFoldPairs())
        if (c == pair.from)
            return pair.to;
    return c;
}

QString FoldPersian(QString text)
{
    for (QChar& c : text)
        c = QChar(FoldPersianChar(c.unicode()));
    return text;
}

} // namespace kelvo::text
