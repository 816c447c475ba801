/*
 * Supports the query designer with its database work and its condition text. CheckQuery refuses
 * any query that writes and otherwise tries it read-only. The parameter functions read a report's
 * parameters and update their type and views. The condition helpers append to the English and the
 * Farsi WHERE clauses in step, adding a connective only after an operand, and
 * MissingJoinConditions builds, in both languages, the join conditions that the English WHERE does
 * not yet hold.
 */
#include "design/QueryDesign.h"

#include "design/Messages.h"
#include "front/Messages.h"
#include "platform/db/Connection.h"
#include "repository/DesignStatements.h"
#include "sql/SqlDialect.h"
#include "sql/SqlTokens.h"
#include "sql/SqlWrites.h"

#include <QRegularExpression>

#include <algorithm>

namespace kelvo::design {

namespace {

QVariant TextOrNull(const QString& text)
{
    // An empty text becomes a null string variant, so the database stores NULL rather than an
    // empty string.
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

// ---------------------------------------------------------------- the query check

QString CheckedQueryText(const QString& text, const sql::Dialect& dialect)
{
    // The text checked is the dialect's form with quoted aliases, in upper case.
    return dialect.withQuotedAliases(text).toUpper();
}

std::optional<db::DbError> CheckQuery(db::Connection& db, const QString& text)
{
    // A writing statement is refused before anything runs, and reported as a returned error rather
    // than thrown.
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
    // The parameter ID comes before the report ID in the statement's arguments; no row means the
    // parameter is not in this report.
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
    // Empty type or view texts are written as NULL through TextOrNull.
    db.execute(repository::designer::UpdateParameterTypeAndViews(),
               {TextOrNull(p.type), TextOrNull(p.majorView), TextOrNull(p.minorView), p.parameterID, reportID});
}

namespace {

// Whether the text ends with an operand, so a condition after it needs a
// connective: not when it is empty or ends with "(" or one of the words.
// Comments do not count.
bool EndsWithOperand(const QString& text, std::initializer_list<QStringView> connectives)
{
    const sql::SqlTokens tokens(text);
    const qsizetype last = tokens.previous(tokens.size());
    // "A = 1" ends with an operand and needs a connective; "A = 1 AND", "(" and empty text do not.
    if (last < 0 || tokens.is(last, QLatin1StringView("(")))
        return false;
    const QStringView word = tokens.text(last);
    return std::none_of(connectives.begin(), connectives.end(),
                        [word](QStringView connective) { return word.compare(connective, Qt::CaseInsensitive) == 0; });
}

void AppendTo(QString& text, const QString& condition, bool connective, const QString& conjunction)
{
    // After a line comment the condition starts a line of its own.
    const sql::SqlTokens tokens(text);
    // Trailing whitespace tokens are skipped to find the last real token.
    qsizetype end = tokens.size() - 1;
    while (end >= 0 && tokens[end].kind == sql::SqlToken::Space)
        --end;
    // Without the newline, "x = 1 -- note" would swallow the appended condition into the comment.
    if (end >= 0 && tokens[end].kind == sql::SqlToken::Comment && tokens.text(end).startsWith(u"--"))
        text += u'\n';
    else if (!text.isEmpty() && !text.back().isSpace())
        text += u' ';
    if (connective)
        text += conjunction;
    // The trailing space lets the next append follow without another separator.
    text += condition.trimmed() + u' ';
}

} // namespace

void AppendCondition(query::QueryClauses& clauses, const ConditionText& condition)
{
    // Each clause is judged on its own text, so the connective goes only into a language whose
    // text needs it.
    AppendTo(clauses.EWhere, condition.english, EndsWithOperand(clauses.EWhere, {u"AND", u"OR", u"NOT"}),
             QStringLiteral("AND "));
    // Farsi "or" and "not" are matched in both the Arabic-yeh and the Persian-yeh spellings.
    AppendTo(clauses.FWhere, condition.farsi, EndsWithOperand(clauses.FWhere, {u"و", u"يا", u"یا", u"غير", u"غیر"}),
             QStringLiteral("و "));
}

QList<ConditionText> MissingJoinConditions(const query::QueryClauses& clauses, const query::QueryTableList& model,
                                           const QList<repository::Relation>& relations)
{
    // Falls back step by step: a known table with an unknown column gives the table description
    // and "_"; an unknown table gives its English table and column names.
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
    // Blanks around "=" and "." do not count.
    const QRegularExpression aroundSigns(QStringLiteral("\\s*([=.])\\s*"));
    const auto unspaced = [&aroundSigns](const QString& text) {
        return QString(text).replace(aroundSigns, QStringLiteral("\\1"));
    };
    const QString held = unspaced(clauses.EWhere);
    QList<ConditionText> missing;
    for (const repository::Relation& r : relations) {
        const QString reference = r.referenceTable + u'.' + r.referenceKey;
        const QString dependent = r.dependentTable + u'.' + r.foreignKey;
        const QString english = reference + QStringLiteral(" = ") + dependent;
        // Written either way round.
        const QRegularExpression condition(
            QStringLiteral("(?<![\\w#$@.])(?:") + QRegularExpression::escape(unspaced(english)) + u'|' +
                QRegularExpression::escape(unspaced(dependent + u'=' + reference)) + QStringLiteral(")(?![\\w#$@])"),
            QRegularExpression::CaseInsensitiveOption);
        // A relation listed twice adds its condition only once.
        if (condition.match(held).hasMatch() ||
            std::any_of(missing.begin(), missing.end(), [&](const ConditionText& c) { return c.english == english; }))
            continue;
        missing.append({english, farsiReference(r.referenceTable, r.referenceKey) + QStringLiteral(" = ") +
                                     farsiReference(r.dependentTable, r.foreignKey)});
    }
    return missing;
}

void AppendJoinConditions(query::QueryClauses& clauses, const query::QueryTableList& model,
                          const QList<repository::Relation>& relations)
{
    // Each missing join is appended to both clauses, after AND or و when the text ends with an
    // operand.
    for (const ConditionText& condition : MissingJoinConditions(clauses, model, relations))
        AppendCondition(clauses, condition);
}

} // namespace kelvo::design
