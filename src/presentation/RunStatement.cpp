/*
 * Turns a report definition's query text into a statement with "?" marks and an ordered list of
 * values to bind, and reads typed parameter text into values of an SQL type. BuildRunStatement
 * refuses blank text and, for queries, text that writes data, then hands the definition to
 * Rewriter. Rewriter walks the token list once, copying each token's text or replacing parameter
 * references and environment texts by marks, and appends the bound values in the same order. A
 * procedure call is then wrapped for its dialect by callText; any other query gets the dialect's
 * alias quoting. ValueOfType checks a number against its type's range, scale and precision.
 */
#include "presentation/RunStatement.h"

#include "front/Messages.h"
#include "platform/db/Backend.h"
#include "presentation/Messages.h"
#include "query/Vocabulary.h"
#include "sql/SqlTokens.h"
#include "sql/SqlWrites.h"
#include "text/Number.h"
#include "text/PersianDate.h"
#include "text/PersianText.h"
#include "text/TextPrimitives.h"

#include <limits>

namespace kelvo::presentation {

namespace {

// Indexes into EnvironmentTexts(): environmentAt returns the position of the matched text and
// EnvironmentValue switches on it, so this order must stay that of the list.
enum Environment { EmployeeID, PositionID, UserID, RunDate, RunTime };

// The 16-bit identifiers are bound as 32-bit integers and the date as Jalali text; every other
// index, RunTime included, gives the time, e.g. 14:05:09.
QVariant EnvironmentValue(int which, const RunEnvironment& e)
{
    switch (which) {
    case EmployeeID:
        return qint32(e.employeeID);
    case PositionID:
        return qint32(e.positionID);
    case UserID:
        return qint32(e.userID);
    case RunDate:
        return text::JalaliText(e.when.date());
    default:
        return e.when.time().toString(QStringLiteral("HH:mm:ss"));
    }
}

// Rewrites the tokens of one text; each replaced token gets its text anew.
class Rewriter {
public:
    // Tokenises the run text once; the definition, values and environment are held by reference,
    // so they must outlive the Rewriter.
    Rewriter(const ReportDefinition& d, const ParameterValues& values, const RunEnvironment& e)
        : m_definition(d), m_values(values), m_environment(e), m_tokens(d.runText())
    {
    }

    // Each mark is appended in the same step as its value, so the n-th "?" in sql binds the n-th
    // entry of values.
    RunStatement run()
    {
        RunStatement out;
        const bool procedure = m_definition.isStoredProcedure;
        const bool oracle = m_environment.dialect.isOracle();
        bool namedArgument = false; // its "=" is next: "=>" on Oracle
        // Where each token's text starts in the output.
        std::vector<qsizetype> starts(size_t(m_tokens.size()), 0);
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            // Recorded before the token is written, so a later step can cut the output back to
            // where a "(" began.
            starts[size_t(i)] = out.sql.size();
            const sql::SqlToken& t = m_tokens[i];
            // Names starting with "@@" fall through and are copied unchanged, like every token not
            // handled below.
            if (t.kind == sql::SqlToken::Variable && !m_tokens.text(i).startsWith(u"@@")) {
                // "@Arg = value" in a call passes an argument by its name
                // ("Arg => value" on Oracle).
                if (procedure && isPunct(m_tokens.next(i), u"=")) {
                    // On Oracle the "@" is dropped and the following "=" becomes "=>", so "@Year =
                    // @1" gives "Year => ?".
                    out.sql += oracle ? m_tokens.text(i).mid(1) : m_tokens.text(i);
                    namedArgument = oracle;
                    continue;
                }
                // The text after "@" names a parameter by ID when it reads as a number, else by
                // name; an unknown one throws RunError.
                const ReportParameter& p = parameterOf(m_tokens.text(i).mid(1).toString());
                const QVariantList values = m_values.value(p.parameterID);
                const qsizetype before = m_tokens.previous(i);
                const qsizetype after = m_tokens.next(i);
                const bool parenthesised = isPunct(before, u"(") && isPunct(after, u")");
                // "(@12)" in a procedure call is the bare value.
                if (procedure && parenthesised) {
                    // Cuts the written "(" and anything after it, then skips past ")", so "p
                    // (@12)" becomes "p ?" with its one value.
                    out.sql.truncate(starts[size_t(before)]);
                    out.sql += placeholder(p, values, out.values);
                    i = after;
                    continue;
                }
                // "IN @12" and "IN (@12)": the whole list.
                if (!procedure && (m_tokens.is(before, QLatin1String("in")) ||
                                   (parenthesised && m_tokens.is(m_tokens.previous(before), QLatin1String("in"))))) {
                    // The written "(" is cut and ")" skipped because list writes its own
                    // parentheses: "IN (@12)" with values 3 and 5 becomes "IN (?, ?)".
                    if (parenthesised) {
                        out.sql.truncate(starts[size_t(before)]);
                        i = after;
                    }
                    out.sql += list(values, out.values);
                    continue;
                }
                // Any other reference is a single mark, even inside a procedure call.
                out.sql += placeholder(p, values, out.values);
                continue;
            }
            if (t.kind == sql::SqlToken::Word) {
                qsizetype last = i;
                // An environment text may span several word tokens; on a match i jumps to its last
                // word so none of them is copied.
                const int which = environmentAt(i, last);
                if (which >= 0) {
                    out.sql += u'?';
                    out.values << EnvironmentValue(which, m_environment);
                    i = last;
                    continue;
                }
            }
            // Only the first "=" after an Oracle named argument is rewritten; the flag then
            // clears.
            if (namedArgument && isPunct(i, u"=")) {
                out.sql += QStringLiteral("=>");
                namedArgument = false;
                continue;
            }
            out.sql += m_tokens.text(i);
        }
        // Trimmed so callText finds the EXEC keyword or the procedure name as the first
        // blank-separated word.
        if (procedure)
            out.sql = callText(out.sql.trimmed(), oracle);
        else
            out.sql = m_environment.dialect.withQuotedAliases(out.sql);
        return out;
    }

