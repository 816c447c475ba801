#include "platform/db/sqlite/StoreCollation.h"

#include "platform/db/DbError.h"
#include "text/Collation.h"

#include <sqlite3.h>

namespace kelvo::db {

using sql::SqlToken;
using sql::SqlTokens;

namespace {

int CompareTexts(void* collation, int n1, const void* s1, int n2, const void* s2)
{
    return static_cast<const text::Collation*>(collation)->compareUtf8(
        std::string_view(static_cast<const char*>(s1), size_t(n1)),
        std::string_view(static_cast<const char*>(s2), size_t(n2)));
}

// The SQLite collation for a named one; empty when the store takes none.
QString SqliteCollationOrEmpty(const QString& name)
{
    const QString n = name.toLower();
    if (n == u"binary" || n.endsWith(u"_bin") || n.endsWith(u"_bin2"))
        return QStringLiteral("BINARY");
    if (n.endsWith(u"_cs_as"))
        return QLatin1String(kCaseSensitiveCollation);
    if (n.endsWith(u"_ci_as") || n == u"database_default" || n == u"nocase")
        return QLatin1String(kTextCollation);
    return {};
}

// The first word of a declared type that makes a column text.
bool IsTextType(const QString& word)
{
    static const QStringList kinds = {
        QStringLiteral("char"), QStringLiteral("varchar"),  QStringLiteral("nchar"),    QStringLiteral("nvarchar"),
        QStringLiteral("text"), QStringLiteral("ntext"),    QStringLiteral("sysname"),  QStringLiteral("character"),
        QStringLiteral("clob"), QStringLiteral("national"), QStringLiteral("varchar2"), QStringLiteral("nvarchar2"),
    };
    return kinds.contains(word.toLower());
}

// Words that end a column's type and begin its constraints.
bool EndsType(const SqlTokens& t, qsizetype i)
{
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
    const qsizetype typeFrom = t.next(first);
    if (typeFrom < 0 || typeFrom > last || !sql::IsNameToken(t, typeFrom) || EndsType(t, typeFrom) ||
        !IsTextType(sql::NameValue(t, typeFrom)))
        return;
    qsizetype typeTo = typeFrom;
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
        const bool other = SqliteCollationOrEmpty(named) != QLatin1String(kTextCollation);
        if (other && keepOthers)
            return;
        if (other)
            throw DbError(QStringLiteral("The embedded store keeps every text column in one case-insensitive "
                                         "collation: the column '%1' cannot be declared with COLLATE %2. Name the "
                                         "collation in the comparison instead.")
                              .arg(sql::NameValue(t, first), named),
                          448, t.source());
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
    // SQLite's Bloom filters on a join's automatic index hash a text by
    // its length, so texts this collation holds equal but of other lengths
    // ("Bob " and "Bob") would never meet: the connection goes without
    // them (the automatic index itself stays).
    constexpr int kBloomFilter = 0x00080000; // SQLITE_BloomFilter
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, kBloomFilter);
    auto* insensitive = const_cast<text::Collation*>(&text::Collation::persian(text::Collation::CaseInsensitive));
    auto* sensitive = const_cast<text::Collation*>(&text::Collation::persian(text::Collation::CaseSensitive));
    sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, insensitive, CompareTexts, nullptr);
    sqlite3_create_collation_v2(db, kCaseSensitiveCollation, SQLITE_UTF8, sensitive, CompareTexts, nullptr);
}

QString SqliteCollation(const QString& name, const QString& statement)
{
    if (QString sqlite = SqliteCollationOrEmpty(name); !sqlite.isEmpty())
        return sqlite;
    throw DbError(QStringLiteral("The embedded store does not take the collation '%1': it takes the case-insensitive "
                                 "(…_CI_AS), case-sensitive (…_CS_AS) and binary (…_BIN, …_BIN2) collations.")
                      .arg(name),
                  448, statement);
}

std::vector<TokenEdit> TextColumnCollations(const SqlTokens& t, qsizetype open, bool keepOthers)
{
    std::vector<TokenEdit> edits;
    const qsizetype close = t.closing(open);
    if (close < 0)
        return edits;
    for (qsizetype k = t.next(open); k >= 0 && k < close;) {
        const qsizetype last = DefinitionEnd(t, k, close);
        CollateColumn(t, k, last, keepOthers, edits);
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
    while (open < t.size() && !t.is(open, QLatin1String("(")))
        ++open;
    if (open >= t.size())
        return createTable;
    if (sql::IsAnyWord(t, t.next(0), {"virtual"}) || sql::IsAnyWord(t, 0, {"virtual"}))
        return createTable;
    const std::vector<TokenEdit> edits = TextColumnCollations(t, open, true);
    if (edits.empty())
        return createTable;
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

} // namespace kelvo::db
