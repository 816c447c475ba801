/*
 * Turns SQL Server text into a flat list of token spans over a kept copy of the source, then lets
 * callers move through it: stepping past blanks and comments, testing words without regard to
 * case, matching parentheses and cutting out text between tokens. The free functions build on that
 * list. They split statements at top-level semicolons, unquote and follow dotted names, and gather
 * the tables and aliases named after FROM, JOIN, UPDATE and INTO. Tokens hold only offsets, so
 * every view and span comes from the SqlTokens object's own m_sql.
 */
#include "sql/SqlTokens.h"

#include <QStringList>

namespace kelvo::sql {

namespace {

bool isNameStart(QChar c)
{
    // '#' may start a name, so a temporary table such as #t lexes as one Word.
    return c.isLetter() || c == u'_' || c == u'#';
}

// Persian names take the zero-width non-joiner (the half-space) between
// the parts of a word, and its marks.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == QChar(0x200C) ||
           c.category() == QChar::Mark_NonSpacing;
}

// End of a literal or name that closes with `close`, a doubled close being
// part of it.
qsizetype endOfQuoted(const QString& s, qsizetype from, QChar close)
{
    qsizetype i = from;
    while (i < s.size()) {
        // A doubled close is skipped two at a time. From just inside 'it''s', the pair after "it"
        // is passed over and the result is the index just past the last quote. With no close, the
        // token runs to the end of the text.
        if (s[i] == close) {
            if (i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

} // namespace

// Each branch moves i forward by at least one character, so the loop ends, and the tokens lie end
// to end over the whole text.
SqlTokens::SqlTokens(const QString& sql) : m_sql(sql)
{
    const QString& s = m_sql;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto push = [this](SqlToken::Kind kind, qsizetype begin, qsizetype end) {
        m_tokens.push_back(SqlToken{kind, begin, end - begin});
    };
    while (i < n) {
        const qsizetype start = i;
        const QChar c = s[i];
        // At the end of the text d is a null QChar, so no two-character test can match past it.
        const QChar d = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            push(SqlToken::Space, start, i);
        } else if (c == u'-' && d == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            push(SqlToken::Comment, start, i);
        } else if (c == u'/' && d == u'*') {
            const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment takes the rest of the text.
            i = close < 0 ? n : close + 2;
            push(SqlToken::Comment, start, i);
        } else if (c == u'\'') {
            push(SqlToken::String, start, i = endOfQuoted(s, i + 1, u'\''));
        } else if ((c == u'N' || c == u'n') && d == u'\'') {
            push(SqlToken::NString, start, i = endOfQuoted(s, i + 2, u'\''));
        } else if (c == u'"') {
            push(SqlToken::QuotedName, start, i = endOfQuoted(s, i + 1, u'"'));
        } else if (c == u'[') {
            push(SqlToken::BracketName, start, i = endOfQuoted(s, i + 1, u']'));
        } else if (c == u'@') {
            // "@@name" takes both signs. A lone "@" still gives a one-character Variable.
            ++i;
            if (i < n && s[i] == u'@')
                ++i;
            while (i < n && isNamePart(s[i]))
                ++i;
            push(SqlToken::Variable, start, i);
        } else if (c.isDigit() || (c == u'.' && d.isDigit())) {
            if (c == u'0' && (d == u'x' || d == u'X')) {
                // "0x1F" ends after the F. A bare "0x" is still a two-character Number.
                i += 2;
                while (i < n && (s[i].isDigit() || QStringLiteral("abcdefABCDEF").contains(s[i])))
                    ++i;
            } else {
                // Dots are taken as they come, so "1.2.3" is a single Number.
                while (i < n && (s[i].isDigit() || s[i] == u'.'))
                    ++i;
                if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                    // The exponent is taken only when a digit follows it. "2e-3" is one Number,
                    // while in "2e" the 'e' is left to start a Word.
                    qsizetype j = i + 1;
                    if (j < n && (s[j] == u'+' || s[j] == u'-'))
                        ++j;
                    if (j < n && s[j].isDigit()) {
                        i = j;
                        while (i < n && s[i].isDigit())
                            ++i;
                    }
                }
            }
            push(SqlToken::Number, start, i);
        } else if (isNameStart(c)) {
            // "@" inside a name is part of it (Email@Work), never a variable.
            while (i < n && (isNamePart(s[i]) || s[i] == u'@'))
                ++i;
            push(SqlToken::Word, start, i);
        } else if (c == u'?') {
            // Digits after "?" belong to it, so "?1" is one numbered Placeholder.
            ++i;
            while (i < n && s[i].isDigit())
                ++i;
            push(SqlToken::Placeholder, start, i);
        } else {
            static const char* const pairs[] = {"<>", "<=", ">=", "!=", "||", "==", "!<", "!>"};
            // Any other character, ASCII or not, is a one-character Punct unless it pairs with the
            // next one, as "<>" does to make a single two-character token.
            qsizetype len = 1;
            for (const char* p : pairs)
                if (c == QLatin1Char(p[0]) && d == QLatin1Char(p[1]))
                    len = 2;
            push(SqlToken::Punct, start, i += len);
        }
    }
}

QStringView SqlTokens::text(qsizetype i) const
{
    const SqlToken& t = m_tokens[size_t(i)];
    // The view points into m_sql and stays valid only while this object lives.
    return QStringView(m_sql).mid(t.begin, t.length);
}

bool SqlTokens::isSignificant(qsizetype i) const
{
    const auto kind = m_tokens[size_t(i)].kind;
    return kind != SqlToken::Space && kind != SqlToken::Comment;
}

qsizetype SqlTokens::next(qsizetype i) const
{
    // next(-1) gives the first significant token, which is how TablesNamed starts its walk.
    for (++i; i < size(); ++i)
        if (isSignificant(i))
            return i;
    return -1;
}

qsizetype SqlTokens::previous(qsizetype i) const
{
    for (--i; i >= 0; --i)
        if (isSignificant(i))
            return i;
    return -1;
}

bool SqlTokens::is(qsizetype i, QLatin1StringView word) const
{
    // An index out of range, such as the -1 from next or previous, gives false. Callers can
    // therefore chain next() without checking it, and String tokens never match.
    if (i < 0 || i >= size())
        return false;
    const auto kind = m_tokens[size_t(i)].kind;
    return (kind == SqlToken::Word || kind == SqlToken::Punct) && text(i).compare(word, Qt::CaseInsensitive) == 0;
}

qsizetype SqlTokens::closing(qsizetype open) const
{
    int depth = 0;
    for (qsizetype i = open; i < size(); ++i) {
        // A parenthesis inside a literal, name or comment is not a Punct token, so it never
        // changes the depth.
        if (m_tokens[size_t(i)].kind != SqlToken::Punct)
            continue;
        const QStringView t = text(i);
        if (t == u"(")
            ++depth;
        else if (t == u")" && --depth == 0)
            return i;
    }
    return -1;
}

QString SqlTokens::span(qsizetype first, qsizetype last) const
{
    if (first < 0 || last < first)
        return {};
    const qsizetype begin = m_tokens[size_t(first)].begin;
    // last is inclusive, and the blanks and comments between the two tokens come along as the
    // source has them.
    const qsizetype end = m_tokens[size_t(last)].begin + m_tokens[size_t(last)].length;
    return m_sql.mid(begin, end - begin);
}

QStringList SplitStatements(const QString& text)
{
    const SqlTokens tokens(text);
    QStringList statements;
    int depth = 0;
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        if (end > start) {
            // The last statement is token end - 1. After a final ";", start equals the token
            // count, and the end > start test drops the empty remainder.
            const QString statement = tokens.span(start, end - 1).trimmed();
            if (!statement.isEmpty())
                statements << statement;
        }
    };
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != SqlToken::Punct)
            continue;
        const QStringView t = tokens.text(i);
        if (t == u"(")
            ++depth;
        else if (t == u")")
            depth = qMax(0, depth - 1);
        else if (t == u";" && depth == 0) {
            flush(i);
            start = i + 1;
        }
    }
    flush(tokens.size());
    return statements;
}

