#include "platform/db/sqlite/EmbeddedDialect.h"

#include "platform/db/DbError.h"
#include "platform/db/sqlite/SqliteFunctions.h"
#include "platform/db/sqlite/StoreCollation.h"
#include "platform/db/sqlite/TsqlConvert.h"
#include "platform/db/sqlite/TsqlDates.h"
#include "platform/db/sqlite/TsqlLike.h"
#include "platform/db/sqlite/TsqlText.h"
#include "sql/SqlTokens.h"

#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace kelvo::db {

using sql::NamedTables;
using sql::NameValue;
using sql::ObjectName;
using sql::SqlToken;
using sql::SqlTokens;

namespace {

// Words that end an operand run around "+": a "+" beyond them belongs to
// another expression.
bool endsOperandRun(QStringView word)
{
    static const char* const words[] = {
        "select", "from",   "where",   "and",    "or",        "not",      "as",  "then",   "else",  "when",  "case",
        "end",    "like",   "is",      "in",     "between",   "on",       "by",  "having", "union", "set",   "values",
        "join",   "escape", "into",    "return", "declare",   "distinct", "top", "exists", "order", "group", "with",
        "desc",   "asc",    "collate", "except", "intersect", "all",      "any", "some",   "limit"};
    for (const char* w : words)
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Rewrites one statement text token by token; each token keeps its text
// unless replaced, and may be followed by inserted text.
class SqliteRewriter {
public:
    SqliteRewriter(const QString& sql, ColumnTypes* types)
        : m_tokens(sql), m_types(types), m_replaced(size_t(m_tokens.size()), false),
          m_consumed(size_t(m_tokens.size()), false), m_text(size_t(m_tokens.size())), m_after(size_t(m_tokens.size())),
          m_partner(size_t(m_tokens.size()), -1)
    {
        matchParentheses();
    }

    QString run()
    {
        numberPlaceholders();
        quoteBracketNames();
        // Before the clauses: TOP … PERCENT and WITH TIES copy the select's
        // text as these two passes leave it.
        rewriteDateLiterals();
        rewriteConcatenation();
        collateTextOperands();
        rewriteClauses();
        return assembled(0, m_tokens.size() - 1);
    }

private:
    struct PendingLimit {
        enum Kind { Rows, Percent, WithTies };
        int depth;
        QString count;
        Kind kind = Rows;
        // PERCENT and WITH TIES: the select's own text from here (its list)
        // is read again to count the rows the limit keeps.
        qsizetype bodyFrom = -1;
        bool distinct = false;
    };

    // The output of tokens from … to, as rewritten so far.
    QString assembled(qsizetype from, qsizetype to) const
    {
        QString out;
        for (qsizetype i = from; i <= to; ++i) {
            out += m_replaced[size_t(i)] ? m_text[size_t(i)] : m_tokens.text(i).toString();
            out += m_after[size_t(i)];
        }
        return out;
    }

    void replace(qsizetype i, const QString& text)
    {
        m_replaced[size_t(i)] = true;
        m_text[size_t(i)] = text;
    }
    void remove(qsizetype i) { replace(i, QString()); }
    void append(qsizetype i, const QString& text) { m_after[size_t(i)] += text; }
    bool isPunct(qsizetype i, const char* text) const
    {
        return i >= 0 && m_tokens[i].kind == SqlToken::Punct && m_tokens.text(i) == QLatin1String(text);
    }
    bool isName(qsizetype i) const
    {
        if (i < 0)
            return false;
        const auto kind = m_tokens[i].kind;
        return kind == SqlToken::Word || kind == SqlToken::BracketName || kind == SqlToken::QuotedName;
    }

    // Every "?" becomes "?N", N its place in the text, so that a value keeps
    // its meaning when a rewrite moves its placeholder (TOP ? becomes a
    // LIMIT at the end) and each statement of a batch binds its own values.
    void numberPlaceholders()
    {
        int number = 0;
        for (qsizetype i = 0; i < m_tokens.size(); ++i)
            if (m_tokens[i].kind == SqlToken::Placeholder)
                replace(i, QStringLiteral("?%1").arg(++number));
    }

    // [name] becomes "name": SQLite's brackets cannot hold a "]" ("]]").
    void quoteBracketNames()
    {
        for (qsizetype i = 0; i < m_tokens.size(); ++i)
            if (m_tokens[i].kind == SqlToken::BracketName)
                replace(i, sql::DoubleQuoted(NameValue(m_tokens, i)));
    }

    QString textOf(qsizetype i) const
    {
        return m_replaced[size_t(i)] ? m_text[size_t(i)] : m_tokens.text(i).toString();
    }

    void matchParentheses()
    {
        std::vector<qsizetype> open;
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            if (isPunct(i, "("))
                open.push_back(i);
            else if (isPunct(i, ")") && !open.empty()) {
                m_partner[size_t(i)] = open.back();
                m_partner[size_t(open.back())] = i;
                open.pop_back();
            }
        }
    }

    void flushLimits(std::vector<PendingLimit>& limits, int depth, qsizetype at)
    {
        while (!limits.empty() && limits.back().depth >= depth) {
            const PendingLimit& l = limits.back();
            if (at >= 0 && l.kind == PendingLimit::Rows) {
                append(at, QStringLiteral(" LIMIT ") + l.count);
            } else if (at >= 0 && l.kind == PendingLimit::Percent) {
                // n percent of the rows the select gives, rounded up.
                append(at, QStringLiteral(" LIMIT (SELECT CAST(ceil(count(*) * (") + l.count +
                               QStringLiteral(") / 100.0) AS INTEGER) FROM (") + selectWord(l) +
                               assembled(l.bodyFrom, at) + QStringLiteral("))"));
            } else if (at >= 0) {
                append(at, tiesLimit(l, at));
            }
            limits.pop_back();
        }
    }

    static QString selectWord(const PendingLimit& l)
    {
        return l.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    }

    // The next token from i at the same parenthesis level, -1 past to.
    qsizetype nextAtLevel(qsizetype i, qsizetype to) const
    {
        if (isPunct(i, "(") && m_partner[size_t(i)] >= 0)
            i = m_partner[size_t(i)];
        const qsizetype n = m_tokens.next(i);
        return n > to ? -1 : n;
    }

    // TOP n WITH TIES: the limit is the number of rows whose rank in the
    // ORDER BY is at most n. The keys are ranked over the select's own rows,
    // each key as an extra column of it, or by name where it names an alias
    // of the select list (an alias cannot be used inside that list).
    QString tiesLimit(const PendingLimit& l, qsizetype at) const
    {
        qsizetype listEnd = -1, order = -1;
        for (qsizetype k = l.bodyFrom; k >= 0; k = nextAtLevel(k, at)) {
            if (listEnd < 0 && m_tokens.is(k, QLatin1String("from")))
                listEnd = m_tokens.previous(k);
            if (m_tokens.is(k, QLatin1String("order")) && m_tokens.is(m_tokens.next(k), QLatin1String("by")))
                order = k;
        }
        if (order < 0)
            throw DbError(QStringLiteral("The TOP N WITH TIES clause is not allowed without a corresponding ORDER BY "
                                         "clause."),
                          1062, m_tokens.source());
        if (listEnd < 0)
            listEnd = m_tokens.previous(order);
        const QSet<QString> aliases = listAliases(l.bodyFrom, listEnd);
        QString extraColumns, keys;
        int n = 0;
        qsizetype keyFrom = m_tokens.next(m_tokens.next(order));
        for (qsizetype k = keyFrom; k >= 0; k = nextAtLevel(k, at)) {
            const qsizetype after = nextAtLevel(k, at);
            if (after >= 0 && !isPunct(after, ","))
                continue;
            // keyFrom … k is one key with its direction.
            qsizetype keyEnd = k;
            QString direction;
            if (m_tokens.is(k, QLatin1String("asc")) || m_tokens.is(k, QLatin1String("desc"))) {
                direction = u' ' + m_tokens.text(k).toString();
                keyEnd = m_tokens.previous(k);
            }
            if (keyEnd == keyFrom && m_tokens[keyFrom].kind == SqlToken::Number)
                throw DbError(QStringLiteral("The embedded store does not take TOP … WITH TIES ordered by a column "
                                             "number: name the column."),
                              0, m_tokens.source());
            const QString key = assembled(keyFrom, keyEnd).trimmed();
            if (keyEnd == keyFrom && isName(keyFrom) && aliases.contains(NameValue(m_tokens, keyFrom).toLower())) {
                keys += (n ? QStringLiteral(", ") : QString()) + key + direction;
            } else {
                extraColumns += QStringLiteral(", %1 AS kv_key%2").arg(key).arg(n);
                keys += QStringLiteral("%1kv_key%2%3").arg(n ? QStringLiteral(", ") : QString()).arg(n).arg(direction);
            }
            ++n;
            if (after < 0)
                break;
            keyFrom = m_tokens.next(after);
            k = after;
        }
        return QStringLiteral(" LIMIT (SELECT count(*) FROM (SELECT rank() OVER (ORDER BY ") + keys +
               QStringLiteral(") AS kv_rank FROM (") + selectWord(l) + assembled(l.bodyFrom, listEnd) + extraColumns +
               assembled(listEnd + 1, m_tokens.previous(order)) + QStringLiteral(")) WHERE kv_rank <= (") + l.count +
               QStringLiteral("))");
    }

    // The names a select list gives its items: "expr AS name" or "expr name".
    QSet<QString> listAliases(qsizetype from, qsizetype to) const
    {
        QSet<QString> names;
        for (qsizetype k = from; k >= 0; k = nextAtLevel(k, to)) {
            const qsizetype after = nextAtLevel(k, to);
            if ((after < 0 || isPunct(after, ",")) && isName(k) && k != from && !isPunct(m_tokens.previous(k), ".") &&
                !isPunct(m_tokens.previous(k), ","))
                names.insert(NameValue(m_tokens, k).toLower());
        }
        return names;
    }

    void rewriteClauses()
    {
        std::vector<PendingLimit> limits;
        int depth = 0;
        bool statementStart = true;
        qsizetype last = -1;
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            if (!m_tokens.isSignificant(i) || m_consumed[size_t(i)])
                continue;
            const QStringView t = m_tokens.text(i);
            switch (m_tokens[i].kind) {
            case SqlToken::Punct:
                if (t == u"(" && isName(m_tokens.previous(i)) && isHintList(i)) {
                    // "FROM t (NOLOCK)": the older spelling of a table hint.
                    consume(i, m_partner[size_t(i)]);
                    continue;
                }
                if (t == u"(") {
                    ++depth;
                } else if (t == u")") {
                    flushLimits(limits, depth, last);
                    depth = qMax(0, depth - 1);
                } else if (t == u";") {
                    flushLimits(limits, 0, last);
                    statementStart = true;
                    last = i;
                    continue;
                }
                break;
            case SqlToken::NString:
                if (!m_replaced[size_t(i)]) // a date literal is written already
                    replace(i, t.mid(1).toString());
                break;
            case SqlToken::Variable:
                if (t.compare(QLatin1String("@@identity"), Qt::CaseInsensitive) == 0)
                    replace(i, QStringLiteral("last_insert_rowid()"));
                else if (t.compare(QLatin1String("@@rowcount"), Qt::CaseInsensitive) == 0)
                    replace(i, QStringLiteral("changes()"));
                break;
            case SqlToken::Word:
            case SqlToken::BracketName:
                rewriteWord(i, depth, statementStart, limits);
                break;
            default:
                break;
            }
            statementStart = false;
            last = i;
        }
        flushLimits(limits, 0, last);
    }

