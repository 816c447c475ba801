/*
 * Builds the select list of the report being designed from a select text or from a report's stored
 * English query. ScanSelectList splits the text into items, and a FarsiReader gives each item's
 * Persian reading. AppendSelectItem checks capacity and resolves each caption before appending.
 * MakeSelectDisplayText works on the text alone and shows each "~N" alias as the caption of the
 * item whose CaptionNumber matches.
 */
#include "query/SelectItems.h"

#include "platform/db/Connection.h"
#include "query/FarsiReading.h"
#include "query/StoreFullError.h"
#include "query/Vocabulary.h"
#include "repository/Captions.h"
#include "repository/StoredQuery.h"
#include "text/TextPrimitives.h"

namespace kelvo::query {

using namespace text;

namespace {
void AppendSelectItem(SelectItemList& list, db::Connection& db, FarsiReader& reader, const QString& expression,
                      int captionNumber, const QString& caption);
} // namespace

void ClearSelectItems(SelectItemList& list)
{
    list.items.clear();
}

void ParseSelectItems(SelectItemList& list, db::Connection& db, const QString& reportId, const QString& text)
{
    QString t = TrimBlanks(text);
    // A reportId other than -1 replaces text with the stored query's English when one is found; a
    // number that does not fit an int asks for report 0. With -1, reportNumber stays -1 and is
    // still passed to FarsiReader.
    const double id = LeadingNumber(reportId);
    int reportNumber = -1;
    if (id != -1) {
        if (!ToInt32(id, reportNumber))
            reportNumber = 0;
        const repository::StoredQuery stored = repository::LoadStoredQuery(db, reportNumber);
        if (stored.found)
            t = TrimBlanks(stored.english);
    }
    const QList<ScannedSelectItem> scanned = ScanSelectList(t);
    QStringList expressions;
    expressions.reserve(scanned.size());
    for (const ScannedSelectItem& item : scanned)
        expressions << item.expression;
    // The dictionary is read for the whole list at once, not once per item.
    FarsiReader reader(db, reportNumber);
    reader.prefetch(expressions);
    // Items go into a local list that replaces the caller's only at the end, so a throw from the
    // reader or a full list leaves the caller's list as it was.
    SelectItemList parsed;
    for (const ScannedSelectItem& item : scanned)
        AppendSelectItem(parsed, db, reader, item.expression, item.captionNumber, item.caption);
    list = std::move(parsed);
}

void AddSelectItem(SelectItemList& list, db::Connection& db, const QString& expression, int captionNumber,
                   const QString& caption)
{
    FarsiReader reader(db);
    AppendSelectItem(list, db, reader, expression, captionNumber, caption);
}

namespace {

void AppendSelectItem(SelectItemList& list, db::Connection& db, FarsiReader& reader, const QString& expression,
                      int captionNumber, const QString& caption)
{
    // The check comes before anything is built, so a full list is never changed.
    if (list.count() >= SelectItemList::kCapacity)
        throw StoreFullError(QStringLiteral("select list"), SelectItemList::kCapacity);
    SelectItem item;
    item.Caption = TrimBlanks(caption);
    // A caption number is resolved to its text here; the stored item then carries only that text,
    // and its CaptionNumber is set to -1.
    if (captionNumber >= 0)
        item.Caption = repository::GetCaptionText(db, captionNumber);
    item.EnglishText = expression;
    item.FarsiText = reader.expression(expression);
    item.CaptionNumber = -1;
    list.items.append(std::move(item));
}

} // namespace

QString MakeSelectDisplayText(const SelectItemList& list, const QString& selectText)
{
    QString s = selectText;
    qsizetype pos = 1;
    while (true) {
        // Positions are 1-based, and 0 means no tilde remains. For "~12, x", p is 1 and e stops at
        // the comma, so the token is "12".
        const qsizetype p = Find(s, u"~", Qt::CaseSensitive, pos);
        if (p == 0 || p > s.size())
            break;
        qsizetype j = p + 1; // 1-based
        while (j <= s.size() && s[j - 1] == u' ')
            ++j;
        qsizetype e = j;
        while (e <= s.size() && s[e - 1] != u' ' && s[e - 1] != u',')
            ++e;
        const QString token = Span(s, p + 1, e);
        const double number = LeadingNumber(token);
        QString caption;
        for (const SelectItem& item : list.items) {
            // No matching item leaves caption empty, so the alias becomes ''.
            if (item.CaptionNumber == number) {
                caption = item.Caption;
                break;
            }
        }
        // The alias is replaced where it was found, so that a caption that
        // itself holds "~N" text is never read again.
        const QString tilde = u'~' + token;
        const QString quoted = u'\'' + QuoteEscape(caption) + u'\'';
        const QStringView atTilde = QStringView(s).mid(p - 1);
        bool replaced = true;
        if (atTilde.startsWith(QString(tilde + u", ")))
            s.replace(p - 1, tilde.size() + 2, quoted + u", ");
        else if (atTilde.startsWith(QString(tilde + u' ')))
            s.replace(p - 1, tilde.size() + 1, quoted + u' ');
        else if (atTilde == tilde)
            s.replace(p - 1, tilde.size(), quoted);
        else
            replaced = false;
        // Without a replacement the search resumes one past the tilde, so each pass moves forward
        // and the loop ends.
        pos = replaced ? p + quoted.size() + 1 : p + 1;
    }
    return s;
}

} // namespace kelvo::query
