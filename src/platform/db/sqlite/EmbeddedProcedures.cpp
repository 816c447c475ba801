/*
 * Runs SQL Server stored procedures on an SQLite session. CREATE [OR ALTER], ALTER and DROP
 * PROCEDURE statements are parsed and kept in two catalogue tables, kvstore_procedure and
 * kvstore_parameter, which CreateStoreTables makes and every later lookup reads. An EXEC, a direct
 * call, or a text that starts with DECLARE, IF or BEGIN goes through invoke or BodyRun. invoke
 * binds the caller's values to the declared parameters, then runs either a native procedure or the
 * stored body statement by statement, inside an AtomicScope. Each call fills an Outcome: return
 * value, parameters after the call, result sets read in memory and at most one cursor still
 * streaming. toCursor turns that Outcome into one Cursor.
 */
#include "platform/db/sqlite/EmbeddedProcedures.h"

#include "platform/db/DbError.h"
#include "platform/db/sqlite/NativeProcedures.h"
#include "platform/db/sqlite/SqliteSession.h"
#include "sql/SqlTokens.h"

#include <QHash>

#include <functional>
#include <optional>

#include <sqlite3.h>

namespace kelvo::db {

using sql::NameValue;
using sql::ObjectName;
using sql::SqlToken;
using sql::SqlTokens;

namespace {

// invoke throws error 217 when its nesting exceeds this. Calls from outside start at 1 and each
// EXEC inside a body adds one, so nesting levels 1 to 32 run and the 33rd level fails.
constexpr int kMaxNesting = 32;

// --- helpers ---------------------------------------------------------------

QString bareName(const QString& name)
{
    // Only one leading "@" is dropped, so "@Id" and "Id" become the same bare name.
    return name.startsWith(u'@') ? name.mid(1) : name;
}

// Caller names, declared names and output names are all matched through this, so "@ID", "@id" and
// "id" all find the same parameter.
bool sameName(const QString& a, const QString& b)
{
    return bareName(a).compare(bareName(b), Qt::CaseInsensitive) == 0;
}

// The first word of a statement, lower case, without tokenizing it all.
// The statement's first word, in lower case when it is one of the few words
// that start procedure statements; every statement passes here, so ordinary
// ones cost no allocation.
QString firstWord(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    const qsizetype start = i;
    while (i < sql.size() && sql[i].isLetter())
        ++i;
    const QStringView word = QStringView(sql).mid(start, i - start);
    // Cheap filter before any comparison: every known word has at least four letters and starts
    // with c, a, d or e. "SELECT" fails at its first letter and "set" fails on length, so both
    // return an empty string with no allocation. The word is cut at the first non-letter, so
    // "exec(" still reads as "exec".
    if (word.size() < 4 || !QStringLiteral("cadeCADE").contains(word.front()))
        return {};
    for (const char* known : {"create", "alter", "drop", "exec", "execute", "declare"})
        if (word.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(known);
    return {};
}

// Splits tokens first..last at the commas outside parentheses.
std::vector<std::pair<qsizetype, qsizetype>> splitAtCommas(const SqlTokens& t, qsizetype first, qsizetype last)
{
    // The returned pairs are inclusive token-index ranges, and they may begin or end on whitespace
    // or comment tokens, which is why every caller checks isSignificant. The loop walks every
    // index, not only significant tokens, and the parenthesis depth keeps "decimal(10, 2)" in one
    // part. For "@a int, @b int" it gives the ranges before and after the comma. A trailing comma
    // adds no empty last part, and first > last gives no parts.
    std::vector<std::pair<qsizetype, qsizetype>> parts;
    int depth = 0;
    qsizetype start = first;
    for (qsizetype i = first; i <= last; ++i) {
        if (t.is(i, QLatin1String("(")))
            ++depth;
        else if (t.is(i, QLatin1String(")")))
            --depth;
        else if (depth == 0 && t.is(i, QLatin1String(","))) {
            parts.emplace_back(start, i - 1);
            start = i + 1;
        }
    }
    if (first >= 0 && start <= last)
        parts.emplace_back(start, last);
    return parts;
}

// The last significant token of a statement, a final ";" left out.
qsizetype lastSignificant(const SqlTokens& t)
{
    // Several trailing semicolons are all skipped: in "EXEC p;;" this returns the index of "p".
    // The result is -1 when the text holds nothing but semicolons.
    qsizetype last = t.previous(t.size());
    while (last >= 0 && t.is(last, QLatin1String(";")))
        last = t.previous(last);
    return last;
}

// Reports error 102 with the source text. When at is -1 (no token found), the "near" text is
// empty. It is [[noreturn]], so callers use it as a guard and need no return after it.
[[noreturn]] void syntaxError(const SqlTokens& t, qsizetype at)
{
    const QString near = at >= 0 ? t.text(at).toString() : QString();
    throw DbError(QStringLiteral("Incorrect syntax near '%1'.").arg(near), 102, t.source());
}

// A result set held wholly in memory: its column names and every row already fetched.
struct ResultSet {
    QStringList columns;
    std::vector<QVariantList> rows;
};

// Runs one statement of the system's dialect with the values bind() gives
// its parameters; the rows are read when it has a result.
ResultSet ReadAll(Cursor& rows)
{
    // The column names are taken before any fetch. Every row is then copied into the vector until
    // the cursor reports no more.
    ResultSet set{rows.columns(), {}};
    QVariantList row;
    while (rows.fetch(row))
        set.rows.push_back(row);
    return set;
}

// Prepares (or reuses) the statement and binds it through the callback before ReadAll steps it,
// because SQLite accepts bindings only before the first step.
std::optional<ResultSet> runStatement(SqliteSession& db, const QString& sql,
                                      const std::function<void(sqlite3_stmt*)>& bind)
{
    PreparedStatement* statement = db.acquire(sql);
    std::unique_ptr<Cursor> rows = db.cursorOver(statement); // gives the statement back however this ends
    bind(statement->stmt);
    ResultSet set = ReadAll(*rows);
    // No columns means a statement such as INSERT or UPDATE, which gives nullopt. A SELECT that
    // matches nothing still gives a set, with columns and no rows.
    if (set.columns.isEmpty())
        return std::nullopt;
    return set;
}

// --- the store -------------------------------------------------------------

struct ParameterDefinition {
    // Parameter of a stored definition, as parseCreate reads it and as loadDefinition reads it
    // back.
    QString name; // "@Name"
    QString type;
    QString defaultExpression; // empty: none
    bool output = false;
};

// Exactly one of body and externalName is filled. storeDefinition writes the body only when
// externalName is empty, and invoke runs a native procedure whenever externalName is set.
struct ProcedureDefinition {
    qint64 id = 0;
    QString name;
    QString body;
    QString externalName;
    std::vector<ParameterDefinition> parameters;
};

std::optional<ProcedureDefinition> loadDefinition(SqliteSession& db, const QString& name)
{
    // The name is compared with the collation the name column was declared with in
    // CreateStoreTables.
    auto found = runStatement(db,
                              QStringLiteral("SELECT id, name, body, external_name FROM kvstore_procedure "
                                             "WHERE name = ?"),
                              [&](sqlite3_stmt* s) { BindParameters(s, {name}); });
    if (!found || found->rows.empty())
        return std::nullopt;
    const QVariantList& row = found->rows.front();
    // A NULL body or external_name becomes an empty string here, which is how invoke tells a
    // native binding from a body.
    ProcedureDefinition def{row[0].toLongLong(), row[1].toString(), row[2].toString(), row[3].toString(), {}};
    auto params = runStatement(db,
                               QStringLiteral("SELECT name, type, default_value, is_output FROM kvstore_parameter "
                                              "WHERE procedure_id = ? ORDER BY ordinal"),
                               [&](sqlite3_stmt* s) { BindParameters(s, {def.id}); });
    // This SELECT always has columns, so runStatement gives a set even when there are no parameter
    // rows. ORDER BY ordinal restores declaration order, because storeDefinition numbers the
    // parameters from 1. A NULL default_value reads back as an empty string, which means "no
    // default".
    for (const QVariantList& p : params->rows)
        def.parameters.push_back({p[0].toString(), p[1].toString(), p[2].toString(), p[3].toInt() != 0});
    return def;
}

// Parses "CREATE [OR ALTER] PROC[EDURE] name [(] @p type [= default] [OUTPUT], … [)] AS body".
ProcedureDefinition parseCreate(const SqlTokens& t, qsizetype procKeyword)
{
    ProcedureDefinition def;
    // ObjectName reads a name that may have several parts, quoted or bracketed, and reports its
    // last token through nameEnd.
    qsizetype k = t.next(procKeyword);
    if (k < 0)
        syntaxError(t, procKeyword);
    qsizetype nameEnd = k;
    def.name = ObjectName(t, k, &nameEnd);
    // The parameters run up to the AS (or WITH options) outside parentheses.
    qsizetype as = -1;
    int depth = 0;
    // The AS before the body is the first one outside parentheses, so "CAST(x AS int)" inside a
    // default does not end the parameter list.
    for (qsizetype i = t.next(nameEnd); i >= 0; i = t.next(i)) {
        if (t.is(i, QLatin1String("(")))
            ++depth;
        else if (t.is(i, QLatin1String(")")))
            --depth;
        else if (depth == 0 && t.is(i, QLatin1String("as"))) {
            as = i;
            break;
        }
    }
    // Error 156 when no AS is found, for example "CREATE PROC p SELECT 1".
    if (as < 0)
        throw DbError(QStringLiteral("Incorrect syntax: the procedure '%1' has no AS before its body.").arg(def.name),
                      156, t.source());
    qsizetype first = t.next(nameEnd);
    qsizetype last = t.previous(as);
    // Options between the parameters and AS, such as WITH RECOMPILE, are cut off the parameter
    // list: in "@a int WITH RECOMPILE AS", last moves back to "int".
    for (qsizetype i = first; i >= 0 && i <= last; i = t.next(i)) {
        if (depth == 0 && t.is(i, QLatin1String("with"))) { // WITH RECOMPILE, EXECUTE AS …
            last = t.previous(i);
            break;
        }
    }
    // The outer parentheses are stripped only when the "(" right after the name closes on the last
    // token of the list. "(@a int, @b int)" loses them, while "@a decimal(10,2)" starts with a
    // variable and is left alone. first == as means AS follows the name directly, so there are no
    // parameters.
    if (first != as && t.is(first, QLatin1String("(")) && t.closing(first) == last) {
        first = t.next(first);
        last = t.previous(last);
    }
    if (first != as && first <= last) {
        // Each comma part must start with a variable token, otherwise error 102.
        for (auto [from, to] : splitAtCommas(t, first, last)) {
            const qsizetype name = t.isSignificant(from) ? from : t.next(from);
            if (name < 0 || t[name].kind != SqlToken::Variable)
                syntaxError(t, name);
            ParameterDefinition p;
            p.name = t.text(name).toString();
            qsizetype end = t.isSignificant(to) ? to : t.previous(to);
            // Trailing OUTPUT, OUT and READONLY words are peeled off the end in any order. "@r int
            // OUTPUT" sets output and leaves end on "int".
            for (;;) {
                if (t.is(end, QLatin1String("output")) || t.is(end, QLatin1String("out")))
                    p.output = true;
                else if (!t.is(end, QLatin1String("readonly")))
                    break;
                end = t.previous(end);
            }
            qsizetype typeEnd = end;
            // The first "=" outside parentheses separates the type from the default. Parentheses
            // are jumped over with closing, and an unclosed one is a syntax error. "@n int = 5
            // OUTPUT" gives type "int" and default "5".
            for (qsizetype i = t.next(name); i >= 0 && i <= end; i = t.next(i)) {
                if (t.is(i, QLatin1String("("))) {
                    i = t.closing(i);
                    if (i < 0)
                        syntaxError(t, name);
                } else if (t.is(i, QLatin1String("="))) {
                    typeEnd = t.previous(i);
                    p.defaultExpression = t.span(t.next(i), end).trimmed();
                    break;
                }
            }
            // A trailing VARYING is dropped from the type text.
            if (t.is(typeEnd, QLatin1String("varying")))
                typeEnd = t.previous(typeEnd);
            // simplified() turns each run of whitespace in the type into one space, and an empty
            // type is error 102.
            p.type = t.span(t.next(name), typeEnd).simplified();
            if (p.type.isEmpty())
                syntaxError(t, name);
            def.parameters.push_back(p);
        }
    }
    const qsizetype body = t.next(as);
    // "AS EXTERNAL NAME x" binds the procedure to the native procedure x instead of a body.
    if (t.is(body, QLatin1String("external")) && t.is(t.next(body), QLatin1String("name"))) {
        const qsizetype target = t.next(t.next(body));
        if (target < 0)
            syntaxError(t, body);
        def.externalName = ObjectName(t, target);
    } else {
        // The body is everything after AS up to the last token, trimmed, including any final
        // semicolon.
        def.body = t.span(body, t.size() - 1).trimmed();
        if (def.body.isEmpty())
            syntaxError(t, as);
    }
    return def;
}

// A transaction, or a savepoint inside the caller's, around one procedure
// call: the body's changes stay whole or are undone.
class AtomicScope {
public:
    // An open transaction means SQLite is not in autocommit mode. In that case the call nests a
    // savepoint inside the caller's transaction; otherwise it starts its own transaction with
    // BEGIN IMMEDIATE. Nested calls reuse the name kvstore_call, and SQLite's ROLLBACK TO and
    // RELEASE act on the most recent savepoint of that name.
    explicit AtomicScope(SqliteSession& db) : m_db(db), m_ownsTransaction(sqlite3_get_autocommit(db.handle()) != 0)
    {
        m_db.executeScript(m_ownsTransaction ? QStringLiteral("BEGIN IMMEDIATE")
                                             : QStringLiteral("SAVEPOINT kvstore_call"));
    }
    ~AtomicScope()
    {
        // After commit, or after a successful RELEASE, there is nothing left to undo.
        if (m_done)
            return;
        sqlite3* h = m_db.handle();
        if (sqlite3_get_autocommit(h))
            return; // SQLite already rolled the transaction back
        // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE has to follow to
        // remove it. sqlite3_exec is used and its result ignored, so nothing is thrown out of the
        // destructor.
        sqlite3_exec(h, m_ownsTransaction ? "ROLLBACK" : "ROLLBACK TO kvstore_call; RELEASE kvstore_call", nullptr,
                     nullptr, nullptr);
    }
    // Copying is deleted so that one scope can never be committed or rolled back twice.
    AtomicScope(const AtomicScope&) = delete;
    AtomicScope& operator=(const AtomicScope&) = delete;

    void commit()
    {
        m_db.executeScript(m_ownsTransaction ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE kvstore_call"));
        // m_done is set only after the statement returns. If that statement fails by throwing, the
        // destructor still undoes the work.
        m_done = true;
    }

private:
    SqliteSession& m_db;
    bool m_ownsTransaction;
    bool m_done = false;
};

void storeDefinition(SqliteSession& db, const ProcedureDefinition& def, const QString& text, bool replace)
{
    // Deleting an old definition and inserting the new one happen in one scope, so a failure
    // leaves the previous definition in place.
    AtomicScope scope(db);
    if (auto existing = loadDefinition(db, def.name)) {
        // replace comes from ALTER or CREATE OR ALTER. An ALTER of a procedure that does not exist
        // just creates it, because existing is empty and the insert follows.
        if (!replace)
            throw DbError(QStringLiteral("There is already an object named '%1' in the database.").arg(def.name), 2714,
                          text);
        // The parameter rows go first, then the procedure row.
        db.execute(QStringLiteral("DELETE FROM kvstore_parameter WHERE procedure_id = ?"), {existing->id});
        db.execute(QStringLiteral("DELETE FROM kvstore_procedure WHERE id = ?"), {existing->id});
    }
    // The full statement text is kept in the definition column. The body and the external name are
    // stored as NULL when unused, matching the either-or rule of ProcedureDefinition.
    const ExecResult added = db.execute(
        QStringLiteral("INSERT INTO kvstore_procedure (name, body, external_name, definition) VALUES (?, ?, ?, ?)"),
        {def.name, def.externalName.isEmpty() ? QVariant(def.body) : QVariant(),
         def.externalName.isEmpty() ? QVariant() : QVariant(def.externalName), text});
    // Ordinals start at 1 and follow declaration order, and loadDefinition sorts the parameters by
    // them. All parameter rows hang off the new row's lastInsertId.
    int ordinal = 0;
    for (const ParameterDefinition& p : def.parameters)
        db.execute(QStringLiteral("INSERT INTO kvstore_parameter (procedure_id, ordinal, name, type, default_value, "
                                  "is_output) VALUES (?, ?, ?, ?, ?, ?)"),
                   {added.lastInsertId, ++ordinal, p.name, p.type,
                    p.defaultExpression.isEmpty() ? QVariant() : QVariant(p.defaultExpression), p.output ? 1 : 0});
    scope.commit();
}

void dropProcedures(SqliteSession& db, const SqlTokens& t, qsizetype procKeyword, const QString& text)
{
    qsizetype k = t.next(procKeyword);
    bool ifExists = false;
    // IF EXISTS turns a missing name into a silent skip instead of error 3701.
    if (t.is(k, QLatin1String("if")) && t.is(t.next(k), QLatin1String("exists"))) {
        ifExists = true;
        k = t.next(t.next(k));
    }
    if (k < 0)
        syntaxError(t, procKeyword);
    // Every name in the list is dropped in one scope. In "DROP PROC a, missing", the 3701 error is
    // thrown before commit, so the scope's destructor undoes the drop of a as well.
    AtomicScope scope(db);
    for (auto [from, to] : splitAtCommas(t, k, lastSignificant(t))) {
        // Parts after a comma may start with whitespace, so the name is the next significant
        // token.
        const qsizetype nameToken = t.isSignificant(from) ? from : t.next(from);
        if (nameToken < 0)
            syntaxError(t, from);
        const QString name = ObjectName(t, nameToken);
        const auto def = loadDefinition(db, name);
        if (!def) {
            if (ifExists)
                continue;
            throw DbError(QStringLiteral("Cannot drop the procedure '%1', because it does not exist or you do not "
                                         "have permission.")
                              .arg(name),
                          3701, text);
        }
        db.execute(QStringLiteral("DELETE FROM kvstore_parameter WHERE procedure_id = ?"), {def->id});
        db.execute(QStringLiteral("DELETE FROM kvstore_procedure WHERE id = ?"), {def->id});
    }
    scope.commit();
}

// --- calls -------------------------------------------------------------------

// What a call gave: its result sets in order, those read during the call
// and, last, the one left to stream (the body's last statement that gives
// rows, read only by whoever reads the call's rows).
struct Outcome {
    // Defaults to a null QVariant here. runNative turns a null return value into 0, and BodyRun
    // starts from 0.
    QVariant returnValue;
    // The parameters after the call. invoke overwrites this with the caller's vector, with output
    // values written back into it.
    std::vector<ProcedureParameter> parameters; // as the procedure left them
    std::vector<ResultSet> sets;
    std::unique_ptr<Cursor> streaming;
};

// The expression is wrapped as "SELECT expr", and its first column of its first row is the value:
// the default "5" becomes SELECT 5, which gives 5. A query that yields no rows gives a null
// QVariant.
QVariant evaluate(SqliteSession& db, const QString& expression, const std::function<void(sqlite3_stmt*)>& bind)
{
    auto result = runStatement(db, QStringLiteral("SELECT ") + expression, bind);
    return result && !result->rows.empty() ? result->rows.front().value(0) : QVariant();
}

void bindNothing(sqlite3_stmt* stmt)
{
    // Used where no variables exist, such as parameter defaults. Any parameter in the expression
    // raises 137 naming the first one, and an unnamed "?" is reported as "?".
    if (sqlite3_bind_parameter_count(stmt) > 0) {
        const char* name = sqlite3_bind_parameter_name(stmt, 1);
        throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".")
                          .arg(name ? QString::fromUtf8(name) : QStringLiteral("?")),
                      137, QString::fromUtf8(sqlite3_sql(stmt)));
    }
}

// Matches the caller's values to the declared parameters: by name (without
// regard to case, "@" optional) or by position for unnamed values. Missing
// inputs take their default; an output without a value starts as NULL.
std::vector<ProcedureParameter> bindArguments(SqliteSession& db, const ProcedureDefinition& def,
                                              std::vector<ProcedureParameter>& caller, std::vector<int>& callerIndex)
{
    const size_t n = def.parameters.size();
    std::vector<ProcedureParameter> bound(n);
    std::vector<bool> given(n, false);
    callerIndex.assign(n, -1);
    // Unnamed values fill slots in the order they come, counting only unnamed ones. With
    // parameters @a and @b, the call "(@b = 2, 1)" puts 1 into @a.
    size_t position = 0;
    for (size_t c = 0; c < caller.size(); ++c) {
        ProcedureParameter& arg = caller[c];
        size_t slot = n;
        if (arg.name.isEmpty()) {
            slot = position++;
            if (slot >= n)
                throw DbError(
                    QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(def.name), 8144);
            // The caller's entry receives the declared name. execute and invoke later match
            // outputs by name, so this lets them find positional arguments too.
            arg.name = def.parameters[slot].name;
        } else {
            // Without a break, the last declared parameter whose name matches wins. A name given
            // twice by the caller simply overwrites the earlier value.
            for (size_t i = 0; i < n; ++i)
                if (sameName(def.parameters[i].name, arg.name))
                    slot = i;
            if (slot == n)
                throw DbError(
                    QStringLiteral("%1 is not a parameter for procedure %2.").arg(u'@' + bareName(arg.name), def.name),
                    8145);
        }
        bound[slot].value = arg.value;
        given[slot] = true;
        // Records which caller entry fed each slot, so invoke can write output values back to that
        // entry. -1 means the caller did not pass it.
        callerIndex[slot] = int(c);
    }
    for (size_t i = 0; i < n; ++i) {
        const ParameterDefinition& p = def.parameters[i];
        // Every slot takes the declared spelling of its name and a direction from the declaration,
        // whatever the caller wrote.
        bound[i].name = p.name;
        bound[i].direction = p.output ? ParameterDirection::InputOutput : ParameterDirection::Input;
        if (given[i])
            continue;
        // A default is evaluated anew on each call, with no variables bound. An output with no
        // value and no default stays a null QVariant. A missing input without a default raises
        // 201.
        if (!p.defaultExpression.isEmpty())
            bound[i].value = evaluate(db, p.defaultExpression, bindNothing);
        else if (!p.output)
            throw DbError(QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                              .arg(def.name, p.name),
                          201);
    }
    return bound;
}

Outcome runNative(SqliteSession& db, NativeProcedure body, std::vector<ProcedureParameter> params)
{
    // The native body gets a NativeCall built over the session and the parameters. What the
    // parameters hold afterwards is returned as the call's parameters.
    NativeCall call{db, params, {}, {}};
    body(call);
    Outcome outcome;
    // A native procedure that sets no return value returns 0.
    outcome.returnValue = call.returnValue.isNull() ? QVariant(0) : call.returnValue;
    if (call.rows) // read now: the rows belong to this call's transaction
        outcome.sets.push_back(ReadAll(*call.rows));
    outcome.parameters = std::move(params);
    return outcome;
}

// Declared ahead because BodyRun::execute calls invoke, and invoke in turn runs a BodyRun.
Outcome invoke(SqliteSession& db, const QString& name, std::vector<ProcedureParameter>& params, int nesting);

// "EXEC [@r =] name [arg | @p = arg] [OUTPUT], …"
struct ExecArgument {
    QString name;       // empty when given by position
    QString expression; // value text
    bool output = false;
};

struct ExecCall {
    QString returnVariable;
    QString procedure;
    std::vector<ExecArgument> arguments;
    // Counted per argument, so RunProcedureStatement can hand each argument its own share of the
    // caller's "?" values, in order.
    std::vector<int> placeholders; // "?" count per argument
};

ExecCall parseExec(const SqlTokens& t)
{
    ExecCall call;
    // t.next(-1) is the EXEC keyword, and the token after it is either "@r =" or the procedure
    // name.
    qsizetype k = t.next(t.next(-1));
    if (k >= 0 && t[k].kind == SqlToken::Variable && t.is(t.next(k), QLatin1String("="))) {
        call.returnVariable = t.text(k).toString();
        k = t.next(t.next(k));
    }
    // Only a name may follow: "EXEC (@sql)" or "EXEC @var" raise error 102.
    if (k < 0 ||
        (t[k].kind != SqlToken::Word && t[k].kind != SqlToken::BracketName && t[k].kind != SqlToken::QuotedName))
        throw DbError(QStringLiteral("The embedded store runs only EXEC of a stored procedure by name."), 102,
                      t.source());
    qsizetype nameEnd = k;
    call.procedure = ObjectName(t, k, &nameEnd);
    const qsizetype first = t.next(nameEnd);
    const qsizetype last = lastSignificant(t);
    if (first < 0 || first > last)
        return call;
    // For "EXEC p @id = ?, @name OUTPUT", the first argument gets name "@id", expression "?" and
    // one placeholder. The second gets no name, expression "@name", output set and no
    // placeholders.
    for (auto [from, to] : splitAtCommas(t, first, last)) {
        qsizetype a = t.isSignificant(from) ? from : t.next(from);
        qsizetype b = t.isSignificant(to) ? to : t.previous(to);
        if (a < 0 || a > b)
            syntaxError(t, from);
        ExecArgument arg;
        if (t[a].kind == SqlToken::Variable && t.is(t.next(a), QLatin1String("="))) {
            arg.name = t.text(a).toString();
            a = t.next(t.next(a));
        }
        if (t.is(b, QLatin1String("output")) || t.is(b, QLatin1String("out"))) {
            arg.output = true;
            b = t.previous(b);
        }
        if (a < 0 || a > b)
            syntaxError(t, from);
        arg.expression = t.span(a, b);
        int placeholders = 0;
        // Every token index from a to b is checked, whitespace included, and only Placeholder
        // tokens add to the count.
        for (qsizetype i = a; i <= b; ++i)
            placeholders += t[i].kind == SqlToken::Placeholder;
        call.placeholders.push_back(placeholders);
        call.arguments.push_back(arg);
    }
    return call;
}

// Local variables and parameters of a running body, by lower-case "@name".
using Variables = QHash<QString, QVariant>;

void bindVariables(sqlite3_stmt* stmt, const Variables& vars)
{
    // sqlite3_bind_parameter_name gives the name with its prefix character, such as "@total", so
    // it matches the lower-case keys of the variables directly. An unnamed "?" is looked up as
    // "?", and any name not found raises 137.
    const int n = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= n; ++i) {
        const char* raw = sqlite3_bind_parameter_name(stmt, i);
        const QString name = raw ? QString::fromUtf8(raw) : QStringLiteral("?");
        const auto it = vars.constFind(name.toLower());
        if (it == vars.constEnd())
            throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(name), 137,
                          QString::fromUtf8(sqlite3_sql(stmt)));
        BindValue(stmt, i, *it);
    }
}

