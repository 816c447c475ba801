/*
 * Writes database-specific pieces of SQL text from a Dialect that holds only its kind, with each
 * method branching on isOracle(). Literal text goes through QuoteEscape and like patterns through
 * likeLiteral with the backslash escape. Folding happens on the SQL side through foldPersian and
 * on the user's side through text::FoldPersian, so both sides compare in the same form.
 */
#include "sql/SqlDialect.h"

#include "sql/SqlTokens.h"
#include "text/PersianText.h"

namespace kelvo::sql {

namespace {

// Must stay the same character that likeEscape names in its ESCAPE clause.
constexpr char16_t kEscape = u'\\';

} // namespace

QString QuoteEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (QChar c : text) {
        out += c;
        if (c == u'\'')
            out += c;
    }
    return out;
}

QString Dialect::text(const QString& value) const
{
    // O'Neil becomes N'O''Neil' on SQL Server and 'O''Neil' on Oracle.
    const QString quoted = u'\'' + QuoteEscape(value) + u'\'';
    return isOracle() ? quoted : u'N' + quoted;
}

QString Dialect::isNull(const QString& expression, const QString& fallback) const
{
    return (isOracle() ? QStringLiteral("NVL(") : QStringLiteral("isnull(")) + expression + u", " + fallback + u')';
}

QString Dialect::length(const QString& expression) const
{
    return (isOracle() ? QStringLiteral("length(") : QStringLiteral("len(")) + expression + u')';
}

QString Dialect::withQuotedAliases(const QString& statement) const
{
    if (!isOracle())
        return statement;
    const SqlTokens tokens(statement);
    QString out;
    out.reserve(statement.size());
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QStringView text = tokens.text(i);
        // Only a string token directly after the keyword as is rewritten. For example, 'a''b'
        // becomes "a'b": its doubled apostrophes are undone and any double quote is doubled for
        // the quoted name. Every other token is copied as it stands.
        if (tokens[i].kind == SqlToken::String && tokens.is(tokens.previous(i), QLatin1String("as"))) {
            QString name = text.mid(1, text.size() - 2).toString();
            name.replace(QLatin1String("''"), QLatin1String("'"));
            name.replace(QLatin1String("\""), QLatin1String("\"\""));
            out += u'"' + name + u'"';
        } else {
            out += text;
        }
    }
    return out;
}

QString Dialect::emptyList() const
{
    return isOracle() ? QStringLiteral("(SELECT NULL FROM DUAL WHERE 1 = 0)")
                      : QStringLiteral("(SELECT NULL WHERE 1 = 0)");
}

QString Dialect::foldPersian(const QString& expression) const
{
    const QList<text::FoldPair>& pairs = text::PersianFoldPairs();
    if (isOracle()) {
        QString from, to;
        for (const text::FoldPair& pair : pairs) {
            from += QChar(pair.from);
            to += QChar(pair.to);
        }
        return QStringLiteral("TRANSLATE(") + expression + u',' + text(from) + u',' + text(to) + u')';
    }
    // SQL Server before 2017 has no TRANSLATE: one REPLACE per character.
    QString folded = expression;
    // Each pass wraps the previous result, so the first pair ends innermost: pairs x→y and p→q
    // give REPLACE(REPLACE(col,N'x',N'y'),N'p',N'q').
    for (const text::FoldPair& pair : pairs)
        folded = QStringLiteral("REPLACE(") + folded + u',' + text(QString(QChar(pair.from))) + u',' +
                 text(QString(QChar(pair.to))) + u')';
    return folded;
}

QString Dialect::likeLiteral(const QString& value) const
{
    QString out;
    out.reserve(value.size() + 4);
    for (QChar c : value) {
        // On SQL Server, 5%_[ becomes 5\%\_\[; on Oracle the [ stays bare.
        if (c == u'%' || c == u'_' || c == kEscape || (c == u'[' && !isOracle()))
            out += kEscape;
        out += c;
    }
    return out;
}

QString Dialect::likeEscape()
{
    return QStringLiteral(" ESCAPE '\\'");
}

QString Dialect::containsText(const QString& column, const QString& userText) const
{
    // The user's text is folded, escaped for like and wrapped in % before it is quoted, so its
    // apostrophes are doubled after the like escapes are added.
    return foldPersian(column) + QStringLiteral(" like ") +
           text(u'%' + likeLiteral(text::FoldPersian(userText)) + u'%') + likeEscape();
}

QString Dialect::matchesBound(const QString& column) const
{
    return foldPersian(column) + QStringLiteral(" like ?") + likeEscape();
}

QString Dialect::boundLiteral(const QString& userText) const
{
    return likeLiteral(text::FoldPersian(userText));
}

} // namespace kelvo::sql
