/*
 * Registers the store's three SQLite collations on a connection and maps the collation names a
 * statement uses onto them, refusing names it cannot honour. The token helpers walk a CREATE TABLE
 * or ALTER TABLE … ADD column list one definition at a time. DefinitionEnd finds where each
 * definition ends, and CollateColumn checks whether its type is text and records TokenEdits that
 * drop or add COLLATE clauses. WithTextCollation splices those edits back into the text, and
 * WithNocaseAsTextCollation swaps COLLATE NOCASE by token. SQLite will not prepare a statement
 * that names an unregistered collation, so InstallCollations is needed on a connection before such
 * statements.
 */
#include "platform/db/sqlite/StoreCollation.h"

#include "platform/db/DbError.h"
#include "text/Collation.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace kelvo::db {

using sql::SqlToken;
using sql::SqlTokens;

namespace {

int CompareTexts(void* collation, int n1, const void* s1, int n2, const void* s2)
{
    // SQLite passes the pointer given at registration as the first argument. The lengths are byte
    // counts of text that is not NUL-terminated, so each string_view takes an explicit size.
    return static_cast<const text::Collation*>(collation)->compareUtf8(
        std::string_view(static_cast<const char*>(s1), size_t(n1)),
        std::string_view(static_cast<const char*>(s2), size_t(n2)));
}

// The SQLite collation for a named one; empty when the store takes none.
// SQL Server's names are read by their parts: BIN or BIN2 is a binary
// order, CI or CS with AS the case rule with accents counted; other parts
// (the language, a version, KS, WS, SC, UTF8) change nothing for the
// system's text.
QString SqliteCollationOrEmpty(const QString& name)
{
    // Example: "Persian_100_CI_AS" splits into persian, 100, ci, as; it has no bin, has as, has no
    // cs and has ci, so it maps to PERSIAN_CI_AS. "Latin1_General_CI_AI" lacks as and is neither
    // DATABASE_DEFAULT nor NOCASE, so it maps to empty.
    const QStringList parts = name.toLower().split(u'_');
    if (parts.contains(u"bin") || parts.contains(u"bin2") || name.compare(u"binary", Qt::CaseInsensitive) == 0)
        return QLatin1String(kBinaryCollation);
    if (!parts.contains(u"as"))
        return name.compare(u"database_default", Qt::CaseInsensitive) == 0 ||
                       name.compare(u"nocase", Qt::CaseInsensitive) == 0
                   ? QLatin1String(kTextCollation)
                   : QString();
    // CS is tested before CI, so a name holding both parts takes the case-sensitive collation.
    if (parts.contains(u"cs"))
        return QLatin1String(kCaseSensitiveCollation);
    if (parts.contains(u"ci"))
        return QLatin1String(kTextCollation);
    return {};
}

// By code point (the UTF-8 bytes), blanks at the end not counted.
int CompareBinary(void*, int n1, const void* s1, int n2, const void* s2)
{
    const auto* a = static_cast<const char*>(s1);
    const auto* b = static_cast<const char*>(s2);
    // Trailing blanks are trimmed from both sides first, so "Bob " against "Bob" compares 3 bytes
    // with 3 and returns 0.
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
    // When the shared prefix ties, the shorter text sorts first: "ab" against "abc" gives 2 - 3 =
    // -1.
    return c != 0 ? c : n1 - n2;
}

} // namespace

bool IsTextTypeName(const QString& type)
{
    // Only the first blank-separated word counts, lowercased, so "NATIONAL CHARACTER VARYING" is
    // matched by "national".
    const QString word = type.trimmed().section(u' ', 0, 0);
    static const QStringList kinds = {
        QStringLiteral("char"), QStringLiteral("varchar"),  QStringLiteral("nchar"),    QStringLiteral("nvarchar"),
        QStringLiteral("text"), QStringLiteral("ntext"),    QStringLiteral("sysname"),  QStringLiteral("character"),
        QStringLiteral("clob"), QStringLiteral("national"), QStringLiteral("varchar2"), QStringLiteral("nvarchar2"),
    };
    return kinds.contains(word.toLower());
}

