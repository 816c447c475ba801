#include "sql/SqlWrites.h"

#include "sql/SqlTokens.h"

namespace kelvo::sql {

namespace {

// The object named at token i, unless it is the session's own.
std::optional<QString> Lasting(const SqlTokens& t, qsizetype i)
{
    if (i < 0)
        return std::nullopt;
    if (t[i].kind == SqlToken::Variable)
        return std::nullopt; // a table variable
    if (!IsNameToken(t, i))
        return std::nullopt;
    const QString name = ObjectName(t, i);
    if (name.startsWith(u'#'))
        return std::nullopt;
    return name;
}

} // namespace

std::optional<QString> WrittenObject(const QString& sql)
{
    const SqlTokens t(sql);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind != SqlToken::Word)
            continue;
        const qsizetype next = t.next(i);
        const qsizetype before = t.previous(i);
        if (IsAnyWord(t, i, {"insert", "merge"})) {
            if (const auto name = Lasting(t, IsAnyWord(t, next, {"into"}) ? t.next(next) : next))
                return name;
        } else if (IsAnyWord(t, i, {"update"}) && !IsAnyWord(t, before, {"for", "on"})) {
            if (const auto name = Lasting(t, next))
                return name;
        } else if (IsAnyWord(t, i, {"delete"}) && !IsAnyWord(t, before, {"on"})) {
            if (const auto name = Lasting(t, IsAnyWord(t, next, {"from"}) ? t.next(next) : next))
                return name;
        } else if (IsAnyWord(t, i, {"into"}) && !IsAnyWord(t, before, {"insert", "merge"})) {
            if (const auto name = Lasting(t, next))
                return name; // SELECT … INTO
        } else if (IsAnyWord(t, i, {"truncate"})) {
            if (const auto name = Lasting(t, IsAnyWord(t, next, {"table"}) ? t.next(next) : next))
                return name;
        } else if (IsAnyWord(t, i, {"create", "alter", "drop"})) {
            // CREATE TABLE #t is the session's; any other object lasts.
            qsizetype object = t.next(next);
            if (IsAnyWord(t, object, {"if"}) && IsAnyWord(t, t.next(object), {"exists"}))
                object = t.next(t.next(object));
            if (IsAnyWord(t, next, {"table"}) && !Lasting(t, object))
                continue;
            return IsNameToken(t, object) ? ObjectName(t, object) : t.text(i).toString().toUpper();
        } else if (IsAnyWord(t, i,
                             {"grant", "revoke", "deny", "backup", "restore", "dbcc", "kill", "shutdown", "reconfigure",
                              "writetext", "updatetext"})) {
            return t.text(i).toString().toUpper();
        }
    }
    return std::nullopt;
}

} // namespace kelvo::sql