    void rewriteWord(qsizetype i, int depth, bool statementStart, std::vector<PendingLimit>& limits)
    {
        const QString word = NameValue(m_tokens, i).toLower();
        const qsizetype next = m_tokens.next(i);
        const bool bracketed = m_tokens[i].kind == SqlToken::BracketName;
        if (word == u"information_schema" && isPunct(next, ".") && isName(m_tokens.next(next))) {
            // INFORMATION_SCHEMA.TABLES and its kin are views of the catalogue.
            const qsizetype view = m_tokens.next(next);
            remove(i);
            remove(next);
            replace(view, QStringLiteral("INFORMATION_SCHEMA_") + NameValue(m_tokens, view).toUpper());
            m_consumed[size_t(view)] = true;
            return;
        }
        if ((word == u"cross" || word == u"outer") && m_tokens.is(next, QLatin1String("apply"))) {
            rewriteApply(i, next, word == u"outer");
            return;
        }
        if (word == u"dbo" && isPunct(next, ".") && isName(m_tokens.next(next)) &&
            !isPunct(m_tokens.previous(i), ".")) {
            // "dbo.name": the embedded store has one schema.
            for (qsizetype k = i; k <= next; ++k)
                remove(k);
            return;
        }
        if (bracketed)
            return;
        if (word.startsWith(u'#')) {
            // A temporary table: SQLite's temp schema, under its own name,
            // gone with the connection as SQL Server's with the session.
            replace(i, u'"' + m_tokens.text(i).toString() + u'"');
            return;
        }
        if (statementStart && word == u"create" && m_tokens.is(next, QLatin1String("table"))) {
            if (m_tokens.text(m_tokens.next(next)).startsWith(u'#'))
                replace(next, QStringLiteral("TEMP TABLE"));
            collateTextColumns(next);
        }
        const bool call = isPunct(next, "(");
        if (call && (word == u"varchar" || word == u"nvarchar" || word == u"varbinary") &&
            m_tokens.is(m_tokens.next(next), QLatin1String("max"))) {
            // SQLite's type names take numbers only: (max) is kept as (-1).
            replace(m_tokens.next(next), QStringLiteral("-1"));
        } else if (call && isTextFunction(word)) {
            if (word == u"isnull")
                replace(i, QStringLiteral("ifnull"));
            else if (word == u"left" || word == u"right")
                replace(i, QStringLiteral("kv_") + word);
            // The text these give compares in the store's collation, as a
            // column's would: left(name,6)<>'sp_cft' is false for "SP_CFT…",
            // and ORDER BY substring(name, 2, 5) is in Persian order.
            if (m_partner[size_t(next)] >= 0)
                collateResult(m_partner[size_t(next)]);
        } else if (word == u"case") {
            if (const qsizetype end = caseEnd(i); end >= 0)
                collateResult(end);
        } else if (word == u"collate" && isName(next)) {
            replace(next, SqliteCollation(NameValue(m_tokens, next), m_tokens.source()));
            m_consumed[size_t(next)] = true;
        } else if (call && (word == u"datepart" || word == u"datename" || word == u"dateadd" || word == u"datediff")) {
            // The date part is a bare word in T-SQL: passed on as text.
            const qsizetype part = m_tokens.next(next);
            if (part >= 0 && m_tokens[part].kind == SqlToken::Word)
                replace(part, u'\'' + m_tokens.text(part).toString() + u'\'');
        } else if (call && (word == u"convert" || word == u"try_convert" || word == u"cast" || word == u"try_cast") &&
                   m_partner[size_t(next)] >= 0) {
            rewriteConversion(i, next, word.startsWith(u"try_"), word.endsWith(u"cast"));
        } else if (call && word == u"string_agg") {
            // string_agg(value, separator): SQLite's group_concat takes the same.
            replace(i, QStringLiteral("group_concat"));
        } else if (call && word == u"object_id" && m_partner[size_t(next)] >= 0) {
            replace(i, QStringLiteral("(SELECT id FROM sysobjects WHERE name = kv_object_name"));
            append(m_partner[size_t(next)], QStringLiteral(")"));
        } else if (word == u"with" && isPunct(next, "(") && isHintList(next)) {
            // WITH (NOLOCK) and its kin: the store has no locks to hint at.
            remove(i);
            consume(next, m_partner[size_t(next)]);
        } else if (word == u"offset" && !statementStart) {
            rewriteOffset(i);
        } else if (word == u"select") {
            rewriteTop(i, depth, limits);
        } else if (statementStart && word == u"delete") {
            if (isName(next) && !m_tokens.is(next, QLatin1String("from")))
                append(i, QStringLiteral(" FROM"));
        } else if (statementStart && word == u"insert") {
            rewriteInsert(i, next);
        } else if (statementStart && word == u"alter") {
            refuseDropConstraint(i);
            collateAddedColumns(i);
        }
    }