// Runs the statements of a procedure body one after another: DECLARE, SET
// and SELECT assignments of variables, RETURN, EXEC of other procedures and
// any other statement with the variables bound by name. Each statement
// that gives rows gives a result set. A read-only one is left to stream
// until the next statement runs; the last of them streams to the caller.
class BodyRun {
public:
    // nesting is the level of the call this body belongs to; an EXEC inside it calls invoke with
    // nesting + 1.
    BodyRun(SqliteSession& db, int nesting) : m_db(db), m_nesting(nesting) {}

    // Keys are lower case, so @Total and @total are the same variable.
    void setVariable(const QString& name, const QVariant& value) { m_vars.insert(name.toLower(), value); }
    QVariant variable(const QString& name) const { return m_vars.value(name.toLower()); }

    Outcome run(const QString& body, std::vector<ProcedureParameter> params)
    {
        // Parameters become variables before the body runs, under their declared names.
        for (const ProcedureParameter& p : params)
            setVariable(p.name, p.value);
        runText(body);
        Outcome outcome;
        outcome.returnValue = m_returnValue;
        outcome.sets = std::move(m_sets);
        // The pending read-only cursor left after the last statement is not settled here. It
        // becomes the call's streaming set.
        outcome.streaming = std::move(m_pending);
        // Each parameter's final value is read back from the variables, so a SET @out = … inside
        // the body shows in the outputs.
        for (ProcedureParameter& p : params)
            p.value = variable(p.name);
        outcome.parameters = std::move(params);
        return outcome;
    }

private:
    static QString unwrapBlock(const QString& body)
    {
        // Only one outer BEGIN … END is stripped, and not BEGIN TRAN or BEGIN TRANSACTION: "BEGIN
        // SELECT 1 END" becomes "SELECT 1".
        const SqlTokens t(body);
        const qsizetype first = t.next(-1);
        const qsizetype last = t.previous(t.size());
        if (t.is(first, QLatin1String("begin")) && t.is(last, QLatin1String("end")) &&
            !t.is(t.next(first), QLatin1String("tran")) && !t.is(t.next(first), QLatin1String("transaction")))
            return t.span(t.next(first), t.previous(last));
        return body;
    }

