#pragma once

#include <QString>

namespace kelvo::design {

// Says in Persian what a failed query check found and where: the kind of
// fault (a syntax error near a word, an unfinished text, an unknown column,
// table or function, an ambiguous column, an unclosed quotation mark) and the
// clause it lies in, from the database's own text, which the error dialog
// keeps in its details. SQLite's, SQL Server's and Oracle's wordings are
// read; any other gives the general syntax message.
QString ExplainQueryFault(const QString& query, const QString& databaseText);

} // namespace kelvo::design