    // A procedure call as the server runs it: "EXEC name args" on SQL Server
    // (and the embedded store); "BEGIN name(args); END;" on Oracle, which
    // has no EXEC statement.
    static QString callText(const QString& call, bool oracle)
    {
        // Only the first blank-separated word is tested, lower-cased, so "Exec" and "EXECUTE" both
        // count as the keyword.
        const QString first = call.section(u' ', 0, 0).toLower();
        const bool exec = first == u"exec" || first == u"execute";
        if (!oracle)
            return exec ? call : QStringLiteral("EXEC ") + call;
        // On Oracle the keyword is dropped: "EXEC p ?, ?" leaves "p ?, ?".
        const QString named = exec ? call.section(u' ', 1).trimmed() : call;
        // The name ends at the first blank or parenthesis; arguments already
        // in parentheses keep them.
        qsizetype nameEnd = 0;
        while (nameEnd < named.size() && !named[nameEnd].isSpace() && named[nameEnd] != u'(')
            ++nameEnd;
        const QString name = named.left(nameEnd);
        const QString arguments = named.mid(nameEnd).trimmed();
        // Wrapped: the first parenthesis closes at the very end.
        bool wrapped = arguments.startsWith(u'(');
        int depth = 0;
        // The depth count finds the ")" matching the opening "("; "(?, ?)" stays wrapped, "(?) ,
        // ?" does not because its first group closes before the end.
        for (qsizetype k = 0; wrapped && k < arguments.size(); ++k) {
            if (arguments[k] == u'(')
                ++depth;
            else if (arguments[k] == u')' && --depth == 0 && k != arguments.size() - 1)
                wrapped = false;
        }
        // Unwrapped arguments get parentheses and empty ones none: "p ?, ?" gives "BEGIN p(?, ?);
        // END;" and "p" gives "BEGIN p; END;".
        return QStringLiteral("BEGIN ") + name +
               (arguments.isEmpty() || wrapped ? arguments : u'(' + arguments + u')') + QStringLiteral("; END;");
    }

private:
    bool isPunct(qsizetype i, QStringView p) const
    {
        // A negative index never matches, so a reference at either end of the text is not taken as
        // parenthesised.
        return i >= 0 && m_tokens[i].kind == sql::SqlToken::Punct && m_tokens.text(i) == p;
    }

    const ReportParameter& parameterOf(const QString& reference) const
    {
        bool number = false;
        const int id = text::AsciiDigits(reference).toInt(&number);
        const ReportParameter* p = number ? m_definition.parameter(id) : m_definition.parameter(reference);
        if (!p)
            throw RunError(kUnknownParameterMessage.arg(u'@' + reference));
        return *p;
    }

    // One value's mark; a parameter given several values has no place here.
    static QString placeholder(const ReportParameter& p, const QVariantList& values, QVariantList& bound)
    {
        if (values.size() > 1)
            throw RunError(kManyValuesMessage.arg(p.title()));
        // An absent or empty value list binds NULL.
        bound << (values.isEmpty() ? QVariant() : values.first());
        return QStringLiteral("?");
    }

    // A parenthesised list with one mark per value.
    QString list(const QVariantList& values, QVariantList& bound) const
    {
        // With no values the dialect's empty-list text is written and nothing is bound.
        if (values.isEmpty())
            return m_environment.dialect.emptyList();
        QStringList marks;
        for (const QVariant& v : values) {
            marks << QStringLiteral("?");
            bound << v;
        }
        return u'(' + marks.join(QStringLiteral(", ")) + u')';
    }