    // Whether token i opens a block that a later END closes: BEGIN (not of
    // a transaction) or CASE.
    static bool opensBlock(const SqlTokens& t, qsizetype i)
    {
        if (t.is(i, QLatin1String("case")))
            return true;
        return t.is(i, QLatin1String("begin")) && !t.is(t.next(i), QLatin1String("tran")) &&
               !t.is(t.next(i), QLatin1String("transaction"));
    }

    static bool isAnyOf(const SqlTokens& t, qsizetype i, std::initializer_list<const char*> words)
    {
        for (const char* w : words)
            if (t.is(i, QLatin1String(w)))
                return true;
        return false;
    }

    // Whether the word at i, outside parentheses and blocks, starts a new
    // statement after one whose verb (its first word, or the word after the
    // common table expressions of a WITH) is at `verb`: T-SQL separates
    // statements by their first words as well as by semicolons.
    static bool startsStatement(const SqlTokens& t, qsizetype i, qsizetype verb, bool seenSet, bool seenSource)
    {
        // These words always start a new statement. The one exception is UPDATE after FOR, as in a
        // FOR UPDATE clause.
        if (isAnyOf(t, i,
                    {"declare", "insert", "delete", "print", "return", "create", "drop", "truncate", "if", "while",
                     "begin", "commit", "rollback", "raiserror", "update"}))
            return !(t.is(i, QLatin1String("update")) && t.is(t.previous(i), QLatin1String("for")));
        // A SET belongs to an UPDATE until that UPDATE's first SET has been seen. In "UPDATE t SET
        // a = 1 SET @x = 2", the second SET starts a new statement.
        if (t.is(i, QLatin1String("set")))
            return !(t.is(verb, QLatin1String("update")) && !seenSet);
        // An EXEC right after INSERT's target, before any source, is the INSERT … EXEC form, so it
        // does not split the statement.
        if (isAnyOf(t, i, {"exec", "execute"}))
            return !(t.is(verb, QLatin1String("insert")) && !seenSource);
        if (!t.is(i, QLatin1String("select")))
            return false;
        // A SELECT after UNION, ALL, EXCEPT, INTERSECT, FOR or AS continues the current statement.
        if (isAnyOf(t, t.previous(i), {"union", "all", "except", "intersect", "for", "as"}))
            return false;
        // INSERT … SELECT takes its first SELECT.
        if (t.is(verb, QLatin1String("insert")))
            return seenSource;
        // Under a CREATE or ALTER verb a SELECT never splits. Under other verbs a top-level SELECT
        // does: "SELECT 1 SELECT 2" becomes two statements.
        return !isAnyOf(t, verb, {"create", "alter"});
    }

