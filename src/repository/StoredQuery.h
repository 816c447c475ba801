#pragma once

#include <QString>
#include <QtGlobal>

namespace kelvo::db {
class Connection;
}

// A report's stored query: its English and Persian texts and its procedure
// call.
namespace kelvo::repository {

// The longest text one query column holds; the rest goes to Reserved.
inline constexpr qsizetype kQueryPartLength = 8000;

struct StoredQuery {
    bool found = false; // the report row exists
    QString english;    // SQLQuery followed by Reserved; empty when SQLQuery is null
    QString farsi;      // FarsiSQLQuery
    QString sqlsp, farsiSqlsp;
};
StoredQuery LoadStoredQuery(db::Connection& db, qint32 reportID);

struct QueryParts {
    QString first; // at most kQueryPartLength characters
    QString rest;  // empty when the text fits
};
// The text as it is stored: cut at kQueryPartLength characters of the text
// itself (values are bound, so an apostrophe is never doubled or split).
QueryParts SplitStoredQuery(const QString& english);

struct QueryToSave {
    QString english, farsi;    // the query texts; an empty one is stored as NULL
    QString sqlsp, farsiSqlsp; // the procedure call
    bool isProcedure = false;  // the report runs the call, not the query
};
// Writes the query texts, the procedure flag and the call (NULL for a
// query report) in one transaction.
void SaveStoredQuery(db::Connection& db, qint32 reportID, const QueryToSave& query);

} // namespace kelvo::repository
