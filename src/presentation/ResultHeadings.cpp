/*
 * Builds column headings for a query's result from the dictionary's descriptions. Of takes the
 * text's last SELECT or WITH statement and splits its first top-level select list into items. For
 * each item it records the description of a plain or qualified column, the name of an alias, or,
 * for a star, a by-name map of the described columns of the tables the star covers. Column lookups
 * are cached for the call. applied then renames result columns: by position when there is no star,
 * and by case-folded name when there is one.
 */
#include "presentation/ResultHeadings.h"

#include "query/QueryModel.h"
#include "repository/Dictionary.h"
#include "sql/SqlTokens.h"

namespace kelvo::presentation {

namespace {

using sql::SqlToken;
using sql::SqlTokens;

// The significant tokens of each item of the first select list at the
// statement's own level (a CTE's or a sub-select's lists are inside
// parentheses).
QList<QList<qsizetype>> SelectItems(const SqlTokens& t)
{
    // A "select" inside parentheses belongs to a CTE or a sub-select and is passed over; depth
    // counts the open parentheses.
    qsizetype i = 0;
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (!t.isSignificant(i))
            continue;
        if (t.is(i, QLatin1StringView("(")))
            ++depth;
        else if (t.is(i, QLatin1StringView(")")))
            --depth;
        else if (depth == 0 && t.is(i, QLatin1StringView("select")))
            break;
    }
    // With no top-level SELECT there are no items, so every column keeps its name.
    if (i >= t.size())
        return {};
    i = sql::FirstSelectItem(t, i);
    // The list starts with one empty item, and each top-level comma opens the next one: "a, f(b,
    // c)" gives two items, because the inner comma is at depth 1.
    QList<QList<qsizetype>> items{{}};
    // A ")" that closes more than was opened ends the list, as when the select itself sits in
    // parentheses; FROM, INTO or ";" at depth 0 end it too.
    for (depth = 0; i >= 0; i = t.next(i)) {
        if (t.is(i, QLatin1StringView("(")))
            ++depth;
        else if (t.is(i, QLatin1StringView(")")) && --depth < 0)
            break;
        if (depth == 0 && (t.is(i, QLatin1StringView("from")) || t.is(i, QLatin1StringView("into")) ||
                           t.is(i, QLatin1StringView(";"))))
            break;
        if (depth == 0 && t.is(i, QLatin1StringView(","))) {
            items.append(QList<qsizetype>());
            continue;
        }
        items.last().append(i);
    }
    return items;
}

bool IsNameOrText(const SqlTokens& t, qsizetype i)
{
    return sql::IsNameToken(t, i) || t[i].kind == SqlToken::String || t[i].kind == SqlToken::NString;
}

// Whether the item ends with an alias: "expr AS a", "expr a", "a = expr".
bool HasAlias(const SqlTokens& t, const QList<qsizetype>& s)
{
    const qsizetype n = s.size();
    if (n >= 3 && t.is(s[n - 2], QLatin1StringView("as")))
        return true;
    if (n >= 3 && t.is(s[1], QLatin1StringView("=")) && IsNameOrText(t, s[0]))
        return true;
    // A trailing name is an alias only after a token that ends an operand, as in "price p". "end"
    // closes a CASE, and the name after COLLATE names a collation, so neither is an alias.
    if (n < 2 || !IsNameOrText(t, s[n - 1]) || t.is(s[n - 1], QLatin1StringView("end")))
        return false;
    const qsizetype before = s[n - 2];
    const bool endsOperand =
        IsNameOrText(t, before) || t[before].kind == SqlToken::Number || t.is(before, QLatin1StringView(")"));
    return endsOperand && !t.is(before, QLatin1StringView("collate"));
}

// Looks descriptions up once each.
class Dictionary {
public:
    explicit Dictionary(db::Connection& db) : m_db(db) {}
    QString column(const QString& table, const QString& name)
    {
        // Both parts are case-folded so that "Orders.ID" and "orders.id" share one lookup. An
        // empty description is cached as well, so it is not looked up again.
        const QString key = table.toCaseFolded() + u'.' + name.toCaseFolded();
        if (!m_columns.contains(key))
            m_columns.insert(key, repository::LoadDictionaryColumn(m_db, table, name).description.trimmed());
        return m_columns.value(key);
    }
    QList<std::pair<QString, QString>> described(const QString& table)
    {
        QList<std::pair<QString, QString>> columns;
        // Only columns with a non-blank description are kept; a table that cannot be loaded gives
        // none.
        if (const std::optional<query::QueryTable> t = query::LoadDictionaryTable(m_db, table))
            for (const query::QueryColumn& c : t->Columns)
                if (!c.Description.trimmed().isEmpty())
                    columns.append({c.Name, c.Description.trimmed()});
        return columns;
    }

private:
    db::Connection& m_db;
    QHash<QString, QString> m_columns;
};

// The one description the tables give a name; none when none or several
// different ones do.
std::optional<QString> OnlyDescription(Dictionary& dictionary, const QStringList& tables, const QString& name)
{
    // If tables A and B both describe "id" as "Code", the result is "Code". If B says "Key", there
    // is no result. A table with no description does not count.
    std::optional<QString> found;
    for (const QString& table : tables) {
        const QString words = dictionary.column(table, name);
        if (words.isEmpty())
            continue;
        if (found && *found != words)
            return std::nullopt;
        found = words;
    }
    return found;
}

} // namespace