    // The token after the statement that starts at `from`: a ";", the first
    // word of the next statement, an ELSE that ends an IF's branch, or -1 at
    // the text's end. An IF takes its branches; a BEGIN block runs to its END.
    static qsizetype statementEnd(const SqlTokens& t, qsizetype from)
    {
        if (from < 0)
            return -1;
        // IF and BEGIN blocks are cut by their own rules, so that their inner statements do not
        // end them.
        if (t.is(from, QLatin1String("if")))
            return ifEnd(t, from);
        if (opensBlock(t, from) && t.is(from, QLatin1String("begin")))
            return blockEnd(t, from);
        int depth = 0;
        bool seenSet = false, seenSource = false;
        // WITH … serves the statement of the first verb after its expressions.
        qsizetype verb = t.is(from, QLatin1String("with")) ? -1 : from;
        for (qsizetype k = t.next(from); k >= 0; k = t.next(k)) {
            if (depth == 0) {
                // An END at depth zero belongs to an enclosing block and closes the statement
                // before it.
                if (t.is(k, QLatin1String(";")) || t.is(k, QLatin1String("else")) || t.is(k, QLatin1String("end")))
                    return k;
                if (verb < 0) {
                    if (isAnyOf(t, k, {"select", "insert", "update", "delete", "merge"}))
                        verb = k;
                } else if (startsStatement(t, k, verb, seenSet, seenSource)) {
                    return k;
                } else {
                    // seenSet and seenSource track whether the UPDATE's SET and the INSERT's
                    // source have already appeared, which startsStatement needs.
                    seenSet = seenSet || t.is(k, QLatin1String("set"));
                    seenSource = seenSource || isAnyOf(t, k, {"select", "values", "exec", "execute"});
                }
            }
            // Parentheses, BEGIN and CASE share one depth counter, and every ")" or END lowers it.
            // The counter is clamped at zero so a stray closer cannot make it negative.
            if (t.is(k, QLatin1String("(")) || opensBlock(t, k))
                ++depth;
            else if (t.is(k, QLatin1String(")")) || t.is(k, QLatin1String("end")))
                depth = qMax(0, depth - 1);
        }
        return -1;
    }

