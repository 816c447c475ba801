#include "platform/db/sqlite/TsqlLike.h"

#include "platform/db/sqlite/SqliteFunctions.h"
#include "text/PersianText.h"

#include <QString>

#include <sqlite3.h>

namespace kelvo::db {

namespace {

// A character as the store's collation holds it: without regard to case,
// the Arabic letter forms as the Persian ones, digits of any script as Latin.
QChar Folded(QChar c)
{
    return QChar(text::FoldPersianChar(c.unicode())).toCaseFolded();
}

// One element of a pattern: what it matches and how long it is.
struct Element {
    enum class Kind { Any, One, Literal, Class } kind = Kind::Literal;
    qsizetype length = 1;
    QChar literal;
    QStringView set; // a class's inside, without its "^"
    bool negated = false;
};

Element ElementAt(QStringView pattern, qsizetype p, std::optional<QChar> escape)
{
    const QChar c = pattern[p];
    if (escape && c == *escape && p + 1 < pattern.size())
        return Element{Element::Kind::Literal, 2, pattern[p + 1]};
    if (c == u'%')
        return Element{Element::Kind::Any};
    if (c == u'_')
        return Element{Element::Kind::One};
    if (c == u'[') {
        const qsizetype close = pattern.indexOf(u']', p + 2);
        if (close > p + 1) {
            Element e{Element::Kind::Class, close - p + 1};
            QStringView inside = pattern.mid(p + 1, close - p - 1);
            if (inside.size() > 1 && inside.front() == u'^') {
                e.negated = true;
                inside = inside.mid(1);
            }
            e.set = inside;
            return e;
        }
    }
    return Element{Element::Kind::Literal, 1, c};
}

bool InClass(const Element& e, QChar c)
{
    const QChar f = Folded(c);
    bool found = false;
    for (qsizetype i = 0; i < e.set.size() && !found; ++i) {
        if (i + 2 < e.set.size() && e.set[i + 1] == u'-') {
            const QChar low = Folded(e.set[i]), high = Folded(e.set[i + 2]);
            found = f >= low && f <= high;
            i += 2;
        } else {
            found = Folded(e.set[i]) == f;
        }
    }
    return found != e.negated;
}

bool Matches(const Element& e, QChar c)
{
    switch (e.kind) {
    case Element::Kind::One:
        return true;
    case Element::Kind::Class:
        return InClass(e, c);
    default:
        return Folded(e.literal) == Folded(c);
    }
}

// like(pattern, text[, escape]), as SQLite calls it for "text LIKE pattern".
void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    std::optional<QChar> escape;
    if (argc > 2) {
        const QString e = ArgumentText(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "The escape character of LIKE must be one character.", -1);
        escape = e.front();
    }
    const QString pattern = ArgumentText(argv[0]), text = ArgumentText(argv[1]);
    // Blanks that end the text matched are not counted (those of the
    // pattern are): 'abc ' LIKE 'abc' is true, 'abc' LIKE 'abc ' false.
    QStringView trimmed(text);
    while (trimmed.endsWith(u' '))
        trimmed.chop(1);
    const bool matched =
        TsqlLike(pattern, text, escape) || (trimmed.size() < text.size() && TsqlLike(pattern, trimmed, escape));
    sqlite3_result_int(ctx, matched ? 1 : 0);
}

} // namespace

bool TsqlLike(QStringView pattern, QStringView text, std::optional<QChar> escape)
{
    // Left to right, going back only to the last "%": linear in the usual
    // patterns, never worse than pattern × text.
    qsizetype p = 0, t = 0;
    qsizetype starP = -1, starT = -1;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const Element e = ElementAt(pattern, p, escape);
            if (e.kind == Element::Kind::Any) {
                starP = p + e.length;
                starT = t;
                p = starP;
                continue;
            }
            if (Matches(e, text[t])) {
                p += e.length;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size()) {
        const Element e = ElementAt(pattern, p, escape);
        if (e.kind != Element::Kind::Any)
            return false;
        p += e.length;
    }
    return true;
}

void InstallLikeFunction(sqlite3* db)
{
    for (int args : {2, 3})
        sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   LikeFunction, nullptr, nullptr, nullptr);
}

} // namespace kelvo::db