QString NameValue(const SqlTokens& tokens, qsizetype i)
{
    const QStringView t = tokens.text(i);
    switch (tokens[i].kind) {
    case SqlToken::BracketName:
        // An unclosed "[abc" has no closing bracket, so only the opening one is cut. "[a]]b]"
        // gives "a]b".
        return t.mid(1, t.endsWith(u']') ? t.size() - 2 : t.size() - 1)
            .toString()
            .replace(QLatin1String("]]"), QLatin1String("]"));
    case SqlToken::QuotedName:
        return t.mid(1, t.endsWith(u'"') ? t.size() - 2 : t.size() - 1)
            .toString()
            .replace(QLatin1String("\"\""), QLatin1String("\""));
    default:
        return t.toString();
    }
}

QString ObjectName(const SqlTokens& tokens, qsizetype i, qsizetype* last)
{
    QString name = NameValue(tokens, i);
    qsizetype end = i;
    // "db.dbo.[t]" gives "t", with last at the "[t]" token. A dot followed by something other than
    // a name, such as "*" in "x.*", ends the walk at the part before the dot.
    for (;;) {
        const qsizetype dot = tokens.next(end);
        if (!tokens.is(dot, QLatin1String(".")))
            break;
        const qsizetype part = tokens.next(dot);
        if (part < 0)
            break;
        const auto kind = tokens[part].kind;
        if (kind != SqlToken::Word && kind != SqlToken::BracketName && kind != SqlToken::QuotedName)
            break;
        name = NameValue(tokens, part);
        end = part;
    }
    if (last)
        *last = end;
    return name;
}