    // The token after the END that closes the block opened at `begin`.
    static qsizetype blockEnd(const SqlTokens& t, qsizetype begin)
    {
        int depth = 0;
        // The count starts on the BEGIN itself, so its matching END brings depth back to zero. An
        // unclosed block gives -1.
        for (qsizetype k = begin; k >= 0; k = t.next(k)) {
            if (t.is(k, QLatin1String("(")) || opensBlock(t, k))
                ++depth;
            else if ((t.is(k, QLatin1String(")")) || t.is(k, QLatin1String("end"))) && --depth == 0)
                return t.next(k);
        }
        return -1;
    }

    // Where an IF's condition ends: the first word, outside parentheses,
    // that starts a statement.
    static qsizetype conditionEnd(const SqlTokens& t, qsizetype ifToken)
    {
        int depth = 0;
        for (qsizetype k = t.next(ifToken); k >= 0; k = t.next(k)) {
            if (t.is(k, QLatin1String("(")))
                ++depth;
            else if (t.is(k, QLatin1String(")")))
                --depth;
            else if (depth == 0 && (isAnyOf(t, k, {"select", "set", "exec", "execute", "with"}) ||
                                    startsStatement(t, k, ifToken, true, true)))
                return k == t.next(ifToken) ? -1 : k;
        }
        return -1;
    }

    // IF condition branch [;] [ELSE branch]
    static qsizetype ifEnd(const SqlTokens& t, qsizetype ifToken)
    {
        const qsizetype thenAt = conditionEnd(t, ifToken);
        if (thenAt < 0)
            syntaxError(t, ifToken);
        // The branch is one statement, and a BEGIN block counts as one. One ";" before ELSE is
        // skipped, so "IF @x = 1 SELECT 1; ELSE SELECT 2" includes its ELSE branch.
        qsizetype end = statementEnd(t, thenAt);
        qsizetype next = t.is(end, QLatin1String(";")) ? t.next(end) : end;
        if (t.is(next, QLatin1String("else"))) {
            if (t.next(next) < 0)
                syntaxError(t, next);
            end = statementEnd(t, t.next(next));
        }
        return end;
    }

    // The statements of a text, one after another.
    static QStringList blockStatements(const QString& text)
    {
        const SqlTokens t(text);
        QStringList statements;
        for (qsizetype from = t.next(-1); from >= 0;) {
            // Stray semicolons between statements are skipped.
            if (t.is(from, QLatin1String(";"))) {
                from = t.next(from);
                continue;
            }
            const qsizetype end = statementEnd(t, from);
            // An ELSE or END where a statement should start has no IF or BEGIN to belong to, so it
            // raises 102. end <= from stops a cut that would not move forward.
            if (t.is(end, QLatin1String("else")) || t.is(end, QLatin1String("end")) || (end >= 0 && end <= from))
                syntaxError(t, end);
            // The span ends before the token that ends the statement; at the text's end (-1) it
            // runs to the last token.
            statements << t.span(from, end < 0 ? t.size() - 1 : t.previous(end)).trimmed();
            from = end;
        }
        return statements;
    }

    // Runs the statements of a text in order; false after RETURN.
    bool runText(const QString& text)
    {
        // A false from any statement stops this text at once and is passed up through runIf and
        // the block runs, so RETURN ends the whole body.
        for (const QString& statement : blockStatements(unwrapBlock(text)))
            if (!runStatement(statement))
                return false;
        return true;
    }

