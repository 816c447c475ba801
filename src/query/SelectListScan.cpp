#include "query/SelectListScan.h"

#include "text/TextPrimitives.h"

namespace kelvo::query {

using namespace text;

namespace {

// A range [begin, end) of the scanned text, 0-based.
struct Range {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - begin; }
    bool isEmpty() const { return end <= begin; }
};

Range TrimRange(QStringView s, Range r)
{
    while (r.begin < r.end && s[r.begin] == u' ')
        ++r.begin;
    while (r.end > r.begin && s[r.end - 1] == u' ')
        --r.end;
    return r;
}

// The caption of a quoted alias. 'text' loses its enclosing quotes and has
// doubled quotes undoubled, so that a caption written with QuoteEscape reads
// back as it was; any other quotes are removed.
QString UnquoteCaption(QStringView alias)
{
    if (alias.size() >= 2 && alias.front() == u'\'' && alias.back() == u'\'') {
        QString inner = alias.mid(1, alias.size() - 2).toString();
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        return TrimBlanks(inner);
    }
    QString out = alias.toString();
    out.remove(u'\'');
    return TrimBlanks(out);
}

} // namespace

QList<ScannedSelectItem> ScanSelectList(const QString& q)
{
    QList<ScannedSelectItem> items;
    const QStringView s(q);
    Range t = TrimRange(s, {0, s.size()});
    if (!t.isEmpty())
        t = TrimRange(s, {std::min(t.begin + 6, t.end), t.end});

    while (!t.isEmpty()) {
        QStringView view = s.mid(t.begin, t.size());
        const qsizetype asAt = view.indexOf(u" as ");
        const qsizetype p = asAt < 0 ? 0 : asAt + 1; // 1-based, 0 when absent
        const QString expression = TrimBlanks(view.left(p));
        t.begin = std::min(t.begin + p + 2, t.end); // the text from position p + 3
        view = s.mid(t.begin, t.size());

        // A quoted alias is one token: commas, "from" and doubled quotes
        // inside it belong to the caption.
        qsizetype k = 0; // 1-based position of the comma that ends the item, else the rest's length
        qsizetype quoteAt = 0;
        while (quoteAt < view.size() && view[quoteAt] == u' ')
            ++quoteAt;
        if (quoteAt < view.size() && view[quoteAt] == u'\'') {
            qsizetype close = quoteAt + 1;
            QString caption;
            for (; close < view.size(); ++close) {
                if (view[close] != u'\'') {
                    caption += view[close];
                } else if (close + 1 < view.size() && view[close + 1] == u'\'') {
                    caption += u'\'';
                    ++close;
                } else {
                    break;
                }
            }
            const qsizetype end = std::min(close, view.size() - 1);
            const qsizetype commaAt = view.indexOf(u',', end);
            k = commaAt < 0 ? view.size() : commaAt + 1;
            items.append({expression, -1, TrimBlanks(caption), t.begin + end + 1});
        } else {
            const qsizetype commaAt = view.indexOf(u',');
            k = commaAt < 0 ? view.size() : commaAt + 1;
            Range alias = {t.begin, commaAt < 0 ? t.end : t.begin + commaAt};
            alias = TrimRange(s, alias);
            const qsizetype fromAt = s.mid(alias.begin, alias.size()).indexOf(u"from", 0, Qt::CaseInsensitive);
            if (fromAt >= 0)
                alias = TrimRange(s, {alias.begin, alias.begin + fromAt});
            const QStringView aliasText = s.mid(alias.begin, alias.size());

            if (aliasText.contains(u'\'')) {
                items.append({expression, -1, UnquoteCaption(aliasText), alias.end});
            } else {
                QString number = aliasText.toString();
                number.remove(u'~');
                int value = 0;
                if (IsNumber(number) && ToInt32(LeadingNumber(number), value))
                    items.append({expression, value, QString(), alias.end});
            }
        }

        if (view.size() - k > 0)
            t.begin += k;
        else
            t.begin = t.end;
    }
    return items;
}

} // namespace kelvo::query
