#include "sql/SqlWrites.h"

#include "sql/SqlTokens.h"

namespace kelvo::sql {

namespace {

// Words that stand where an object's name would, and name none.
bool IsKeyword(const SqlTokens& t, qsizetype i)
{
    return IsAnyWord(t, i, {"set",      "select",  "from",      "where",        "values",  "default",   "top",
                            "or",       "replace", "into",      "when",         "then",    "as",        "on",
                            "with",     "table",   "view",      "index",        "trigger", "procedure", "proc",
                            "function", "unique",  "clustered", "nonclustered", "temp",    "temporary"});
}

// The object named at token i, unless it is the session's own (a
// temporary table, a table variable, or an alias the statement gives one
// of them); an alias of a lasting table is that table.
std::optional<QString> Lasting(const SqlTokens& t, qsizetype i, const NamedTables& named)
{
    if (i < 0 || t[i].kind == SqlToken::Variable || !IsNameToken(t, i))
        return std::nullopt;
    if (t[i].kind == SqlToken::Word && IsKeyword(t, i))
        return t.text(i).toString().toUpper(); // a form not read here: refused by its word
    QString name = ObjectName(t, i);
    if (const auto alias = named.aliases.constFind(name.toLower()); alias != named.aliases.constEnd())
        name = *alias;
    if (name.startsWith(u'#') || name.startsWith(u'@'))
        return std::nullopt;
    return name;
}

// The token after "UPDATE", past TOP (n) [PERCENT].
qsizetype PastTop(const SqlTokens& t, qsizetype i)
{
    if (!IsAnyWord(t, i, {"top"}))
        return i;
    qsizetype k = t.next(i);
    if (t.is(k, QLatin1String("(")))
        k = t.closing(k);
    k = t.next(k);
    return IsAnyWord(t, k, {"percent"}) ? t.next(k) : k;
}

} // namespace

std::optional<QString> WrittenObject(const QString& sql)
{
    const SqlTokens t(sql);
    const NamedTables named = TablesNamed(t);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind != SqlToken::Word)
            continue;
        const qsizetype next = t.next(i);
        const qsizetype before = t.previous(i);
        // UPDATE and DELETE inside MERGE … THEN or ON CONFLICT … DO act on
        // the statement's own target, judged at its MERGE or INSERT.
        const bool actionOfAnother = IsAnyWord(t, before, {"then", "do", "for", "on"});
        if (IsAnyWord(t, i, {"insert", "merge", "replace"})) {
            qsizetype target = next;
            if (IsAnyWord(t, target, {"or"})) // INSERT OR REPLACE INTO
                target = t.next(t.next(target));
            if (IsAnyWord(t, target, {"into"}))
                target = t.next(target);
            if (IsAnyWord(t, i, {"replace"}) && !IsAnyWord(t, next, {"into"}))
                continue; // the replace() function
            if (const auto name = Lasting(t, target, named))
                return name;
        } else if (IsAnyWord(t, i, {"update"}) && !actionOfAnother) {
            if (const auto name = Lasting(t, PastTop(t, next), named))
                return name;
        } else if (IsAnyWord(t, i, {"delete"}) && !actionOfAnother) {
            const qsizetype target = PastTop(t, next);
            if (const auto name = Lasting(t, IsAnyWord(t, target, {"from"}) ? t.next(target) : target, named))
                return name;
        } else if (IsAnyWord(t, i, {"into"}) && !IsAnyWord(t, before, {"insert", "merge", "replace", "or"})) {
            if (const auto name = Lasting(t, next, named))
                return name; // SELECT … INTO, OUTPUT … INTO
        } else if (IsAnyWord(t, i, {"truncate"})) {
            if (const auto name = Lasting(t, IsAnyWord(t, next, {"table"}) ? t.next(next) : next, named))
                return name;
        } else if (IsAnyWord(t, i, {"create", "alter", "drop"})) {
            qsizetype kind = next;
            while (IsAnyWord(t, kind, {"unique", "clustered", "nonclustered", "or", "temp", "temporary"}) ||
                   (IsAnyWord(t, kind, {"alter"}) && IsAnyWord(t, t.previous(kind), {"or"})))
                kind = t.next(kind);
            qsizetype object = t.next(kind);
            if (IsAnyWord(t, object, {"if"}) && IsAnyWord(t, t.next(object), {"exists"}))
                object = t.next(t.next(object));
            // A temporary table, and an index on one, are the session's.
            if (IsAnyWord(t, kind, {"table"}) && !Lasting(t, object, named))
                continue;
            if (IsAnyWord(t, kind, {"index"})) {
                qsizetype on = object;
                while (on >= 0 && !IsAnyWord(t, on, {"on"}))
                    on = t.next(on);
                if (on >= 0 && !Lasting(t, t.next(on), named))
                    continue;
            }
            return IsNameToken(t, object) && !IsKeyword(t, object) ? ObjectName(t, object)
                                                                   : t.text(i).toString().toUpper();
        } else if (IsAnyWord(t, i,
                             {"grant", "revoke", "deny", "backup", "restore", "dbcc", "kill", "shutdown", "reconfigure",
                              "writetext", "updatetext", "commit", "rollback", "save", "vacuum", "attach", "detach",
                              "sp_executesql"})) {
            // Transaction control would end the run's read-only transaction
            // on a server; dynamic SQL is not read here.
            return t.text(i).toString().toUpper();
        } else if (IsAnyWord(t, i, {"begin"}) && IsAnyWord(t, next, {"tran", "transaction", "distributed"})) {
            return QStringLiteral("BEGIN TRANSACTION");
        } else if (IsAnyWord(t, i, {"exec", "execute"}) && t.is(next, QLatin1String("("))) {
            return QStringLiteral("EXEC (…)"); // dynamic SQL
        } else if (IsAnyWord(t, i, {"implicit_transactions"})) {
            return t.text(i).toString().toUpper();
        }
    }
    return std::nullopt;
}

} // namespace kelvo::sql
