#include "query/FarsiReading.h"

#include "platform/db/Connection.h"
#include "query/Vocabulary.h"
#include "repository/DictionaryStatements.h"
#include "sql/SqlTokens.h"
#include "text/TextPrimitives.h"

#include <vector>

namespace kelvo::query {

using sql::SqlToken;
using sql::SqlTokens;

namespace {

constexpr qsizetype kNamesPerStatement = 100;

QString Folded(const QString& name)
{
    return name.toCaseFolded();
}

QString ColumnKey(const QString& table, const QString& column)
{
    return Folded(table + u'.' + column);
}

// A column reference "a.b" (or "s.a.b") that starts at token i: the index of
// its last token and the qualifier and column it names; none when the
// tokens there are no qualified name.
struct Reference {
    qsizetype last = -1;
    QString table, column;
};
std::optional<Reference> ReferenceAt(const SqlTokens& t, qsizetype i)
{
    if (!sql::IsNameToken(t, i) || t.is(t.previous(i), QLatin1String(".")))
        return std::nullopt;
    std::vector<qsizetype> parts{i};
    for (qsizetype k = i; t.is(t.next(k), QLatin1String(".")) && sql::IsNameToken(t, t.next(t.next(k)));)
        parts.push_back(k = t.next(t.next(k)));
    if (parts.size() < 2 || t.is(t.next(parts.back()), QLatin1String("(")))
        return std::nullopt;
    return Reference{parts.back(), sql::NameValue(t, parts[parts.size() - 2]), sql::NameValue(t, parts.back())};
}

// A comparison operator as the condition builder words it ("!=" as "<>").
std::optional<QString> ComparisonWord(QStringView op)
{
    if (op == u"!=")
        op = u"<>";
    for (const OperatorWord& word : Operators())
        if (QStringView(word.sql).trimmed().compare(op, Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(word.farsi);
    return std::nullopt;
}

// A keyword the reading words: the connectives, the words of a subquery,
// DISTINCT and the sort directions.
std::optional<QString> KeywordWord(const SqlTokens& t, qsizetype i)
{
    static const std::pair<const char*, const char16_t*> words[] = {
        {"and", u"و"},    {"or", u"يا"},           {"not", u"غير"},   {"select", u"انتخاب"}, {"from", u"از"},
        {"where", u"كه"}, {"distinct", u"متمايز"}, {"asc", u"صعودي"}, {"desc", u"نزولي"}};
    for (const auto& [english, farsi] : words)
        if (t.is(i, QLatin1String(english)))
            return QString::fromUtf16(farsi);
    return std::nullopt;
}

// A dictionary word: the description, or the name when it has none (NULL
// or blank), so that no name reads as nothing.
QString WordOr(const db::Recordset& rs, const QString& field, const QString& name)
{
    const QString word = text::TrimBlanks(rs.text(field));
    return word.isEmpty() ? name : word;
}

// The items of a list from token start, cut at the commas outside
// parentheses: first and last significant token of each. A parenthesis
// never closed (a clause being typed) runs to the end.
std::vector<std::pair<qsizetype, qsizetype>> ListItems(const SqlTokens& t, qsizetype start)
{
    std::vector<std::pair<qsizetype, qsizetype>> items;
    qsizetype last = -1;
    for (qsizetype i = start; i >= 0; i = t.next(i)) {
        if (t.is(i, QLatin1String("("))) {
            const qsizetype close = t.closing(i);
            if (close < 0) {
                last = t.previous(t.size());
                break;
            }
            i = close;
        } else if (t.is(i, QLatin1String(","))) {
            if (last >= 0)
                items.emplace_back(start, last);
            start = t.next(i);
            last = -1;
            continue;
        }
        last = i;
    }
    if (start >= 0 && last >= 0)
        items.emplace_back(start, last);
    return items;
}

// The last token of an item's expression, its alias left out: "expr as
// 'Caption'", "expr as ~N", "expr as Name", "expr Name".
qsizetype ExpressionEnd(const SqlTokens& t, qsizetype first, qsizetype last)
{
    qsizetype before = t.previous(last);
    if (t.is(before, QLatin1String("~")) && t[last].kind == SqlToken::Number) {
        last = before;
        before = t.previous(last);
        if (t.is(before, QLatin1String("as")))
            return before > first ? t.previous(before) : last;
        return last;
    }
    if (last == first || before < first)
        return last;
    const bool aliasToken = t[last].kind == SqlToken::String || t[last].kind == SqlToken::NString ||
                            (sql::IsNameToken(t, last) && !sql::IsAnyWord(t, last, {"end", "null", "asc", "desc"}));
    if (!aliasToken || t.is(before, QLatin1String(".")))
        return last;
    if (t.is(before, QLatin1String("as")))
        return before > first ? t.previous(before) : last;
    // "expr Name": an alias when the word follows a finished operand.
    const bool operandEnds = t.is(before, QLatin1String(")")) || sql::IsNameToken(t, before) ||
                             t[before].kind == SqlToken::Number || t[before].kind == SqlToken::String;
    const bool afterTop = t[before].kind == SqlToken::Number && sql::IsAnyWord(t, t.previous(before), {"top", "("});
    return operandEnds && sql::IsNameToken(t, last) && !afterTop &&
                   !sql::IsAnyWord(t, before, {"distinct", "case", "when", "then", "else", "percent", "ties", "top"})
               ? before
               : last;
}

} // namespace

// The SELECT scopes of a text (the text itself, and each parenthesis that
// opens a subquery), the aliases each one's FROM gives, and where table
// names stand: after FROM, JOIN, UPDATE, INTO and the commas of a FROM list.
struct TextScopes {
    std::vector<int> scopeOf;                     // per token
    std::vector<int> parent;                      // per scope; -1 for the text
    std::vector<QHash<QString, QString>> aliases; // per scope: folded alias → table
    QHash<qsizetype, qsizetype> tables;           // a table name's first token → its last
    QHash<qsizetype, qsizetype> aliasOf;          // a table name's first token → its alias's token
    QStringList tableNames;

    // The table a qualifier names at token i: an alias of the token's scope
    // or of a scope around it, with the scope that gives it.
    std::optional<std::pair<QString, int>> aliasAt(qsizetype i, const QString& qualifier) const
    {
        const QString key = Folded(qualifier);
        for (int scope = scopeOf[size_t(i)]; scope >= 0; scope = parent[size_t(scope)]) {
            const auto found = aliases[size_t(scope)].constFind(key);
            if (found != aliases[size_t(scope)].constEnd())
                return std::pair{*found, scope};
        }
        return std::nullopt;
    }
};

TextScopes ScopesOf(const SqlTokens& t)
{
    TextScopes s;
    s.scopeOf.assign(size_t(t.size()), 0);
    s.parent = {-1};
    s.aliases.resize(1);
    struct Level {
        int scope;
        bool opensScope;
    };
    std::vector<Level> parens;
    std::vector<bool> inFrom{false};
    std::vector<int> plainParens{0}; // per scope: parentheses open inside it that open no scope
    int scope = 0;
    bool tableFollows = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        s.scopeOf[size_t(i)] = scope;
        if (!t.isSignificant(i))
            continue;
        if (t.is(i, QLatin1String("("))) {
            const bool opens = t.is(t.next(i), QLatin1String("select"));
            parens.push_back({scope, opens});
            if (opens) {
                s.parent.push_back(scope);
                s.aliases.emplace_back();
                inFrom.push_back(false);
                plainParens.push_back(0);
                scope = int(s.parent.size()) - 1;
            } else {
                ++plainParens[size_t(scope)];
            }
            tableFollows = false;
            continue;
        }
        if (t.is(i, QLatin1String(")"))) {
            if (!parens.empty()) {
                if (parens.back().opensScope)
                    scope = parens.back().scope;
                else
                    --plainParens[size_t(scope)];
                parens.pop_back();
            }
            s.scopeOf[size_t(i)] = scope;
            tableFollows = false;
            continue;
        }
        if (sql::IsAnyWord(t, i, {"where", "group", "order", "having", "on", "union", "set"}))
            inFrom[size_t(scope)] = false;
        if (sql::IsAnyWord(t, i, {"from", "join", "update", "into"}) ||
            (t.is(i, QLatin1String(",")) && inFrom[size_t(scope)] && plainParens[size_t(scope)] == 0)) {
            inFrom[size_t(scope)] = inFrom[size_t(scope)] || t.is(i, QLatin1String("from"));
            tableFollows = true;
            continue;
        }
        if (tableFollows && sql::IsNameToken(t, i)) {
            qsizetype last = i;
            const QString table = sql::ObjectName(t, i, &last);
            s.tables.insert(i, last);
            s.tableNames << table;
            qsizetype alias = t.next(last);
            if (t.is(alias, QLatin1String("as")))
                alias = t.next(alias);
            if (sql::IsNameToken(t, alias) && !sql::EndsTableItem(t, alias)) {
                s.aliases[size_t(scope)].insert(Folded(sql::NameValue(t, alias)), table);
                s.aliasOf.insert(i, alias);
                for (qsizetype k = i; k <= alias; ++k)
                    s.scopeOf[size_t(k)] = scope;
                i = alias;
            } else {
                i = last;
            }
        }
        tableFollows = false;
    }
    return s;
}

FarsiReader::FarsiReader(db::Connection& db, qint32 reportID) : m_db(db), m_reportID(reportID)
{
}

void FarsiReader::prefetch(const QStringList& texts)
{
    std::vector<SqlTokens> tokens;
    tokens.reserve(size_t(texts.size()));
    std::vector<const SqlTokens*> all;
    for (const QString& text : texts)
        all.push_back(&tokens.emplace_back(text));
    prefetchTokens(all);
}

void FarsiReader::prefetchTokens(const std::vector<const SqlTokens*>& texts)
{
    std::vector<TextScopes> scopes;
    scopes.reserve(texts.size());
    std::vector<std::pair<const SqlTokens*, const TextScopes*>> scoped;
    for (const SqlTokens* t : texts)
        scoped.emplace_back(t, &scopes.emplace_back(ScopesOf(*t)));
    prefetchScoped(scoped);
}

void FarsiReader::prefetchScoped(const std::vector<std::pair<const SqlTokens*, const TextScopes*>>& texts)
{
    // Every text's own aliases first: a clause may use those the FROM
    // clause gives.
    QStringList tables;
    for (const auto& [t, scopes] : texts) {
        m_aliases.insert(scopes->aliases.front());
        tables << scopes->tableNames;
    }
    QList<std::pair<QString, QString>> columns;
    bool numberedParameter = false;
    for (const auto& [text, scopes] : texts) {
        const SqlTokens& t = *text;
        for (qsizetype i = t.next(-1); i >= 0; i = t.next(i)) {
            if (t[i].kind == SqlToken::Variable && t.text(i).size() > 1 && t.text(i).at(1).isDigit())
                numberedParameter = true;
            if (scopes->tables.contains(i)) {
                i = scopes->aliasOf.value(i, scopes->tables.value(i));
            } else if (const std::optional<Reference> ref = ReferenceAt(t, i)) {
                // The column's statement reads its table's word too.
                columns.append({tableOf(*scopes, i, ref->table).first, ref->column});
                i = ref->last;
            }
        }
    }

    QStringList newTables;
    for (const QString& table : tables)
        if (!m_askedTables.contains(Folded(table))) {
            m_askedTables.insert(Folded(table));
            newTables << table;
        }
    for (qsizetype from = 0; from < newTables.size(); from += kNamesPerStatement) {
        const QStringList chunk = newTables.mid(from, kNamesPerStatement);
        QVariantList values;
        for (const QString& name : chunk)
            values << name;
        db::Recordset rs = m_db.openRecordset(repository::dictionary::TableWordsStatement(int(chunk.size())), values,
                                              db::CursorType::ForwardOnly);
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = rs.text(QStringLiteral("Name"));
            m_tables.insert(Folded(name), WordOr(rs, QStringLiteral("Description"), name));
        }
    }

