#pragma once

#include "platform/db/DbError.h"
#include "query/QueryModel.h"
#include "repository/Dictionary.h"
#include "repository/Procedures.h"
#include "sql/SqlDialect.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelvo::db {
class Connection;
}

// What the query designer's windows work out besides the repository's
// records: the check of a query, a procedure's call help, the report's
// parameters as conditions name them, and the join conditions of relations.
namespace kelvo::design {

// Runs the text as the database reads it, to learn whether it is valid:
// none when it is, else the database's error that says why not (a stopped
// check still throws CancelledError). The aliases take the server's form
// first (quoted names on Oracle, where string literals stay literals), and
// the text is upper-cased (the form the check always took).
QString CheckedQueryText(const QString& text, const sql::Dialect& dialect);
std::optional<db::DbError> CheckQuery(db::Connection& db, const QString& text);

// ---------------------------------------------------------------- procedures

// "نحوه فراخواني" (how to call) before the procedure's signature.
QString ProcedureCallHelp(const QString& procedure, const QList<repository::ProcedureParameterInfo>& parameters);

// ---------------------------------------------------------------- parameters

struct ReportParameterName {
    qint32 parameterID = 0;
    QString name;
};
QList<ReportParameterName> ReportParameters(db::Connection& db, qint32 reportID);

struct ConditionParameter {
    qint32 parameterID = 0;
    QString type, majorView, minorView;
    int controlTypeID = 0;
    QString componentName;
};
std::optional<ConditionParameter> LoadConditionParameter(db::Connection& db, qint32 reportID, qint32 parameterID);
void UpdateParameterTypeAndViews(db::Connection& db, qint32 reportID, const ConditionParameter& parameter);

// ---------------------------------------------------------------- conditions

// One condition of the WHERE clause in both readings.
struct ConditionText {
    QString english, farsi;
};

// Appends a condition to EWhere and FWhere. After a text that ends with an
// operand it is joined with "AND"/"و" first, so two conditions never stand
// side by side; after "AND", "OR", "NOT" or "(" it follows as it is.
void AppendCondition(query::QueryClauses& clauses, const ConditionText& condition);

// The join conditions of relations between model tables, "ref.key = dep.fk"
// and its Farsi wording from the model, that the WHERE text does not hold
// yet (compared without regard to case or blanks).
QList<ConditionText> MissingJoinConditions(const query::QueryClauses& clauses, const query::QueryTableList& model,
                                           const QList<repository::Relation>& relations);
// Appends the missing ones.
void AppendJoinConditions(query::QueryClauses& clauses, const query::QueryTableList& model,
                          const QList<repository::Relation>& relations);

} // namespace kelvo::design