    // CROSS APPLY (derived table) alias → CROSS JOIN; OUTER APPLY → LEFT JOIN
    // … ON 1. That holds while the derived table does not refer to the tables
    // before it; SQLite has no lateral join, so a correlated one is refused.
    void rewriteApply(qsizetype word, qsizetype apply, bool outer)
    {
        const QString form = outer ? QStringLiteral("OUTER APPLY") : QStringLiteral("CROSS APPLY");
        const qsizetype open = m_tokens.next(apply);
        const qsizetype close = isPunct(open, "(") ? m_partner[size_t(open)] : -1;
        if (close < 0 || !startsSelect(m_tokens.next(open)))
            throw DbError(
                QStringLiteral("The embedded store takes %1 only on a derived table: (SELECT …) alias.").arg(form), 0,
                m_tokens.source());
        if (const QString outside = outsideQualifier(open, close); !outside.isEmpty())
            throw DbError(QStringLiteral("The embedded store does not take %1 on a derived table that refers to '%2' "
                                         "before it: write it as a join or a subquery.")
                              .arg(form, outside),
                          0, m_tokens.source());
        replace(word, outer ? QStringLiteral("LEFT") : QStringLiteral("CROSS"));
        replace(apply, QStringLiteral("JOIN"));
        if (outer) {
            qsizetype alias = m_tokens.next(close);
            if (m_tokens.is(alias, QLatin1String("as")))
                alias = m_tokens.next(alias);
            append(isName(alias) ? alias : close, QStringLiteral(" ON 1 = 1"));
        }
    }

