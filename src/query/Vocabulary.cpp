/*
 * Holds fixed lookup tables and small pure helpers. The type-class tests compare a case-folded
 * type name against fixed lists. The aggregate and operator tables are function-local statics,
 * built on first use. The word mappings scan those tables linearly and return an empty text when
 * nothing matches.
 */
#include "query/Vocabulary.h"

#include "platform/VariantKinds.h"
#include "text/TextPrimitives.h"

namespace kelvo::query {

namespace {

// Compares exactly, element by element; the first equal entry ends the scan.
bool InList(const QString& name, std::initializer_list<const char16_t*> list)
{
    for (const char16_t* item : list) {
        if (name == QStringView(item))
            return true;
    }
    return false;
}

} // namespace

bool IsCharType(const QString& typeName)
{
    // Upper-casing first lets "varchar" and "VarChar" match too.
    return InList(typeName.toUpper(), {u"CHAR", u"VARCHAR", u"TEXT", u"NCHAR", u"NVARCHAR", u"NTEXT"});
}

bool IsDateType(const QString& typeName)
{
    return InList(typeName.toUpper(), {u"DATETIME", u"SMALLDATETIME"});
}

bool IsQuotedType(const QString& typeName)
{
    return IsDateType(typeName) || IsCharType(typeName);
}

bool IsNumericType(const QString& typeName)
{
    // The list includes the empty string, so an empty type name counts as numeric.
    return InList(typeName.toLower(), {u"int", u"bigint", u"decimal", u"bit", u"tinyint", u"money", u"float",
                                       u"numeric", u"smallint", u""});
}

const std::array<AggregateWord, 7>& Aggregates()
{
    static const std::array<AggregateWord, 7> words = {{
        {u"COUNT", u"تعداد", u"UNT"},
        {u"SUM", u"مجموع", u"SUM"},
        {u"MAX", u"بيشترين", u"MAX"},
        {u"MIN", u"كمترين", u"MIN"},
        {u"AVG", u"ميانگين", u"AVG"},
        {u"STDEV", u"انحراف معيار استاندارد", u"DEV"},
        {u"VAR", u"واريانس", u"VAR"},
    }};
    return words;
}

const std::array<OperatorWord, 10>& Operators()
{
    static const std::array<OperatorWord, 10> words = {{
        {u"مساوي", u" = "},
        {u"نامساوي", u" <> "},
        {u"بزرگتر از", u" > "},
        {u"كوچكتر از", u" < "},
        {u"بزرگتر يا مساوي", u" >= "},
        {u"كوچكتر يا مساوي", u" <= "},
        {u"از ميان مقادير", u" IN "},
        {u"مشابه", u" Like "},
        {u"مقداردار", u" IS NOT NULL "},
        {u"بيمقدار", u" IS NULL "},
    }};
    return words;
}

QString AggregateToSql(const QString& farsiWord)
{
    for (const auto& word : Aggregates()) {
        if (farsiWord == QStringView(word.farsi))
            return QString::fromUtf16(word.sql);
    }
    return {};
}

QString AggregateToFarsi(const QString& sqlName)
{
    for (const auto& word : Aggregates()) {
        if (sqlName == QStringView(word.sql))
            return QString::fromUtf16(word.farsi);
    }
    return {};
}

QString OperatorToSql(const QString& farsiWord)
{
    for (const auto& word : Operators()) {
        if (farsiWord == QStringView(word.farsi))
            return QString::fromUtf16(word.sql);
    }
    return {};
}

namespace {

double NumericValue(const QVariant& v)
{
    // Integer, real and bool variants convert directly; any other value goes through LeadingNumber
    // on its text.
    if (IsIntegerValue(v) || IsRealValue(v) || v.typeId() == QMetaType::Bool)
        return v.toDouble();
    return text::LeadingNumber(v.toString());
}

} // namespace

QVariant LargerOf(const QVariant& first, const QVariant& second)
{
    // A tie returns second; for example, first 3 and second "3" both give 3, so "3" comes back.
    return NumericValue(second) >= NumericValue(first) ? second : first;
}

bool IsAlphaNumChar(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII digits and Latin letters count; Persian letters and non-ASCII digits give false.
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

} // namespace kelvo::query
