#pragma once

#include "query/QueryClauses.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelvo::db {
class Connection;
}
namespace kelvo::sql {
class SqlTokens;
}

namespace kelvo::query {

struct TextScopes;

// The Persian reading of English query text, written as the dialogs write it,
// so that a query and its reading never depend on how the query was made:
// - column references "table.column" as the table's and the column's
//   dictionary words joined by "_" (through an alias inside a subquery, the
//   column's word alone, as the reference columns of the builder read);
// - table names as the table's word, the alias that follows dropped;
// - aggregates by the vocabulary ("SUM(" → "مجموع("), DISTINCT "متمايز";
// - comparisons by the condition builder's operator words ("مساوي",
//   "از ميان مقادير", "مقداردار", "بيمقدار", "مشابه" with "*" for "%"),
//   except an equality between two columns, which a join writes with "=";
// - AND, OR, NOT as "و", "يا", "غير"; SELECT, FROM, WHERE inside a subquery
//   as "انتخاب", "از", "كه"; ASC, DESC as "صعودي", "نزولي";
// - "@N" as "@" + the name of the report's parameter N;
// - list items separated by "، ".
// Everything else (literals, functions, names the dictionary does not know)
// stays as typed, so the reading never loses a part of the query. The
// dictionary is read in statements of many names, never one per name.
class FarsiReader {
public:
    // reportID names the report whose parameters "@N" stands for; -1: none.
    explicit FarsiReader(db::Connection& db, qint32 reportID = -1);

    // Reads the dictionary words and parameter names the texts use, in a
    // few statements for all of them. The readings below prefetch their own
    // text; this serves many texts read one by one.
    void prefetch(const QStringList& texts);

    // One select-list or sort item, without its alias.
    QString expression(const QString& english);
    QString select(const QString& english);
    QString from(const QString& english);
    QString where(const QString& english);
    QString groupBy(const QString& english);
    QString orderBy(const QString& english);
    // The five clauses, their dictionary words read together.
    ClauseBoxes clauses(const ClauseBoxes& english);
    // A whole query, in the form its Farsi text is stored.
    QString query(const QString& englishQuery);

private:
    QString read(const sql::SqlTokens& t, const TextScopes& scopes, qsizetype from, qsizetype to);
    // The items of a list from token start, joined by "، ".
    QString readList(const sql::SqlTokens& t, qsizetype start, bool dropAliases);
    // The table a qualifier at token i names, and whether a subquery's own
    // FROM gives it.
    std::pair<QString, bool> tableOf(const TextScopes& scopes, qsizetype i, const QString& qualifier) const;
    // Reads what the texts use and was not read before: a statement for
    // many names, however many texts.
    void prefetchTokens(const std::vector<const sql::SqlTokens*>& texts);
    void prefetchScoped(const std::vector<std::pair<const sql::SqlTokens*, const TextScopes*>>& texts);
    std::optional<QString> tableWord(const QString& table) const;
    std::optional<QString> columnWord(const QString& table, const QString& column) const;

    db::Connection& m_db;
    qint32 m_reportID;
    QHash<QString, QString> m_aliases; // folded alias → table, as the texts' outer FROMs give them
    QHash<QString, QString> m_tables;  // folded table name → word
    QHash<QString, QString> m_columns; // folded "table.column" → the column's word
    QSet<QString> m_askedTables, m_askedColumns;
    std::optional<QHash<qint32, QString>> m_parameters; // ParameterID → Name, read once
};

// The five clauses of an English query, cut at the clause keywords that
// stand outside parentheses, literals and comments.
ClauseBoxes SplitQueryClauses(const QString& englishQuery);

} // namespace kelvo::query