    // The environment text that starts at word token i (its words folded as
    // typed text is), its last token in last; -1 when none does.
    int environmentAt(qsizetype i, qsizetype& last) const
    {
        const QStringList& texts = EnvironmentTexts();
        for (int which = 0; which < texts.size(); ++which) {
            // Texts are tried in list order; each is folded and split on blanks, and every word
            // must equal a folded word token, with exactly one space token between words.
            const QStringList words = text::FoldPersian(texts[which]).split(u' ');
            qsizetype k = i;
            bool matched = true;
            for (qsizetype w = 0; w < words.size(); ++w) {
                if (w > 0) {
                    // Words are separated by blanks only.
                    if (k + 2 >= m_tokens.size() || m_tokens[k + 1].kind != sql::SqlToken::Space) {
                        matched = false;
                        break;
                    }
                    // Steps over the space token to the next word.
                    k += 2;
                }
                if (k >= m_tokens.size() || m_tokens[k].kind != sql::SqlToken::Word ||
                    text::FoldPersian(m_tokens.text(k).toString()) != words[w]) {
                    matched = false;
                    break;
                }
            }
            // The first text that matches in full wins.
            if (matched) {
                last = k;
                return which;
            }
        }
        return -1;
    }

    const ReportDefinition& m_definition;
    const ParameterValues& m_values;
    const RunEnvironment& m_environment;
    sql::SqlTokens m_tokens;
};

} // namespace

const QStringList& EnvironmentTexts()
{
    // Built once on first call and shared; its order must match the Environment enum.
    static const QStringList texts{query::kEmployeeIdValue, query::kPositionIdValue, query::kUserIdValue,
                                   query::kRunDateValue, query::kRunTimeValue};
    return texts;
}

RunStatement BuildRunStatement(const ReportDefinition& definition, const ParameterValues& values,
                               const RunEnvironment& environment)
{
    // Blank text is refused before any tokenising.
    if (text::TrimBlanksView(definition.runText()).isEmpty())
        throw RunError(kNoQueryMessage);
    // Only query text is tested for writes; procedure calls skip the check, and the written
    // object's name goes into the message.
    if (!definition.isStoredProcedure)
        if (const std::optional<QString> written = sql::WrittenObject(definition.runText()))
            throw RunError(front::kQueryChangesDataMessage.arg(*written));
    return Rewriter(definition, values, environment).run();
}

QVariant ParameterValueFromText(const ReportParameter& parameter, const QString& typed)
{
    return ValueOfType(parameter.type, typed, parameter.title());
}

QVariant ValueOfType(const QString& type, const QString& typed, const QString& title)
{
    // Digits are normalised for the numeric read, but a non-numeric type returns the typed text
    // itself, trimmed.
    const QString value = text::AsciiDigits(typed).trimmed();
    if (value.isEmpty())
        return {};
    // "decimal(18,2)" is a decimal of scale 2.
    const QString name = type.section(u'(', 0, 0).trimmed().toLower();
    if (!query::IsNumericType(name))
        return typed.trimmed();
    // Text that IsNumber rejects is never parsed and is refused as no number.
    const std::optional<Number> number = text::IsNumber(value) ? Number::Parse(value) : std::nullopt;
    if (!number)
        throw RunError(kNotANumberMessage.arg(title));
    if (name == u"float" || name == u"real")
        return number->toDouble(); // a float parameter is a double
    const auto refused = [&] { return RunError(kOutOfTypeMessage.arg(title, type.trimmed())); };
    if (number->isFloat())
        throw refused(); // past 38 digits
    const Decimal exact = number->exact();
    // Whole-number types take a whole number within their range, exactly.
    static const QHash<QString, std::pair<qint64, qint64>> ranges{
        {QStringLiteral("bigint"), {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}},
        {QStringLiteral("int"), {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}},
        {QStringLiteral("smallint"), {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()}},
        {QStringLiteral("tinyint"), {0, 255}},
        {QStringLiteral("bit"), {0, 1}},
    };
    // E.g. "int" refuses 3000000000, being above 2147483647; "tinyint" takes 0 to 255 and "bit" 0
    // or 1; a value that toInt64 cannot give is refused too.
    if (const auto range = ranges.constFind(name); range != ranges.constEnd()) {
        const std::optional<qint64> whole = exact.toInt64();
        if (!whole || *whole < range->first || *whole > range->second)
            throw refused();
        return *whole;
    }
    // A decimal keeps its digits; its declared scale rounds it as the server
    // would, and its precision bounds it. Without a type a whole number is an
    // integer.
    const db::ColumnType declared = db::ColumnTypeOfDeclared(type);
    std::optional<Decimal> scaled = exact;
    // Only a declared "(p,s)" or money rescales; a bare "decimal" keeps the scale as typed.
    if (type.contains(u'(') || name == u"money")
        scaled = exact.rescaled(declared.scale);
    // Precision is the number after "(" up to "," or ")": "decimal(10,2)" and "decimal(10)" both
    // give 10; without parentheses it is 0 and no digit bound applies.
    const int precision = type.contains(u'(') ? type.section(u'(', 1).section(u',', 0, 0).remove(u')').toInt() : 0;
    if (!scaled || (precision > 0 && scaled->digits() > precision))
        throw refused();
    // A scale-0 result typed without "." becomes a qint64, e.g. "42" for "decimal"; text with "."
    // stays a Decimal.
    if (scaled->scale() == 0 && !value.contains(u'.'))
        if (const std::optional<qint64> whole = scaled->toInt64())
            return *whole;
    return scaled->toVariant();
}

} // namespace kelvo::presentation