    QList<std::pair<QString, QString>> newColumns;
    for (const auto& [table, column] : columns)
        if (!m_askedColumns.contains(ColumnKey(table, column))) {
            m_askedColumns.insert(ColumnKey(table, column));
            newColumns.append({table, column});
        }
    for (qsizetype from = 0; from < newColumns.size(); from += kNamesPerStatement) {
        const qsizetype to = std::min(from + kNamesPerStatement, newColumns.size());
        QVariantList values;
        for (qsizetype i = from; i < to; ++i)
            values << newColumns[i].first << newColumns[i].second;
        for (db::Recordset rs = m_db.openRecordset(repository::dictionary::ColumnWordsStatement(int(to - from)), values,
                                                   db::CursorType::ForwardOnly);
             !rs.eof(); rs.moveNext()) {
            const QString table = rs.text(QStringLiteral("TableName"));
            const QString name = rs.text(QStringLiteral("Name"));
            m_columns.insert(ColumnKey(table, name), WordOr(rs, QStringLiteral("ColumnDesc"), name));
            m_tables.insert(Folded(table), WordOr(rs, QStringLiteral("TableDesc"), table));
        }
    }

    if (numberedParameter && !m_parameters) {
        QHash<qint32, QString> names;
        if (m_reportID > 0)
            for (db::Recordset rs = m_db.openRecordset(repository::dictionary::ParameterNamesStatement(), {m_reportID},
                                                       db::CursorType::ForwardOnly);
                 !rs.eof(); rs.moveNext())
                names.insert(rs.value(QStringLiteral("ParameterID")).toInt(), rs.text(QStringLiteral("Name")));
        m_parameters = names;
    }
}

std::optional<QString> FarsiReader::tableWord(const QString& table) const
{
    const auto found = m_tables.constFind(Folded(table));
    return found == m_tables.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<QString> FarsiReader::columnWord(const QString& table, const QString& column) const
{
    const auto found = m_columns.constFind(ColumnKey(table, column));
    return found == m_columns.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

std::pair<QString, bool> FarsiReader::tableOf(const TextScopes& scopes, qsizetype i, const QString& qualifier) const
{
    if (const auto alias = scopes.aliasAt(i, qualifier))
        return {alias->first, alias->second > 0};
    return {m_aliases.value(Folded(qualifier), qualifier), false};
}

QString FarsiReader::read(const SqlTokens& t, const TextScopes& scopes, qsizetype from, qsizetype to)
{
    QString out;
    const auto put = [&out](const QString& text) { out += text; };
    // A word of the reading stands between blanks, whatever the English had.
    const auto putWord = [&out](const QString& word) {
        if (!out.isEmpty() && !out.endsWith(u' ') && !out.endsWith(u'(') && !out.endsWith(u'\n'))
            out += u' ';
        out += word + u' ';
    };
    bool afterLike = false;
    const auto isReferenceEnd = [&t](qsizetype i) {
        return sql::IsNameToken(t, i) && t.is(t.previous(i), QLatin1String("."));
    };
    const auto isReferenceStart = [&t](qsizetype i) { return ReferenceAt(t, i).has_value(); };
    for (qsizetype i = from; i >= 0 && i <= to; ++i) {
        const SqlToken& token = t[i];
        const QStringView text = t.text(i);
        if (token.kind == SqlToken::Space) {
            if (!out.isEmpty() && !out.endsWith(u' ') && !out.endsWith(u'\n'))
                put(QStringLiteral(" "));
            continue;
        }
        if (token.kind == SqlToken::Comment) {
            // A line comment keeps its line end, or it would swallow the rest.
            put(text.toString() + (text.startsWith(u"--") ? QStringLiteral("\n") : QString()));
            continue;
        }
        const bool like = afterLike;
        afterLike = false;
        if (scopes.tables.contains(i)) {
            // A table where a FROM names one: its word, its alias dropped
            // (the references read through it); as typed when unknown.
            const qsizetype last = scopes.tables.value(i);
            const qsizetype alias = scopes.aliasOf.value(i, -1);
            if (const std::optional<QString> word = tableWord(sql::ObjectName(t, i))) {
                put(*word);
                i = alias >= 0 && alias <= to ? alias : last;
            } else {
                put(t.span(i, last));
                i = last;
            }
            continue;
        }
        if (const std::optional<Reference> ref = ReferenceAt(t, i)) {
            const auto [table, inSubquery] = tableOf(scopes, i, ref->table);
            const std::optional<QString> column = columnWord(table, ref->column);
            const std::optional<QString> tableText = tableWord(table);
            if (column && inSubquery)
                put(*column); // the subquery names its table after "از"
            else if (column && tableText)
                put(*tableText + u'_' + *column);
            else
                put(t.span(i, ref->last));
            i = ref->last;
            continue;
        }
        switch (token.kind) {
        case SqlToken::Punct:
            if (const std::optional<QString> word = ComparisonWord(text)) {
                // A join writes "=" between two columns; the condition builder words the rest.
                const bool join = text == u"=" && isReferenceEnd(t.previous(i)) && isReferenceStart(t.next(i));
                putWord(join ? QStringLiteral("=") : *word);
            } else {
                put(text.toString());
            }
            break;
        case SqlToken::Variable:
            if (m_parameters && text.size() > 1 && text.at(1).isDigit() && m_parameters->contains(text.mid(1).toInt()))
                put(u'@' + m_parameters->value(text.mid(1).toInt()));
            else
                put(text.toString());
            break;
        case SqlToken::String:
        case SqlToken::NString:
            // The condition builder shows a LIKE pattern's "%" as the "*" the user typed.
            put(like ? text.toString().replace(u'%', u'*') : text.toString());
            break;
        case SqlToken::Word: {
            const QString word = text.toString();
            const qsizetype next = t.next(i);
            const QString aggregate = t.is(next, QLatin1String("(")) ? AggregateToFarsi(word.toUpper()) : QString();
            if (!aggregate.isEmpty()) {
                put(aggregate);
            } else if (t.is(i, QLatin1String("is"))) {
                // IS [NOT] NULL as one word.
                const bool negated = t.is(next, QLatin1String("not"));
                const qsizetype null = negated ? t.next(next) : next;
                if (t.is(null, QLatin1String("null")) && null <= to) {
                    putWord(*ComparisonWord(negated ? u"IS NOT NULL" : u"IS NULL"));
                    i = null;
                } else {
                    put(word);
                }
            } else if (t.is(i, QLatin1String("like")) || t.is(i, QLatin1String("in"))) {
                putWord(*ComparisonWord(text));
                afterLike = t.is(i, QLatin1String("like"));
            } else if (const std::optional<QString> keyword = KeywordWord(t, i)) {
                putWord(*keyword);
            } else {
                put(word);
            }
            break;
        }
        default:
            put(text.toString());
            break;
        }
    }
    return text::TrimBlanks(out);
}

QString FarsiReader::readList(const SqlTokens& t, qsizetype start, bool dropAliases)
{
    const TextScopes scopes = ScopesOf(t);
    prefetchScoped({{&t, &scopes}});
    QStringList items;
    for (const auto& [first, last] : ListItems(t, start))
        items << read(t, scopes, first, dropAliases ? ExpressionEnd(t, first, last) : last);
    return items.join(QString::fromUtf16(kFarsiListSeparator));
}

QString FarsiReader::expression(const QString& english)
{
    const SqlTokens t(english);
    const TextScopes scopes = ScopesOf(t);
    prefetchScoped({{&t, &scopes}});
    return read(t, scopes, 0, t.size() - 1);
}

QString FarsiReader::select(const QString& english)
{
    const SqlTokens t(english);
    return readList(t, t.next(-1), true);
}

QString FarsiReader::from(const QString& english)
{
    // Read as a FROM list, so that its items' first names are tables.
    const SqlTokens t(QStringLiteral("From ") + english);
    return readList(t, t.next(t.next(-1)), false);
}

QString FarsiReader::where(const QString& english)
{
    return expression(english);
}

QString FarsiReader::groupBy(const QString& english)
{
    const SqlTokens t(english);
    return readList(t, t.next(-1), false);
}

QString FarsiReader::orderBy(const QString& english)
{
    return groupBy(english);
}

ClauseBoxes FarsiReader::clauses(const ClauseBoxes& english)
{
    // The FROM clause first: the other clauses read its aliases.
    prefetch({QStringLiteral("From ") + english.from, english.select, english.where, english.groupBy, english.orderBy});
    return {select(english.select), from(english.from), where(english.where), groupBy(english.groupBy),
            orderBy(english.orderBy)};
}

QString FarsiReader::query(const QString& englishQuery)
{
    return StoredFarsiQuery(clauses(SplitQueryClauses(englishQuery)));
}

ClauseBoxes SplitQueryClauses(const QString& englishQuery)
{
    const SqlTokens t(englishQuery);
    // Where each clause's keyword stands outside parentheses, and where its text begins.
    struct Cut {
        qsizetype keyword = -1, text = -1;
    } cuts[5];
    int depth = 0;
    for (qsizetype i = t.next(-1); i >= 0; i = t.next(i)) {
        if (t.is(i, QLatin1String("(")))
            ++depth;
        else if (t.is(i, QLatin1String(")")))
            --depth;
        if (depth != 0)
            continue;
        const qsizetype next = t.next(i);
        int clause = -1;
        qsizetype textFrom = next;
        if (t.is(i, QLatin1String("select")))
            clause = 0;
        else if (t.is(i, QLatin1String("from")))
            clause = 1;
        else if (t.is(i, QLatin1String("where")))
            clause = 2;
        else if (t.is(i, QLatin1String("group")) && t.is(next, QLatin1String("by")))
            clause = 3, textFrom = t.next(next);
        else if (t.is(i, QLatin1String("order")) && t.is(next, QLatin1String("by")))
            clause = 4, textFrom = t.next(next);
        if (clause >= 0 && cuts[clause].keyword < 0)
            cuts[clause] = {i, textFrom};
    }
    QString texts[5];
    for (int c = 0; c < 5; ++c) {
        if (cuts[c].keyword < 0 || cuts[c].text < 0)
            continue;
        qsizetype end = t.size();
        for (const Cut& other : cuts)
            if (other.keyword > cuts[c].keyword && other.keyword < end)
                end = other.keyword;
        if (cuts[c].text < end)
            texts[c] = text::TrimBlanks(t.span(cuts[c].text, end - 1));
    }
    // What comes before SELECT (WITH and its common table expressions) is
    // read with the select list, so that nothing of the query is lost.
    const qsizetype first = t.next(-1);
    if (cuts[0].keyword > first && first >= 0)
        texts[0] = text::TrimBlanks(t.span(first, t.previous(cuts[0].keyword))) + u' ' + texts[0];
    return {texts[0], texts[1], texts[2], texts[3], texts[4]};
}

} // namespace kelvo::query