namespace {

// Words that end a column's type and begin its constraints.
bool EndsType(const SqlTokens& t, qsizetype i)
{
    // A type may span several words; any of these words stops the type and starts the constraints.
    return sql::IsAnyWord(t, i,
                          {"constraint", "not", "null", "primary", "unique", "check", "default", "collate",
                           "references", "identity", "generated", "as", "autoincrement", "on", "sparse", "filestream",
                           "rowguidcol"});
}

// The last token of the definition that begins at first: the one before a
// "," outside parentheses, or before close.
qsizetype DefinitionEnd(const SqlTokens& t, qsizetype first, qsizetype close)
{
    qsizetype last = first;
    // A parenthesised group is skipped whole by jumping to its closing token, so the comma in
    // "decimal(10,2)" or in a CHECK does not split the definition. An unclosed "(" stretches the
    // definition to the end of the list.
    for (qsizetype k = first; k >= 0 && k < close; k = t.next(k)) {
        if (t.is(k, QLatin1String(",")))
            break;
        if (t.is(k, QLatin1String("("))) {
            k = t.closing(k);
            if (k < 0)
                return close - 1;
        }
        last = k;
    }
    return last;
}

void CollateColumn(const SqlTokens& t, qsizetype first, qsizetype last, bool keepOthers, std::vector<TokenEdit>& edits)
{
    if (sql::IsAnyWord(t, first, {"constraint", "primary", "unique", "check", "foreign", "index"}))
        return; // a table constraint
    // Here first is the column name and its type starts at the next token. A column whose type is
    // missing, is a constraint word or is not text gets no edit.
    const qsizetype typeFrom = t.next(first);
    if (typeFrom < 0 || typeFrom > last || !sql::IsNameToken(t, typeFrom) || EndsType(t, typeFrom) ||
        !IsTextTypeName(sql::NameValue(t, typeFrom)))
        return;
    qsizetype typeTo = typeFrom;
    // typeTo grows over further type words and a size in parentheses, so "nvarchar(50) not null"
    // ends the type at the ")" token.
    for (qsizetype k = t.next(typeFrom); k >= 0 && k <= last; k = t.next(k)) {
        if (t.is(k, QLatin1String("("))) {
            typeTo = t.closing(k) >= 0 ? t.closing(k) : last;
            break;
        }
        if (t[k].kind != SqlToken::Word || EndsType(t, k))
            break;
        typeTo = k;
    }
    bool ours = false;
    for (qsizetype k = t.next(typeTo); k >= 0 && k <= last; k = t.next(k)) {
        if (!sql::IsAnyWord(t, k, {"collate"}))
            continue;
        const qsizetype name = t.next(k);
        const QString named = name >= 0 ? sql::NameValue(t, name) : QString();
        // "Other" means any name that does not map to PERSIAN_CI_AS: case-sensitive, binary, or
        // unknown (empty).
        const bool other = SqliteCollationOrEmpty(named) != QLatin1String(kTextCollation);
        if (other && keepOthers)
            return;
        if (other)
            throw DbError(QStringLiteral("The embedded store keeps every text column in one case-insensitive "
                                         "collation: the column '%1' cannot be declared with COLLATE %2. Name the "
                                         "collation in the comparison instead.")
                              .arg(sql::NameValue(t, first), named),
                          448, t.source());
        // A COLLATE that spells the store's collation exactly is kept. One that maps to it under
        // another name, such as DATABASE_DEFAULT, is removed through an edit spanning COLLATE and
        // its name, and the collation is then added after the type.
        if (named == QLatin1String(kTextCollation))
            ours = true;
        else
            edits.push_back({k, name, QString()});
    }
    if (!ours)
        edits.push_back({typeTo, typeTo - 1, QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation)});
}

} // namespace