QString DoubleQuoted(const QString& name)
{
    // a"b becomes "a""b", with the inner quote doubled.
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool IsNameToken(const SqlTokens& t, qsizetype i)
{
    if (i < 0)
        return false;
    const auto kind = t[i].kind;
    return kind == SqlToken::Word || kind == SqlToken::BracketName || kind == SqlToken::QuotedName;
}

bool IsAnyWord(const SqlTokens& t, qsizetype i, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (t.is(i, QLatin1String(w)))
            return true;
    return false;
}

bool EndsTableItem(const SqlTokens& t, qsizetype i)
{
    return i < 0 || t[i].kind == SqlToken::Punct ||
           IsAnyWord(t, i,
                     {"where", "group", "order", "having", "join", "inner", "left", "right", "full", "outer", "cross",
                      "on", "union", "with", "as", "set"});
}

NamedTables TablesNamed(const SqlTokens& t)
{
    NamedTables named;
    bool inFrom = false;
    for (qsizetype i = t.next(-1); i >= 0; i = t.next(i)) {
        // A clause word or ")" closes the FROM list first, so commas in a select list or after a
        // subquery are not read as table separators.
        if (IsAnyWord(t, i, {"where", "group", "order", "having", "on", "union", "set"}) || t.is(i, QLatin1String(")")))
            inFrom = false;
        // tableFollows is computed before FROM sets inFrom, so a "," counts only when an earlier
        // FROM opened the list.
        const bool tableFollows =
            IsAnyWord(t, i, {"from", "join", "update", "into"}) || (inFrom && t.is(i, QLatin1String(",")));
        if (t.is(i, QLatin1String("from")))
            inFrom = true;
        if (!tableFollows)
            continue;
        const qsizetype name = t.next(i);
        if (!IsNameToken(t, name))
            continue;
        qsizetype last = name;
        const QString table = ObjectName(t, name, &last);
        named.tables << table;
        qsizetype alias = t.next(last);
        if (t.is(alias, QLatin1String("as")))
            alias = t.next(alias);
        // "FROM a x, b AS y WHERE" gives the tables a and b and the aliases x→a and y→b.
        // EndsTableItem keeps "FROM a WHERE" from taking WHERE as an alias.
        if (IsNameToken(t, alias) && !EndsTableItem(t, alias))
            named.aliases.insert(NameValue(t, alias).toCaseFolded(), table);
    }
    return named;
}

qsizetype FirstSelectItem(const SqlTokens& t, qsizetype select)
{
    qsizetype i = t.next(select);
    if (i >= 0 && (t.is(i, QLatin1StringView("distinct")) || t.is(i, QLatin1StringView("all"))))
        i = t.next(i);
    // "SELECT TOP (5) PERCENT a" returns the index of a. Without parentheses, TOP n steps over n,
    // and PERCENT, WITH and TIES are each skipped once, in that order.
    if (i >= 0 && t.is(i, QLatin1StringView("top"))) {
        i = t.next(i);
        if (i >= 0 && t.is(i, QLatin1StringView("(")))
            i = t.closing(i);
        i = i >= 0 ? t.next(i) : -1;
        for (const char* word : {"percent", "with", "ties"})
            if (i >= 0 && t.is(i, QLatin1StringView(word)))
                i = t.next(i);
    }
    return i;
}

} // namespace kelvo::sql