    // IF condition branch [ELSE branch]: the statement as blockStatements cut it.
    bool runIf(const SqlTokens& t, qsizetype ifToken)
    {
        const qsizetype thenAt = conditionEnd(t, ifToken);
        if (thenAt < 0)
            syntaxError(t, ifToken);
        const QString condition = t.span(t.next(ifToken), t.previous(thenAt));
        // to < 0 takes the rest of the text, and to <= from gives empty text.
        const auto textOf = [&t](qsizetype from, qsizetype to) {
            return to < 0 ? t.span(from, t.size() - 1) : to > from ? t.span(from, t.previous(to)) : QString();
        };
        const qsizetype thenEnd = statementEnd(t, thenAt);
        const QString chosen = textOf(thenAt, thenEnd);
        QString elseText;
        qsizetype next = t.is(thenEnd, QLatin1String(";")) ? t.next(thenEnd) : thenEnd;
        if (t.is(next, QLatin1String("else"))) {
            if (t.next(next) < 0)
                syntaxError(t, next);
            elseText = textOf(t.next(next), statementEnd(t, t.next(next)));
        }
        // The condition runs as "CASE WHEN cond THEN 1 ELSE 0 END" with the variables bound. A
        // condition that is NULL, such as "@n > 0" when @n is NULL, counts as false and takes the
        // ELSE branch.
        const bool holds =
            evaluateHere(QStringLiteral("CASE WHEN ") + condition + QStringLiteral(" THEN 1 ELSE 0 END")).toInt() == 1;
        // Without an ELSE, elseText is empty, blockStatements yields nothing and the IF returns
        // true.
        return runText(holds ? chosen : elseText);
    }

    std::function<void(sqlite3_stmt*)> binder() const
    {
        // Captures this, so the binder may only be used while this BodyRun is alive.
        return [this](sqlite3_stmt* s) { bindVariables(s, m_vars); };
    }

    QVariant evaluateHere(const QString& expression) { return evaluate(m_db, expression, binder()); }

    // False after RETURN.
    bool runStatement(const QString& statement)
    {
        // Any pending read-only result is read in full before the next statement runs, which keeps
        // result sets in statement order and leaves m_pending empty for runOrDefer.
        settle();
        const SqlTokens t(statement);
        const qsizetype first = t.next(-1);
        const qsizetype second = t.next(first);
        const qsizetype last = lastSignificant(t);
        if (t.is(first, QLatin1String("if")))
            return runIf(t, first);
        // A nested BEGIN block runs through runText, which unwraps it.
        if (t.is(first, QLatin1String("begin")) && opensBlock(t, first))
            return runText(statement);
        if (t.is(first, QLatin1String("declare"))) {
            declare(t, second, last);
        } else if (t.is(first, QLatin1String("set")) && second >= 0 && t[second].kind == SqlToken::Variable) {
            const qsizetype eq = t.next(second);
            if (!t.is(eq, QLatin1String("=")))
                syntaxError(t, eq);
            assignExisting(t.text(second).toString(), evaluateHere(t.span(t.next(eq), last)), t);
        } else if (t.is(first, QLatin1String("set"))) {
            // SET NOCOUNT ON and other session options: nothing to do here.
        } else if (t.is(first, QLatin1String("return"))) {
            // A RETURN with an expression evaluates it, and a bare RETURN gives 0. Returning false
            // stops the rest of the body.
            m_returnValue = second >= 0 && second <= last ? evaluateHere(t.span(second, last)) : QVariant(0);
            return false;
        } else if (t.is(first, QLatin1String("exec")) || t.is(first, QLatin1String("execute"))) {
            execute(t);
        } else if (t.is(first, QLatin1String("select")) && selectAssigns(t, first)) {
            selectInto(t, first, last);
        } else {
            runOrDefer(statement);
        }
        return true;
    }

    // Runs a statement; one that only reads rows is left pending, to be read
    // when the next statement comes or, if none does, by the caller.
    void runOrDefer(const QString& statement)
    {
        PreparedStatement* prepared = m_db.acquire(statement);
        std::unique_ptr<Cursor> rows = m_db.cursorOver(prepared);
        bindVariables(prepared->stmt, m_vars);
        // A statement that has columns and only reads is kept open and read later. A statement
        // that changes data is driven to its end through ReadAll now, and it adds a set only if it
        // has columns.
        if (sqlite3_column_count(prepared->stmt) > 0 && sqlite3_stmt_readonly(prepared->stmt)) {
            m_pending = std::move(rows);
            return;
        }
        ResultSet set = ReadAll(*rows);
        if (!set.columns.isEmpty())
            m_sets.push_back(std::move(set));
    }

    // The pending rows are read before anything else runs.
    void settle()
    {
        if (m_pending)
            m_sets.push_back(ReadAll(*std::exchange(m_pending, nullptr)));
    }