void InstallCollations(sqlite3* db)
{
    // SQLite's Bloom filters on a join's automatic index (3.40 as Debian 12
    // ships it) let texts this collation holds equal but of other lengths
    // ("Bob " and "Bob") never meet: the connection goes without them (the
    // automatic index itself stays). A test joins on such texts.
    constexpr int kBloomFilter = 0x00080000; // SQLITE_BloomFilter
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, kBloomFilter);
    // The const_cast is there because SQLite's user data is a plain void*; CompareTexts casts it
    // back to const. No destructor is passed, so SQLite never frees these objects.
    auto* insensitive = const_cast<text::Collation*>(&text::Collation::persian(text::Collation::CaseInsensitive));
    auto* sensitive = const_cast<text::Collation*>(&text::Collation::persian(text::Collation::CaseSensitive));
    sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, insensitive, CompareTexts, nullptr);
    sqlite3_create_collation_v2(db, kCaseSensitiveCollation, SQLITE_UTF8, sensitive, CompareTexts, nullptr);
    // The binary comparison keeps no state, so its user data is null.
    sqlite3_create_collation_v2(db, kBinaryCollation, SQLITE_UTF8, nullptr, CompareBinary, nullptr);
}

QString SqliteCollation(const QString& name, const QString& statement)
{
    if (QString sqlite = SqliteCollationOrEmpty(name); !sqlite.isEmpty())
        return sqlite;
    throw DbError(QStringLiteral("The embedded store does not take the collation '%1': it takes the case-insensitive "
                                 "(…_CI_AS), case-sensitive (…_CS_AS) and binary (…_BIN, …_BIN2) collations, "
                                 "accent-sensitive.")
                      .arg(name),
                  448, statement);
}

std::vector<TokenEdit> TextColumnCollations(const SqlTokens& t, qsizetype open, bool keepOthers)
{
    // A column list without a matching ")" yields no edits.
    const qsizetype close = t.closing(open);
    if (close < 0)
        return {};
    return ColumnListCollations(t, t.next(open), close, keepOthers);
}

std::vector<TokenEdit> ColumnListCollations(const SqlTokens& t, qsizetype first, qsizetype end, bool keepOthers)
{
    std::vector<TokenEdit> edits;
    for (qsizetype k = first; k >= 0 && k < end;) {
        const qsizetype last = DefinitionEnd(t, k, end);
        CollateColumn(t, k, last, keepOthers, edits);
        // After each definition, the comma that separates it from the next is skipped.
        k = t.next(last);
        if (k >= 0 && t.is(k, QLatin1String(",")))
            k = t.next(k);
    }
    return edits;
}

QString WithTextCollation(const QString& createTable)
{
    const SqlTokens t(createTable);
    qsizetype open = 0;
    // The first "(" is taken as the start of the column list; a statement with none comes back
    // unchanged.
    while (open < t.size() && !t.is(open, QLatin1String("(")))
        ++open;
    if (open >= t.size())
        return createTable;
    // Checks token 0 and the token after it for VIRTUAL; a virtual table's parentheses hold module
    // arguments, not columns.
    if (sql::IsAnyWord(t, t.next(0), {"virtual"}) || sql::IsAnyWord(t, 0, {"virtual"}))
        return createTable;
    // keepOthers is set, so a stored column with another collation stays as it is instead of
    // throwing.
    const std::vector<TokenEdit> edits = TextColumnCollations(t, open, true);
    if (edits.empty())
        return createTable;
    // Each edit marks its tokens as removed and appends its text after a token; the output is then
    // rebuilt token by token.
    std::vector<bool> removed(size_t(t.size()), false);
    std::vector<QString> after(size_t(t.size()));
    for (const TokenEdit& e : edits) {
        for (qsizetype k = e.first; k <= e.last; ++k)
            removed[size_t(k)] = true;
        after[size_t(e.last < e.first ? e.first : e.last)] += e.text;
    }
    QString out;
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (!removed[size_t(k)])
            out += t.text(k);
        out += after[size_t(k)];
    }
    return out;
}

QString WithNocaseAsTextCollation(const QString& definition)
{
    const SqlTokens t(definition);
    QString out;
    bool changed = false;
    for (qsizetype k = 0; k < t.size(); ++k) {
        // Only a NOCASE that directly follows a COLLATE token is swapped, so an identifier named
        // nocase elsewhere stays.
        if (sql::IsAnyWord(t, k, {"nocase"}) && sql::IsAnyWord(t, t.previous(k), {"collate"})) {
            out += QLatin1String(kTextCollation);
            changed = true;
        } else {
            out += t.text(k);
        }
    }
    return changed ? out : definition;
}

} // namespace kelvo::db
