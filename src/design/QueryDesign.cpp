#include "design/QueryDesign.h"

#include "design/Messages.h"
#include "front/Messages.h"
#include "platform/db/Connection.h"
#include "repository/DesignStatements.h"
#include "sql/SqlDialect.h"
#include "sql/SqlWrites.h"

namespace kelvo::design {

namespace {

QVariant TextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

// ---------------------------------------------------------------- the query check

QString CheckedQueryText(const QString& text, const sql::Dialect& dialect)
{
    return dialect.withQuotedAliases(text).toUpper();
}

std::optional<db::DbError> CheckQuery(db::Connection& db, const QString& text)
{
    if (const std::optional<QString> written = sql::WrittenObject(text))
        return db::DbError(front::kQueryChangesDataMessage.arg(*written));
    try {
        // Run as a report runs it: read-only.
        const db::Connection::ReadOnly reading(db);
        db.openRecordset(CheckedQueryText(text, db.dialect()), {}, db::CursorType::ForwardOnly);
    } catch (const db::CancelledError&) {
        throw;
    } catch (const db::DbError& e) {
        return e;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- procedures

QString ProcedureCallHelp(const QString& procedure, const QList<repository::ProcedureParameterInfo>& parameters)
{
    return kHowToCallCaption + QStringLiteral(": ") + repository::ProcedureSignature(procedure, parameters);
}

// ---------------------------------------------------------------- parameters

QList<ReportParameterName> ReportParameters(db::Connection& db, qint32 reportID)
{
    QList<ReportParameterName> parameters;
    db::Recordset rs =
        db.openRecordset(repository::designer::ReportParameters(), {reportID}, db::CursorType::ForwardOnly);
    while (!rs.eof()) {
        parameters.append({rs.value(QStringLiteral("ParameterID")).toInt(), rs.text(QStringLiteral("Name"))});
        rs.moveNext();
    }
    return parameters;
}

std::optional<ConditionParameter> LoadConditionParameter(db::Connection& db, qint32 reportID, qint32 parameterID)
{
    db::Recordset rs = db.openRecordset(repository::designer::ParameterWithControl(), {parameterID, reportID});
    if (rs.eof())
        return std::nullopt;
    return ConditionParameter{parameterID,
                              rs.text(QStringLiteral("Type")),
                              rs.text(QStringLiteral("MajorView")),
                              rs.text(QStringLiteral("MinorView")),
                              rs.value(QStringLiteral("ControlTypeID")).toInt(),
                              rs.text(QStringLiteral("componentName"))};
}

void UpdateParameterTypeAndViews(db::Connection& db, qint32 reportID, const ConditionParameter& p)
{
    db.execute(repository::designer::UpdateParameterTypeAndViews(),
               {TextOrNull(p.type), TextOrNull(p.majorView), TextOrNull(p.minorView), p.parameterID, reportID});
}

void AppendJoinConditions(query::QueryClauses& clauses, const query::QueryTableList& model,
                          const QList<repository::Relation>& relations)
{
    const auto farsiReference = [&model](const QString& table, const QString& column) -> QString {
        for (const query::QueryTable& t : model.tables) {
            if (t.Name.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            for (const query::QueryColumn& c : t.Columns) {
                if (c.Name.compare(column, Qt::CaseInsensitive) == 0)
                    return t.Description + u'_' + c.Description;
            }
            return t.Description + u'_';
        }
        return table + u'_' + column;
    };
    for (const repository::Relation& r : relations) {
        if (!clauses.EWhere.isEmpty())
            clauses.EWhere += QStringLiteral(" and ");
        clauses.EWhere += r.referenceTable + u'.' + r.referenceKey + QStringLiteral(" = ") + r.dependentTable + u'.' +
                          r.foreignKey + u' ';
        if (!clauses.FWhere.isEmpty())
            clauses.FWhere += QStringLiteral(" و ");
        clauses.FWhere += farsiReference(r.referenceTable, r.referenceKey) + QStringLiteral(" = ") +
                          farsiReference(r.dependentTable, r.foreignKey) + u' ';
    }
}

} // namespace kelvo::design