    void assignExisting(const QString& name, const QVariant& value, const SqlTokens& t)
    {
        // Only names already declared, or seeded from parameters, can be assigned.
        if (!m_vars.contains(name.toLower()))
            throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(name), 137, t.source());
        setVariable(name, value);
    }

    // DECLARE @a int [= expr], @b nvarchar(50) …
    void declare(const SqlTokens& t, qsizetype first, qsizetype last)
    {
        // DECLARE with nothing after it is a syntax error.
        if (first < 0)
            syntaxError(t, first);
        for (auto [from, to] : splitAtCommas(t, first, last)) {
            const qsizetype name = t.isSignificant(from) ? from : t.next(from);
            if (name < 0 || t[name].kind != SqlToken::Variable)
                syntaxError(t, name);
            QVariant value;
            // The "=" that starts an initial value is searched for outside parentheses. "DECLARE
            // @s nvarchar(50) = N'x', @n int" sets @s to 'x' and @n to NULL. Declaring a name
            // again just overwrites it.
            for (qsizetype i = t.next(name); i >= 0 && i <= to; i = t.next(i)) {
                if (t.is(i, QLatin1String("("))) {
                    i = t.closing(i);
                    if (i < 0)
                        break;
                } else if (t.is(i, QLatin1String("="))) {
                    value = evaluateHere(t.span(t.next(i), to));
                    break;
                }
            }
            setVariable(t.text(name).toString(), value);
        }
    }

    static qsizetype selectListStart(const SqlTokens& t, qsizetype select)
    {
        qsizetype k = t.next(select);
        // DISTINCT or ALL after SELECT is skipped, so the check looks at the first list item.
        if (t.is(k, QLatin1String("distinct")) || t.is(k, QLatin1String("all")))
            k = t.next(k);
        return k;
    }

    static bool selectAssigns(const SqlTokens& t, qsizetype select)
    {
        const qsizetype k = selectListStart(t, select);
        return k >= 0 && t[k].kind == SqlToken::Variable && t.is(t.next(k), QLatin1String("="));
    }

    // SELECT @a = expr, @b = expr [FROM …]: the values of the last row.
    void selectInto(const SqlTokens& t, qsizetype select, qsizetype last)
    {
        const qsizetype listStart = selectListStart(t, select);
        qsizetype listEnd = last;
        int depth = 0;
        // The select list ends before the first top-level FROM, WHERE, GROUP, HAVING or ORDER.
        for (qsizetype i = listStart; i >= 0 && i <= last; i = t.next(i)) {
            if (t.is(i, QLatin1String("(")))
                ++depth;
            else if (t.is(i, QLatin1String(")")))
                --depth;
            else if (depth == 0 && (t.is(i, QLatin1String("from")) || t.is(i, QLatin1String("where")) ||
                                    t.is(i, QLatin1String("group")) || t.is(i, QLatin1String("having")) ||
                                    t.is(i, QLatin1String("order")))) {
                listEnd = t.previous(i);
                break;
            }
        }
        QStringList names;
        QStringList expressions;
        for (auto [from, to] : splitAtCommas(t, listStart, listEnd)) {
            const qsizetype name = t.isSignificant(from) ? from : t.next(from);
            const qsizetype eq = t.next(name);
            // Every item must be "@v = expr". Mixing in a plain column raises 141.
            if (name < 0 || t[name].kind != SqlToken::Variable || !t.is(eq, QLatin1String("=")))
                throw DbError(QStringLiteral("A SELECT statement that assigns a value to a variable must not be "
                                             "combined with data-retrieval operations."),
                              141, t.source());
            names << t.text(name).toString();
            expressions << t.span(t.next(eq), to).trimmed();
        }
        const QString rest = listEnd < last ? t.span(t.next(listEnd), last) : QString();
        // The query is rebuilt without the assignments: "SELECT @a = x, @b = y FROM t WHERE id =
        // @id" becomes "SELECT x, y FROM t WHERE id = @id", bound with the variables.
        const QString sql = t.span(select, t.previous(listStart)) + u' ' + expressions.join(QLatin1String(", ")) +
                            (rest.isEmpty() ? QString() : u' ' + rest);
        // Qualified, because the member runStatement hides the free function.
        const auto rows = kelvo::db::runStatement(m_db, sql, binder());
        // No rows leaves every target variable unchanged. Otherwise the last row's values are
        // assigned, item by item.
        if (!rows || rows->rows.empty())
            return;
        for (qsizetype i = 0; i < names.size(); ++i)
            assignExisting(names[i], rows->rows.back().value(i), t);
    }

    void execute(const SqlTokens& t)
    {
        ExecCall call = parseExec(t);
        std::vector<ProcedureParameter> params;
        // Argument expressions are evaluated here, with this body's variables, before the call.
        for (const ExecArgument& arg : call.arguments)
            params.push_back({arg.name, evaluateHere(arg.expression),
                              arg.output ? ParameterDirection::InputOutput : ParameterDirection::Input});
        Outcome outcome = invoke(m_db, call.procedure, params, m_nesting + 1);
        for (size_t i = 0; i < call.arguments.size(); ++i) {
            const ExecArgument& arg = call.arguments[i];
            if (!arg.output)
                continue;
            const SqlTokens value(arg.expression);
            const qsizetype v = value.next(-1);
            // An OUTPUT argument must be a single variable token, otherwise error 179.
            if (v < 0 || value[v].kind != SqlToken::Variable || value.next(v) >= 0)
                throw DbError(QStringLiteral("An OUTPUT argument must be a variable: %1").arg(arg.expression), 179,
                              t.source());
            // params[i].name was filled by bindArguments even for a positional argument, so the
            // match works for both forms.
            for (const ProcedureParameter& p : outcome.parameters)
                if (sameName(p.name, params[i].name))
                    assignExisting(value.text(v).toString(), p.value, t);
        }
        if (!call.returnVariable.isEmpty())
            assignExisting(call.returnVariable, outcome.returnValue, t);
        for (ResultSet& set : outcome.sets)
            m_sets.push_back(std::move(set));
        // The inner call's sets are added in order, and its streaming rows are read now, so the
        // caller sees them in sequence with its own.
        if (outcome.streaming)
            m_sets.push_back(ReadAll(*outcome.streaming));
    }

    SqliteSession& m_db;
    int m_nesting;
    Variables m_vars;
    // Starts at 0, so a body without RETURN returns 0.
    QVariant m_returnValue = 0;
    std::vector<ResultSet> m_sets;
    // At most one read-only statement's rows wait here; settle reads them before the next
    // statement runs.
    std::unique_ptr<Cursor> m_pending;
};

// Runs a procedure of the catalogue, else a native one of that name, with
// the caller's parameters; the caller's output parameters receive their
// values.
Outcome invoke(SqliteSession& db, const QString& rawName, std::vector<ProcedureParameter>& params, int nesting)
{
    if (nesting > kMaxNesting)
        throw DbError(QStringLiteral("Maximum stored procedure, function, trigger, or view nesting level exceeded "
                                     "(limit %1).")
                          .arg(kMaxNesting),
                      217);
    // The raw name is tokenized again so that brackets, quotes and schema parts are read by
    // ObjectName.
    const SqlTokens nameTokens(rawName.trimmed());
    const qsizetype nameStart = nameTokens.next(-1);
    const QString name = nameStart < 0 ? QString() : ObjectName(nameTokens, nameStart);
    const std::optional<ProcedureDefinition> def = loadDefinition(db, name);
    // The catalogue comes first; only when no definition exists is a native procedure of the same
    // name tried.
    if (!def) {
        const NativeProcedure native = FindNativeProcedure(name);
        if (!native)
            throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(name), 2812);
        // A native procedure without a stored definition gets the caller's values as they are,
        // with no matching to declarations.
        AtomicScope scope(db);
        Outcome outcome = runNative(db, native, params);
        scope.commit();
        params = outcome.parameters;
        return outcome;
    }
    std::vector<int> callerIndex;
    // Binding, including default evaluation and its errors, happens before the scope opens.
    std::vector<ProcedureParameter> bound = bindArguments(db, *def, params, callerIndex);
    AtomicScope scope(db);
    Outcome outcome;
    if (!def->externalName.isEmpty()) {
        const NativeProcedure native = FindNativeProcedure(def->externalName);
        if (!native)
            throw DbError(QStringLiteral("The procedure '%1' is bound to the native procedure '%2', which this "
                                         "program does not have.")
                              .arg(def->name, def->externalName),
                          2812);
        outcome = runNative(db, native, std::move(bound));
    } else {
        // An exception from the body skips commit, and the scope's destructor undoes the call's
        // changes.
        outcome = BodyRun(db, nesting).run(def->body, std::move(bound));
    }
    scope.commit();
    // Output values go back to the caller's parameters; declared outputs the
    // caller did not pass are added.
    for (size_t i = 0; i < def->parameters.size(); ++i) {
        if (!def->parameters[i].output)
            continue;
        QVariant value;
        for (const ProcedureParameter& p : outcome.parameters)
            if (sameName(p.name, def->parameters[i].name))
                value = p.value;
        // Outputs the caller passed are updated in place. Declared outputs the caller did not pass
        // are appended with direction Output.
        if (callerIndex[i] >= 0)
            params[size_t(callerIndex[i])].value = value;
        else
            params.push_back({def->parameters[i].name, value, ParameterDirection::Output});
    }
    outcome.parameters = params;
    return outcome;
}

// A call's result sets in their order, as a server gives them: those read
// during the call, then the one that streams.
class ResultSets final : public Cursor {
public:
    ResultSets(std::vector<ResultSet> sets, std::unique_ptr<Cursor> streaming)
        : m_sets(std::move(sets)), m_streaming(std::move(streaming))
    {
    }
    const QStringList& columns() const override
    {
        // Static, so the reference returned for "no more sets" stays valid.
        static const QStringList none;
        return m_at < m_sets.size() ? m_sets[m_at].columns : m_streaming ? m_streaming->columns() : none;
    }
    QList<ColumnType> columnTypes() const override
    {
        // Only the streaming cursor knows column types; sets read into memory fall back to the
        // base implementation.
        return m_at >= m_sets.size() && m_streaming ? m_streaming->columnTypes() : Cursor::columnTypes();
    }
    bool fetch(QVariantList& row) override
    {
        // Once every set in memory has been passed, rows come from the streaming cursor, if there
        // is one.
        if (m_at >= m_sets.size())
            return m_streaming && m_streaming->fetch(row);
        // fetch never advances to the next set on its own; the reader must call nextResultSet.
        if (m_row >= m_sets[m_at].rows.size())
            return false;
        row = m_sets[m_at].rows[m_row++];
        return true;
    }
    bool fetchBatch(RowBatch& batch, qsizetype maxRows) override
    {
        if (m_at >= m_sets.size())
            return m_streaming && m_streaming->fetchBatch(batch, maxRows);
        return Cursor::fetchBatch(batch, maxRows);
    }
    bool nextResultSet() override
    {
        if (m_at >= m_sets.size())
            return false;
        // The set just finished is cleared to free its rows.
        m_sets[m_at] = {}; // read: its rows go
        ++m_at;
        m_row = 0;
        // True while another set in memory or the streaming cursor remains. The streaming set is
        // the last one, so nextResultSet on it returns false.
        return m_at < m_sets.size() || m_streaming;
    }

private:
    std::vector<ResultSet> m_sets;
    std::unique_ptr<Cursor> m_streaming;
    size_t m_at = 0;
    size_t m_row = 0;
};