DictionaryHeadings DictionaryHeadings::Of(db::Connection& db, const QString& query)
{
    DictionaryHeadings headings;
    // The rows come from the text's last query (a batch may fill a
    // temporary table first).
    QString shown;
    // The last statement that starts with SELECT or WITH wins.
    for (const QString& statement : sql::SplitStatements(query)) {
        const SqlTokens words(statement);
        const qsizetype first = words.next(-1);
        if (first >= 0 && (words.is(first, QLatin1StringView("select")) || words.is(first, QLatin1StringView("with"))))
            shown = statement;
    }
    if (shown.isEmpty())
        return headings;
    const SqlTokens t(shown);
    const sql::NamedTables named = sql::TablesNamed(t);
    // A qualifier is looked up among the FROM aliases by case-folded name; a qualifier that is not
    // an alias is taken as the table's own name.
    const auto tableOf = [&](qsizetype qualifier) {
        const QString q = sql::NameValue(t, qualifier);
        return named.aliases.value(q.toCaseFolded(), q);
    };
    Dictionary dictionary(db);
    for (const QList<qsizetype>& s : SelectItems(t)) {
        const qsizetype n = s.size();
        std::optional<QString> words;
        // "t.*" covers only t's table, and "*" covers every named table. The descriptions go into
        // the by-name map, while the item's own entry stays empty.
        if (n > 0 && t.is(s[n - 1], QLatin1StringView("*"))) {
            headings.m_star = true;
            const QStringList tables =
                n >= 3 && t.is(s[n - 2], QLatin1StringView(".")) ? QStringList{tableOf(s[n - 3])} : named.tables;
            QHash<QString, QString> seen;
            for (const QString& table : tables)
                for (const auto& [name, description] : dictionary.described(table)) {
                    const QString key = name.toCaseFolded();
                    // A name two tables describe differently keeps its name.
                    if (seen.contains(key) && seen.value(key) != description)
                        headings.m_byName.remove(key);
                    else
                        headings.m_byName.insert(key, description);
                    seen.insert(key, description);
                }
        } else if (HasAlias(t, s)) {
            // The alias is the first token in "a = expr" and the last one otherwise; a column with
            // an alias keeps the alias as its heading.
            const qsizetype alias = t.is(s[1], QLatin1StringView("=")) ? s[0] : s[n - 1];
            headings.m_aliases.insert(sql::NameValue(t, alias).toCaseFolded());
        } else if (n == 1 && sql::IsNameToken(t, s[0])) {
            words = OnlyDescription(dictionary, named.tables, sql::NameValue(t, s[0]));
        } else if (n == 3 && t.is(s[1], QLatin1StringView(".")) && sql::IsNameToken(t, s[2]) &&
                   sql::IsNameToken(t, s[0])) {
            if (const QString found = dictionary.column(tableOf(s[0]), sql::NameValue(t, s[2])); !found.isEmpty())
                words = found;
        }
        // There is one entry per item, empty where no description applies, so positions line up
        // with the result columns.
        headings.m_items.append(words);
    }
    return headings;
}

QStringList DictionaryHeadings::applied(const QStringList& columns) const
{
    QStringList headings = columns;
    // With more items than columns, positions cannot be matched, and no heading changes.
    if (!m_star) {
        // Columns past the list's own are the row expressions'.
        if (m_items.size() <= columns.size())
            for (qsizetype c = 0; c < m_items.size(); ++c)
                if (m_items[c])
                    headings[c] = *m_items[c];
        return headings;
    }
    // With a star, positions are unknown, so columns are matched by name; a name that an alias
    // gave is left alone.
    for (QString& heading : headings) {
        const QString key = heading.toCaseFolded();
        if (!m_aliases.contains(key) && m_byName.contains(key))
            heading = m_byName.value(key);
    }
    return headings;
}

} // namespace kelvo::presentation