    // A name used inside open … close only as a qualifier ("t.col") and never
    // given there as a table or alias: a reference to a table outside.
    QString outsideQualifier(qsizetype open, qsizetype close) const
    {
        QSet<QString> given, qualifiers;
        for (qsizetype k = m_tokens.next(open); k >= 0 && k < close; k = m_tokens.next(k)) {
            if (!isName(k) || isPunct(m_tokens.previous(k), "."))
                continue;
            (isPunct(m_tokens.next(k), ".") ? qualifiers : given).insert(NameValue(m_tokens, k).toLower());
        }
        for (const QString& q : qualifiers)
            if (!given.contains(q) && q != u"dbo" && q != u"information_schema")
                return q;
        return {};
    }

    // Table hints the store ignores, as SQL Server's names for them.
    bool isHintList(qsizetype open) const
    {
        static const char* const hints[] = {
            "nolock",  "readuncommitted", "readcommitted", "repeatableread", "serializable", "rowlock",  "paglock",
            "tablock", "tablockx",        "updlock",       "xlock",          "holdlock",     "readpast", "nowait"};
        const qsizetype close = m_partner[size_t(open)];
        if (close < 0)
            return false;
        bool any = false;
        for (qsizetype k = m_tokens.next(open); k >= 0 && k < close; k = m_tokens.next(k)) {
            if (isPunct(k, ","))
                continue;
            const bool hint = std::any_of(std::begin(hints), std::end(hints),
                                          [&](const char* h) { return m_tokens.is(k, QLatin1String(h)); });
            if (!hint)
                return false;
            any = true;
        }
        return any;
    }

    // CREATE TABLE: each text column in the store's collation.
    void collateTextColumns(qsizetype table)
    {
        qsizetype open = table;
        while (open >= 0 && !isPunct(open, "(") && !m_tokens.is(open, QLatin1String("as")))
            open = m_tokens.next(open);
        if (!isPunct(open, "("))
            return;
        for (const TokenEdit& edit : TextColumnCollations(m_tokens, open))
            applyEdit(edit);
    }