std::unique_ptr<Cursor> toCursor(Outcome&& outcome)
{
    // With no sets read into memory, the streaming cursor is returned itself. It may be null when
    // the call gave no rows.
    if (outcome.sets.empty())
        return std::move(outcome.streaming);
    return std::make_unique<ResultSets>(std::move(outcome.sets), std::move(outcome.streaming));
}

} // namespace

void CreateStoreTables(SqliteSession& backend)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(
        backend.handle(),
        "SELECT count(*) FROM main.sqlite_master WHERE name IN ('kvstore_procedure', 'kvstore_parameter')", -1, &stmt,
        nullptr);
    // Both tables present means nothing to do. When prepare fails, stmt stays null, present is
    // false and the script runs; its IF NOT EXISTS clauses make that repeatable.
    const bool present = stmt && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 2;
    sqlite3_finalize(stmt);
    if (present)
        return;
    // The name columns use the PERSIAN_CI_AS collation, which governs both the UNIQUE constraint
    // and loadDefinition's lookup. Parameter rows are keyed by procedure and ordinal.
    backend.executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS kvstore_procedure ("
                                         " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                         " name TEXT NOT NULL COLLATE PERSIAN_CI_AS UNIQUE,"
                                         " body TEXT,"
                                         " external_name TEXT,"
                                         " definition TEXT NOT NULL);"
                                         "CREATE TABLE IF NOT EXISTS kvstore_parameter ("
                                         " procedure_id INTEGER NOT NULL,"
                                         " ordinal INTEGER NOT NULL,"
                                         " name TEXT NOT NULL COLLATE PERSIAN_CI_AS,"
                                         " type TEXT NOT NULL,"
                                         " default_value TEXT,"
                                         " is_output INTEGER NOT NULL DEFAULT 0,"
                                         " PRIMARY KEY (procedure_id, ordinal));"));
}

bool HandleProcedureDefinition(SqliteSession& backend, const QString& sql)
{
    const QString word = firstWord(sql);
    // False means "not about procedures", so the caller runs the statement as usual. "CREATE
    // TABLE" is tokenized and then also returns false at the PROC check.
    if (word != u"create" && word != u"alter" && word != u"drop")
        return false;
    const SqlTokens t(sql);
    const qsizetype first = t.next(-1);
    qsizetype k = t.next(first);
    // ALTER and CREATE OR ALTER replace an existing definition; a plain CREATE of an existing name
    // raises 2714.
    bool replace = word == u"alter";
    if (word == u"create" && t.is(k, QLatin1String("or")) && t.is(t.next(k), QLatin1String("alter"))) {
        replace = true;
        k = t.next(t.next(k));
    }
    if (!t.is(k, QLatin1String("proc")) && !t.is(k, QLatin1String("procedure")))
        return false;
    if (word == u"drop")
        dropProcedures(backend, t, k, sql);
    else
        storeDefinition(backend, parseCreate(t, k), sql, replace);
    return true;
}

std::unique_ptr<Cursor> RunProcedureStatement(SqliteSession& backend, const QString& sql, const QVariantList& params)
{
    const QString word = firstWord(sql);
    // Only the first 64 characters are tokenized, enough to see whether the text opens with IF or
    // BEGIN.
    const SqlTokens opening(sql.left(64));
    const qsizetype head = opening.next(-1);
    const bool block =
        opening.is(head, QLatin1String("if")) ||
        (opening.is(head, QLatin1String("begin")) && !opening.is(opening.next(head), QLatin1String("tran")) &&
         !opening.is(opening.next(head), QLatin1String("transaction")));
    // Such a text runs as a body at nesting 1, with no parameters. Any "?" values given with it
    // are refused.
    if (word == u"declare" || block) {
        // A text that declares variables, or begins with IF or a BEGIN
        // block, runs as a procedure body would.
        if (!params.isEmpty())
            throw DbError(QStringLiteral("The embedded store takes no ? values in a text that declares variables."), 0,
                          sql);
        AtomicScope scope(backend);
        Outcome outcome = BodyRun(backend, 1).run(sql, {});
        scope.commit();
        auto rows = toCursor(std::move(outcome));
        // An empty MemoryCursor stands for "ran, no rows", because nullptr from this function
        // means the statement is not a procedure statement.
        return rows ? std::move(rows) : std::make_unique<MemoryCursor>(QStringList(), std::vector<QVariantList>());
    }
    if (word != u"exec" && word != u"execute")
        return nullptr;
    const SqlTokens t(sql);
    const ExecCall call = parseExec(t);
    // At top level there are no variables, so "EXEC @r = p" raises 137.
    if (!call.returnVariable.isEmpty())
        throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(call.returnVariable), 137, sql);
    int needed = 0;
    for (int n : call.placeholders)
        needed += n;
    // The "?" count over all arguments must equal the number of values given.
    if (needed != params.size())
        throw DbError(QStringLiteral("The statement expects %1 parameter value(s) but %2 were given.")
                          .arg(needed)
                          .arg(params.size()),
                      0, sql);
    std::vector<ProcedureParameter> arguments;
    int next = 0;
    for (size_t i = 0; i < call.arguments.size(); ++i) {
        // Each argument takes the next placeholders[i] values: "EXEC p ?, @b = ? + ?" with values
        // [1, 2, 3] gives [1] to the first argument and [2, 3] to the second.
        const QVariantList values = params.mid(next, call.placeholders[i]);
        next += call.placeholders[i];
        const ExecArgument& arg = call.arguments[i];
        arguments.push_back({arg.name,
                             evaluate(backend, arg.expression,
                                      [&](sqlite3_stmt* s) {
                                          // An expression that names a variable, such as "@x + ?",
                                          // has more SQLite parameters than "?" values;
                                          // bindNothing then raises 137 for it.
                                          if (sqlite3_bind_parameter_count(s) != values.size())
                                              bindNothing(s);
                                          BindParameters(s, values);
                                      }),
                             arg.output ? ParameterDirection::InputOutput : ParameterDirection::Input});
    }
    Outcome outcome = invoke(backend, call.procedure, arguments, 1);
    auto rows = toCursor(std::move(outcome));
    return rows ? std::move(rows) : std::make_unique<MemoryCursor>(QStringList(), std::vector<QVariantList>());
}

ProcedureResult CallEmbeddedProcedure(SqliteSession& backend, const QString& name,
                                      std::vector<ProcedureParameter> params)
{
    // params is updated by invoke: output values are written into the caller's entries, and
    // declared outputs not passed are appended. rows stays null when the call gave no result.
    Outcome outcome = invoke(backend, name, params, 1);
    ProcedureResult result;
    result.returnValue = outcome.returnValue;
    result.parameters = std::move(params);
    result.rows = toCursor(std::move(outcome));
    return result;
}

} // namespace kelvo::db