    // A value that ends at token last compares in the store's collation,
    // unless the statement names a collation for it.
    void collateResult(qsizetype last)
    {
        if (!sql::IsAnyWord(m_tokens, m_tokens.next(last), {"collate"}))
            append(last, QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation));
    }

    // The END of the CASE at token i; -1 when it has none.
    qsizetype caseEnd(qsizetype i) const
    {
        int depth = 0;
        for (qsizetype k = i; k >= 0; k = m_tokens.next(k)) {
            if (m_tokens.is(k, QLatin1String("case")))
                ++depth;
            else if (m_tokens.is(k, QLatin1String("end")) && --depth == 0)
                return k;
        }
        return -1;
    }

    static bool isTextFunction(const QString& word)
    {
        static const QSet<QString> names = {
            QStringLiteral("isnull"),   QStringLiteral("left"),      QStringLiteral("right"),
            QStringLiteral("nvl"),      QStringLiteral("substring"), QStringLiteral("upper"),
            QStringLiteral("lower"),    QStringLiteral("ltrim"),     QStringLiteral("rtrim"),
            QStringLiteral("trim"),     QStringLiteral("replace"),   QStringLiteral("stuff"),
            QStringLiteral("concat"),   QStringLiteral("reverse"),   QStringLiteral("replicate"),
            QStringLiteral("coalesce"), QStringLiteral("concat_ws"), QStringLiteral("substr"),
            QStringLiteral("format"),   QStringLiteral("str"),       QStringLiteral("char"),
            QStringLiteral("nchar"),    QStringLiteral("space"),     QStringLiteral("quotename"),
        };
        return names.contains(word);
    }

    // Text that comes from no column compares in the store's collation as
    // well: a text literal, and a variable, compared with anything but a
    // column (a column's own collation decides there, as on SQL Server, and
    // a date or number column's index stays of use), and a literal that is
    // a value of its own (a select item, a CASE result, a part of a
    // concatenation). Left alone are the arguments of functions and the items
    // of IN and VALUES lists, a literal the date rewrite wrote, an alias
    // ('x' after AS or after its expression), a column's DEFAULT, and the
    // statements SQLite does not run (EXEC, PRINT…).
    void collateTextOperands()
    {
        const QString collate = QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
        bool plain = true;
        bool statementStart = true;
        std::vector<qsizetype> open; // the "(" each token is inside
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            if (isPunct(i, ")") && !open.empty())
                open.pop_back();
            if (isPunct(i, "("))
                open.push_back(i);
            if (!m_tokens.isSignificant(i) || m_tokens[i].kind == SqlToken::Punct) {
                statementStart = statementStart || isPunct(i, ";");
                continue;
            }
            if (statementStart)
                plain = !sql::IsAnyWord(m_tokens, i, {"exec", "execute", "print", "raiserror", "declare"});
            statementStart = false;
            const bool literal = isText(i) && !m_replaced[size_t(i)];
            const bool variable =
                m_tokens[i].kind == SqlToken::Variable && !m_tokens.text(i).startsWith(QLatin1String("@@"));
            if (!plain || (!literal && !variable) || (literal && isAlias(i)))
                continue;
            if (!open.empty() && isListOrCall(open.back()) && !isComparison(m_tokens.previous(i)) &&
                !isComparison(m_tokens.next(i)))
                continue;
            const qsizetype partner = comparedWith(i);
            // A collation the statement names decides, as on SQL Server.
            const qsizetype after = m_tokens.next(i);
            const bool named = sql::IsAnyWord(m_tokens, after, {"collate"}) ||
                               (partner > i && sql::IsAnyWord(m_tokens, m_tokens.next(partner), {"collate"}));
            if (!named && (partner == kNotCompared ? literal : !isColumnReference(partner)))
                append(i, collate);
        }
    }

    static constexpr qsizetype kNotCompared = -2;

    // The token the value at i is compared with: the last token of the
    // operand before its comparison, or the first after; for a BETWEEN bound
    // the tested value; kNotCompared when the value is no operand of one.
    qsizetype comparedWith(qsizetype i) const
    {
        const qsizetype before = m_tokens.previous(i);
        if (const qsizetype between = betweenOf(i); between >= 0) {
            const qsizetype tested = m_tokens.previous(between);
            return sql::IsAnyWord(m_tokens, tested, {"not"}) ? m_tokens.previous(tested) : tested;
        }
        if (isComparison(before))
            return m_tokens.previous(before);
        qsizetype op = m_tokens.next(i);
        if (sql::IsAnyWord(m_tokens, op, {"not"}))
            op = m_tokens.next(op);
        if (isComparison(op) || sql::IsAnyWord(m_tokens, op, {"in", "between"}))
            return m_tokens.next(op);
        return kNotCompared;
    }

    // A literal that names the item before it: "expr 'name'" (no operator
    // between), or "expr AS 'name'"; and a column's "DEFAULT 'x'".
    bool isAlias(qsizetype i) const
    {
        const qsizetype before = m_tokens.previous(i);
        if (before < 0 || sql::IsAnyWord(m_tokens, before, {"as", "default", "end"}))
            return before >= 0;
        switch (m_tokens[before].kind) {
        case SqlToken::Punct:
            return isPunct(before, ")");
        case SqlToken::Number:
        case SqlToken::String:
        case SqlToken::NString:
        case SqlToken::QuotedName:
        case SqlToken::BracketName:
        case SqlToken::Variable:
            return true;
        default:
            return isColumnName(before) &&
                   !sql::IsAnyWord(m_tokens, before, {"if", "while", "begin", "print", "raiserror", "throw", "go"});
        }
    }

    // Whether the "(" at open holds a function's arguments or a list (IN,
    // VALUES), not a subquery or a parenthesised expression.
    bool isListOrCall(qsizetype open) const
    {
        const qsizetype first = m_tokens.next(open);
        return isName(m_tokens.previous(open)) && !sql::IsAnyWord(m_tokens, first, {"select", "with"});
    }

    // Whether the operand that ends (or begins) at token i is a column: a
    // name that is no keyword and no call.
    bool isColumnReference(qsizetype i) const { return isColumnName(i) && !isPunct(m_tokens.next(i), "("); }

    void consume(qsizetype from, qsizetype to)
    {
        for (qsizetype k = from; k >= 0 && k <= to; ++k) {
            remove(k);
            m_consumed[size_t(k)] = true;
        }
    }

    // "OFFSET n ROWS [FETCH NEXT m ROWS ONLY]" → "LIMIT m OFFSET n" (m is -1,
    // no limit, without FETCH). Placeholders are numbered, so the swap keeps
    // each value with its mark.
    void rewriteOffset(qsizetype offset)
    {
        const qsizetype count = m_tokens.next(offset);
        const qsizetype rows = m_tokens.next(count);
        if (count < 0 || !(m_tokens.is(rows, QLatin1String("rows")) || m_tokens.is(rows, QLatin1String("row"))))
            return;
        QString limit = QStringLiteral("-1");
        qsizetype end = rows;
        const qsizetype fetch = m_tokens.next(rows);
        if (m_tokens.is(fetch, QLatin1String("fetch"))) {
            const qsizetype next = m_tokens.next(fetch);
            const qsizetype taken = m_tokens.next(next);
            const qsizetype unit = m_tokens.next(taken);
            const qsizetype only = m_tokens.next(unit);
            if (!(m_tokens.is(next, QLatin1String("next")) || m_tokens.is(next, QLatin1String("first"))) || taken < 0 ||
                !(m_tokens.is(unit, QLatin1String("rows")) || m_tokens.is(unit, QLatin1String("row"))) ||
                !m_tokens.is(only, QLatin1String("only")))
                return;
            limit = textOf(taken);
            end = only;
        }
        replace(offset, QStringLiteral("LIMIT ") + limit + QStringLiteral(" OFFSET"));
        consume(rows, end);
    }

    // convert(type, value[, style]) and cast(value AS type), and their try_
    // forms, become kv_convert('type', value[, style]) (kv_try_convert): SQLite's
    // own CAST would take '2024-03-15' for the number 2024.
    void rewriteConversion(qsizetype word, qsizetype open, bool tryForm, bool cast)
    {
        const qsizetype close = m_partner[size_t(open)];
        qsizetype first = -1, last = -1; // the type's tokens
        if (cast) {
            qsizetype as = -1;
            for (qsizetype k = m_tokens.next(open); k >= 0 && k < close; k = m_tokens.next(k)) {
                if (isPunct(k, "(") && m_partner[size_t(k)] >= 0)
                    k = m_partner[size_t(k)];
                else if (m_tokens.is(k, QLatin1String("as")))
                    as = k;
            }
            if (as < 0)
                return;
            first = m_tokens.next(as);
            last = m_tokens.previous(close);
            // From the blank before AS to the type's end.
            for (qsizetype k = m_tokens.previous(as) + 1; k <= last; ++k) {
                remove(k);
                m_consumed[size_t(k)] = true;
            }
        } else {
            first = m_tokens.next(open);
            for (qsizetype k = first; k >= 0 && k < close; k = m_tokens.next(k)) {
                if (isPunct(k, "(") && m_partner[size_t(k)] >= 0)
                    k = m_partner[size_t(k)];
                if (isPunct(m_tokens.next(k), ",") || m_tokens.next(k) == close) {
                    last = k;
                    break;
                }
            }
        }
        if (first < 0 || last < first)
            return;
        QString type;
        for (qsizetype k = first; k <= last; ++k)
            if (m_tokens.isSignificant(k))
                type += m_tokens.text(k);
        replace(word, tryForm ? QStringLiteral("kv_try_convert") : QStringLiteral("kv_convert"));
        // Converted to text, the value compares in the store's collation.
        if (IsTextTypeName(type.section(u'(', 0, 0)))
            collateResult(close);
        if (cast) {
            append(open, u'\'' + type + QStringLiteral("', "));
            return;
        }
        for (qsizetype k = first; k <= last; ++k) {
            remove(k);
            m_consumed[size_t(k)] = true;
        }
        replace(first, u'\'' + type + u'\'');
    }

    // "Select [Distinct] top N …" → "Select [Distinct] … LIMIT N".
    void rewriteTop(qsizetype select, int depth, std::vector<PendingLimit>& limits)
    {
        qsizetype k = m_tokens.next(select);
        const bool distinct = m_tokens.is(k, QLatin1String("distinct"));
        if (distinct || m_tokens.is(k, QLatin1String("all")))
            k = m_tokens.next(k);
        if (!m_tokens.is(k, QLatin1String("top")))
            return;
        qsizetype n = m_tokens.next(k);
        qsizetype lastOfCount = n;
        if (isPunct(n, "(")) {
            lastOfCount = m_partner[size_t(n)];
            n = m_tokens.next(n);
            if (lastOfCount < 0 || m_tokens.next(n) != lastOfCount)
                return;
        }
        if (n < 0 || (m_tokens[n].kind != SqlToken::Number && m_tokens[n].kind != SqlToken::Placeholder))
            return;
        qsizetype after = m_tokens.next(lastOfCount);
        const bool percent = m_tokens.is(after, QLatin1String("percent"));
        if (percent)
            after = m_tokens.next(after);
        PendingLimit limit{depth, textOf(n), percent ? PendingLimit::Percent : PendingLimit::Rows, after, distinct};
        if (m_tokens.is(after, QLatin1String("with")) && m_tokens.is(m_tokens.next(after), QLatin1String("ties"))) {
            if (percent)
                throw DbError(QStringLiteral("The embedded store does not take TOP … PERCENT WITH TIES."), 0,
                              m_tokens.source());
            after = m_tokens.next(m_tokens.next(after));
            limit.kind = PendingLimit::WithTies;
            limit.bodyFrom = after;
        }
        limits.push_back(limit);
        const qsizetype end = after < 0 ? m_tokens.size() : after;
        for (qsizetype j = k; j < end; ++j)
            remove(j);
    }

    // "insert t (…)" → "INSERT INTO t (…)"; "(Select …)" as the source loses
    // its parentheses.
    void rewriteInsert(qsizetype insert, qsizetype next)
    {
        qsizetype table = -1;
        if (m_tokens.is(next, QLatin1String("into")))
            table = m_tokens.next(next);
        else if (m_tokens.is(next, QLatin1String("or")))
            return;
        else if (isName(next)) {
            append(insert, QStringLiteral(" INTO"));
            table = next;
        }
        if (!isName(table))
            return;
        qsizetype last = table;
        ObjectName(m_tokens, table, &last);
        qsizetype p = m_tokens.next(last);
        if (!isPunct(p, "("))
            return;
        if (!startsSelect(m_tokens.next(p))) {
            const qsizetype columnsEnd = m_partner[size_t(p)];
            if (columnsEnd < 0)
                return;
            p = m_tokens.next(columnsEnd);
            if (!isPunct(p, "(") || !startsSelect(m_tokens.next(p)))
                return;
        }
        if (m_partner[size_t(p)] < 0)
            return;
        remove(p);
        remove(m_partner[size_t(p)]);
    }

    bool startsSelect(qsizetype i) const
    {
        return m_tokens.is(i, QLatin1String("select")) || m_tokens.is(i, QLatin1String("with"));
    }

    // ALTER TABLE t ADD [COLUMN] c type …, …: each text column added in the
    // store's collation.
    void collateAddedColumns(qsizetype alter)
    {
        qsizetype add = m_tokens.next(alter);
        while (add >= 0 && !sql::IsAnyWord(m_tokens, add, {"add", "drop", "alter", "rename"}) && !isPunct(add, ";"))
            add = m_tokens.next(add);
        if (!sql::IsAnyWord(m_tokens, add, {"add"}))
            return;
        qsizetype first = m_tokens.next(add);
        if (sql::IsAnyWord(m_tokens, first, {"column"}))
            first = m_tokens.next(first);
        qsizetype end = first;
        while (end >= 0 && !isPunct(end, ";"))
            end = nextAtLevel(end, m_tokens.size());
        for (const TokenEdit& edit : ColumnListCollations(m_tokens, first, end < 0 ? m_tokens.size() : end))
            applyEdit(edit);
    }

    void applyEdit(const TokenEdit& edit)
    {
        if (edit.last < edit.first)
            append(edit.first, edit.text);
        else
            consume(edit.first, edit.last);
    }

    void refuseDropConstraint(qsizetype alter)
    {
        const qsizetype table = m_tokens.next(alter);
        if (!m_tokens.is(table, QLatin1String("table")))
            return;
        qsizetype nameEnd = -1;
        const QString tableName = ObjectName(m_tokens, m_tokens.next(table), &nameEnd);
        const qsizetype drop = m_tokens.next(nameEnd);
        const qsizetype constraint = m_tokens.next(drop);
        if (!m_tokens.is(drop, QLatin1String("drop")) || !m_tokens.is(constraint, QLatin1String("constraint")))
            return;
        const qsizetype name = m_tokens.next(constraint);
        const QString constraintName = name >= 0 ? NameValue(m_tokens, name) : QString();
        throw DbError(QStringLiteral("Could not drop constraint '%1' of table '%2': the embedded store keeps "
                                     "constraints inside the table definition and cannot drop them.")
                          .arg(constraintName, tableName),
                      3727, m_tokens.source());
    }

    // A date literal compared with a date column compares as a date, as SQL
    // Server converts it to the column's type. The store keeps dates as ISO
    // text ("2024-03-15", "2024-03-15 10:30:00.123"), so the literal becomes
    // ISO bounds that hold for every precision: "d = '20240315'" becomes
    // "d BETWEEN '2024-03-15' AND '2024-03-15 00:00:00.0000000'", and
    // "d < '03/15/2024'" becomes "d < '2024-03-15'". Constants keep the
    // column's index in use. Only columns declared with a date type take
    // part: a text column (a Persian date such as '1403/01/15') compares as
    // text. An assignment in an UPDATE's SET list is no comparison.
    void rewriteDateLiterals()
    {
        if (!m_types)
            return;
        std::optional<NamedTables> named;
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            if (!isText(i))
                continue;
            const qsizetype before = m_tokens.previous(i), after = m_tokens.next(i);
            qsizetype refFirst = -1, refLast = -1, op = -1;
            bool reversed = false, lowerBound = false, upperBound = false;
            if (isComparison(before) && !isPunct(after, "+") && !isPunct(after, "||")) {
                op = before;
                refLast = m_tokens.previous(before);
                refFirst = columnReferenceEndingAt(refLast);
            } else if (isComparison(after) && !isPunct(before, "+") && !isPunct(before, "||")) {
                op = after;
                refFirst = m_tokens.next(after);
                refLast = columnReferenceStartingAt(refFirst);
                reversed = true;
                if (refLast < 0)
                    refFirst = -1;
            } else if (const qsizetype between = betweenOf(i); between >= 0) {
                lowerBound = m_tokens.is(before, QLatin1String("between"));
                upperBound = !lowerBound;
                refLast = m_tokens.previous(between);
                if (m_tokens.is(refLast, QLatin1String("not")))
                    refLast = m_tokens.previous(refLast);
                refFirst = columnReferenceEndingAt(refLast);
            }
            if (refFirst < 0 || (op >= 0 && isPunct(op, "=") && inSetList(op)))
                continue;
            const std::optional<ReadDate> date = ParseSqlServerDate(textValue(i));
            if (!date)
                continue;
            if (!named)
                named = sql::TablesNamed(m_tokens);
            if (!isDateColumn(*named, refFirst, refLast))
                continue;
            const DateBounds bounds = boundsOf(*date);
            if (lowerBound || upperBound) {
                replace(i, quoted(lowerBound ? bounds.lower : bounds.upper));
                continue;
            }
            QString opText = m_tokens.text(op).toString();
            if (reversed) // "'L' < d" is "d > 'L'"
                opText = opText == u"<"    ? QStringLiteral(">")
                         : opText == u">"  ? QStringLiteral("<")
                         : opText == u"<=" ? QStringLiteral(">=")
                         : opText == u">=" ? QStringLiteral("<=")
                                           : opText;
            QString condition;
            if (opText == u"=" || opText == u"<>" || opText == u"!=")
                condition = (opText == u"=" ? QStringLiteral("BETWEEN ") : QStringLiteral("NOT BETWEEN ")) +
                            quoted(bounds.lower) + QStringLiteral(" AND ") + quoted(bounds.upper);
            else
                condition = opText + u' ' + quoted(opText == u">=" || opText == u"<" ? bounds.lower : bounds.upper);
            // The comparison is written after the column, which stays as it
            // is for the passes after this one.
            if (reversed) {
                consume(i, op);
                append(refLast, u' ' + condition);
            } else {
                // The operator keeps its place, so that a LIMIT the clauses
                // add after the last token comes after the condition.
                consume(m_tokens.next(op), i);
                replace(op, condition);
            }
        }
    }

    // The ISO text a date literal is compared as: its lower bound (the
    // date alone at midnight, which sorts before any time of that day) and
    // its upper bound (the time with seven digits of fraction, which sorts
    // after every shorter form of the same time).
    struct DateBounds {
        QString lower, upper;
    };
    static DateBounds boundsOf(const ReadDate& date)
    {
        const QDate day = date.when.date();
        const QTime time = date.when.time();
        const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
        const QString timeText = time.toString(QStringLiteral("HH:mm:ss"));
        const QString fraction = time.toString(QStringLiteral("zzz")) + QStringLiteral("0000");
        const bool midnight = time == QTime(0, 0);
        return {midnight ? dayText
                         : dayText + u' ' + timeText +
                               (time.msec() ? u'.' + time.toString(QStringLiteral("zzz")) : QString()),
                dayText + u' ' + timeText + u'.' + fraction};
    }

    static QString quoted(const QString& text) { return u'\'' + text + u'\''; }

    // Whether the reference first … last names a column declared as a date:
    // through its qualifier (a table or an alias), or, unqualified, in one
    // of the tables the statement names.
    bool isDateColumn(const NamedTables& named, qsizetype first, qsizetype last) const
    {
        const QString column = NameValue(m_tokens, last);
        if (first != last) {
            const QString qualifier = NameValue(m_tokens, m_tokens.previous(m_tokens.previous(last)));
            return m_types->isDateColumn(named.aliases.value(qualifier.toCaseFolded(), qualifier), column);
        }
        return std::any_of(named.tables.begin(), named.tables.end(),
                           [&](const QString& table) { return m_types->isDateColumn(table, column); });
    }

    // Whether the "=" at op assigns in an UPDATE's SET list: a SET comes
    // before it, at its level, with no WHERE, FROM or SELECT between.
    bool inSetList(qsizetype op) const
    {
        for (qsizetype k = m_tokens.previous(op); k >= 0; k = m_tokens.previous(k)) {
            if (isPunct(k, ")") && m_partner[size_t(k)] >= 0) {
                k = m_partner[size_t(k)];
                continue;
            }
            if (isPunct(k, "(") || isPunct(k, ";"))
                return false;
            if (m_tokens.is(k, QLatin1String("set")))
                return true;
            if (m_tokens.is(k, QLatin1String("where")) || m_tokens.is(k, QLatin1String("from")) ||
                m_tokens.is(k, QLatin1String("select")) || m_tokens.is(k, QLatin1String("when")))
                return false;
        }
        return false;
    }

    bool isComparison(qsizetype i) const
    {
        for (const char* op : {"=", "<>", "!=", "<", "<=", ">", ">=", "!<", "!>"})
            if (isPunct(i, op))
                return true;
        return false;
    }

    // The BETWEEN whose bounds the literal at i is one of; -1 when none.
    qsizetype betweenOf(qsizetype i) const
    {
        const qsizetype before = m_tokens.previous(i);
        if (m_tokens.is(before, QLatin1String("between")))
            return before;
        if (m_tokens.is(before, QLatin1String("and")) && isText(m_tokens.previous(before)) &&
            m_tokens.is(m_tokens.previous(m_tokens.previous(before)), QLatin1String("between")))
            return m_tokens.previous(m_tokens.previous(before));
        return -1;
    }

    // A column's name: a name that is no keyword.
    bool isColumnName(qsizetype i) const
    {
        if (!isName(i))
            return false;
        return m_tokens[i].kind != SqlToken::Word ||
               !(endsOperandRun(m_tokens.text(i)) || m_tokens.is(i, QLatin1String("null")));
    }

    // The first token of the column reference ("name", "t.name") that ends
    // at last; -1 when there is none.
    qsizetype columnReferenceEndingAt(qsizetype last) const
    {
        if (!isColumnName(last) || isPunct(m_tokens.next(last), "("))
            return -1;
        qsizetype first = last;
        while (isPunct(m_tokens.previous(first), ".") && isName(m_tokens.previous(m_tokens.previous(first))))
            first = m_tokens.previous(m_tokens.previous(first));
        return first;
    }

    // The last token of the column reference that starts at first; -1 when
    // there is none (a function call is none).
    qsizetype columnReferenceStartingAt(qsizetype first) const
    {
        if (!isColumnName(first) || isPunct(m_tokens.previous(first), "."))
            return -1;
        qsizetype last = first;
        while (isPunct(m_tokens.next(last), ".") && isName(m_tokens.next(m_tokens.next(last))))
            last = m_tokens.next(m_tokens.next(last));
        return isPunct(m_tokens.next(last), "(") ? -1 : last;
    }

    // The value of a text literal: its quotes gone, a doubled quote made one.
    QString textValue(qsizetype i) const
    {
        QStringView t = m_tokens.text(i);
        if (t.startsWith(u'N') || t.startsWith(u'n'))
            t = t.mid(1);
        return t.mid(1, t.size() - 2).toString().replace(QStringLiteral("''"), QStringLiteral("'"));
    }

    // SQL Server's "+" joins texts. Where a text literal stands next to a
    // "+", every "+" of that operand run becomes "||".
    void rewriteConcatenation()
    {
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            if (!isPunct(i, "+") || m_replaced[size_t(i)])
                continue;
            if (isText(m_tokens.previous(i)) || isText(m_tokens.next(i)))
                concatenateRun(i);
        }
    }

    bool isText(qsizetype i) const
    {
        return i >= 0 && (m_tokens[i].kind == SqlToken::String || m_tokens[i].kind == SqlToken::NString);
    }

    void concatenateRun(qsizetype plus)
    {
        replace(plus, QStringLiteral("||"));
        for (int direction : {-1, 1}) {
            qsizetype j = plus;
            for (;;) {
                j = direction < 0 ? m_tokens.previous(j) : m_tokens.next(j);
                if (j < 0)
                    break;
                const auto kind = m_tokens[j].kind;
                if (kind == SqlToken::Punct) {
                    if (isPunct(j, "+"))
                        replace(j, QStringLiteral("||"));
                    else if (isPunct(j, direction < 0 ? ")" : "(") && m_partner[size_t(j)] >= 0)
                        j = m_partner[size_t(j)];
                    else if (!isPunct(j, "."))
                        break;
                } else if (kind == SqlToken::Word && endsOperandRun(m_tokens.text(j))) {
                    break;
                }
            }
        }
    }

    SqlTokens m_tokens;
    ColumnTypes* m_types; // null: no column is known to hold dates
    std::vector<bool> m_replaced;
    std::vector<bool> m_consumed; // taken into a rewrite of the tokens before them
    std::vector<QString> m_text;
    std::vector<QString> m_after;
    std::vector<qsizetype> m_partner; // matching parenthesis, -1 when none
};

// --- SQL Server functions -------------------------------------------------

// left(text, n) / right(text, n): characters from one end; NULL in, NULL out.
template <bool FromLeft>
void sideFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_error(ctx,
                             FromLeft ? "Invalid length parameter passed to the left function."
                                      : "Invalid length parameter passed to the right function.",
                             -1);
        return;
    }
    const QString s = ArgumentText(argv[0]);
    ResultText(ctx, FromLeft ? s.left(qsizetype(n)) : s.right(qsizetype(n)));
}

// len(text): characters without the trailing blanks.
void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = ArgumentText(argv[0]);
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    sqlite3_result_int64(ctx, n);
}

// nvl(a, b): a unless it is NULL.
void nvlFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

void scopeIdentityFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int64(ctx, sqlite3_last_insert_rowid(sqlite3_context_db_handle(ctx)));
}

// kv_object_name('dbo.[tblX]'): the bare object name Object_id looks up.
void objectNameFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const SqlTokens tokens(ArgumentText(argv[0]).trimmed());
    const qsizetype first = tokens.next(-1);
    ResultText(ctx, first < 0 ? QString() : ObjectName(tokens, first));
}

} // namespace

QString RewriteForSqlite(const QString& sql, ColumnTypes* types)
{
    return SqliteRewriter(sql, types).run();
}

void InstallDialectFunctions(sqlite3* db)
{
    CreateFunction(db, "kv_left", 2, sideFunction<true>);
    CreateFunction(db, "kv_right", 2, sideFunction<false>);
    CreateFunction(db, "len", 1, lenFunction);
    CreateFunction(db, "nvl", 2, nvlFunction);
    InstallDateFunctions(db);
    InstallConvertFunctions(db);
    InstallTextFunctions(db);
    CreateFunction(db, "scope_identity", 0, scopeIdentityFunction, false);
    CreateFunction(db, "kv_object_name", 1, objectNameFunction);
    // LIKE as SQL Server's: classes in brackets, letters without regard to case.
    InstallLikeFunction(db);
}

} // namespace kelvo::db
