#include "design/QueryFaults.h"

#include "design/Messages.h"
#include "query/QueryClauses.h"
#include "sql/SqlTokens.h"

#include <QRegularExpression>

#include <array>
#include <optional>

namespace kelvo::design {

namespace {

enum class FaultKind { NearWord, Incomplete, Unclosed, UnknownColumn, UnknownTable, Ambiguous, UnknownFunction };

struct FaultPattern {
    FaultKind kind;
    const char* pattern; // its first group, when it has one, is the word
};

// The wordings of the servers, most specific first.
const std::array<FaultPattern, 15> kPatterns = {{
    {FaultKind::Incomplete, R"re(^incomplete input)re"},
    {FaultKind::Unclosed, R"re(^unrecognized token: "(['"\[].*)"$)re"},
    {FaultKind::Unclosed, R"re(Unclosed quotation mark after the character string '(.*)'\.?)re"},
    {FaultKind::Unclosed, R"re(ORA-01756)re"},
    {FaultKind::NearWord, R"re(near "(.+)": syntax error)re"},
    {FaultKind::NearWord, R"re(Incorrect syntax near the keyword '(.+)'\.?)re"},
    {FaultKind::NearWord, R"re(Incorrect syntax near '(.+)'\.?)re"},
    {FaultKind::UnknownColumn, R"re(no such column: (\S+))re"},
    {FaultKind::UnknownColumn, R"re(Invalid column name '(.+)'\.?)re"},
    {FaultKind::UnknownColumn, R"re(ORA-00904: "?([^":]+)"?: invalid identifier)re"},
    {FaultKind::UnknownTable, R"re(no such table: (\S+))re"},
    {FaultKind::UnknownTable, R"re(Invalid object name '(.+)'\.?)re"},
    {FaultKind::Ambiguous, R"re([Aa]mbiguous column name:? '?([^']+)'?\.?)re"},
    {FaultKind::UnknownFunction, R"re(no such function: (\S+))re"},
    {FaultKind::UnknownFunction,
     R"re(does not take the function '(.+)'|'(.+)' is not a recognized built-in function)re"},
}};

struct Fault {
    FaultKind kind;
    QString word;
};

std::optional<Fault> ReadFault(const QString& databaseText)
{
    for (const FaultPattern& p : kPatterns) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(p.pattern), QRegularExpression::MultilineOption).match(databaseText);
        if (!m.hasMatch())
            continue;
        QString word;
        for (int g = 1; g <= m.lastCapturedIndex() && word.isEmpty(); ++g)
            word = m.captured(g);
        return Fault{p.kind, word.trimmed()};
    }
    return std::nullopt;
}

bool EndsOperand(const sql::SqlTokens& t, qsizetype i)
{
    if (i < 0)
        return false;
    switch (t[i].kind) {
    case sql::SqlToken::Number:
    case sql::SqlToken::String:
    case sql::SqlToken::NString:
    case sql::SqlToken::Variable:
        return true;
    case sql::SqlToken::Punct:
        return t.is(i, QLatin1StringView(")"));
    case sql::SqlToken::Word:
    case sql::SqlToken::QuotedName:
    case sql::SqlToken::BracketName:
        // A qualified column name; a plain word may be a function's name.
        return t.is(t.previous(i), QLatin1StringView("."));
    default:
        return false;
    }
}

// The token the fault names: of its occurrences, the first that follows an
// operand where a new one begins (two operands side by side, the usual
// slip), else the first. -1 when the text does not hold it.
qsizetype FaultToken(const sql::SqlTokens& t, const QString& word)
{
    const QString last = word.section(u'.', -1);
    qsizetype first = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!t.isSignificant(i))
            continue;
        const bool name = sql::IsNameToken(t, i);
        const QString text = name ? sql::NameValue(t, i) : t.text(i).toString();
        if (text.compare(name ? last : word, Qt::CaseInsensitive) != 0)
            continue;
        if (first < 0)
            first = i;
        if (EndsOperand(t, t.previous(i)) && (name || t.is(i, QLatin1StringView("("))))
            return i;
    }
    return first;
}

// The first token of the name that ends at token i, of up to parts dots.
qsizetype QualifiedNameStart(const sql::SqlTokens& t, qsizetype i, qsizetype parts)
{
    for (; parts > 0; --parts) {
        const qsizetype dot = t.previous(i);
        if (!t.is(dot, QLatin1StringView(".")) || t.previous(dot) < 0)
            break;
        i = t.previous(dot);
    }
    return i;
}

// The clause the token at i lies in (outside any parenthesis), or the last
// clause of the text when i is -1.
std::optional<query::Clause> ClauseAt(const sql::SqlTokens& t, qsizetype i)
{
    std::optional<query::Clause> clause;
    int depth = 0;
    const qsizetype end = i < 0 ? t.size() : i;
    for (qsizetype k = 0; k < end; ++k) {
        if (!t.isSignificant(k))
            continue;
        if (t.is(k, QLatin1StringView("(")))
            ++depth;
        else if (t.is(k, QLatin1StringView(")")))
            --depth;
        if (depth != 0 || t[k].kind != sql::SqlToken::Word)
            continue;
        if (t.is(k, QLatin1StringView("select")))
            clause = query::Clause::Select;
        else if (t.is(k, QLatin1StringView("from")))
            clause = query::Clause::From;
        else if (t.is(k, QLatin1StringView("where")))
            clause = query::Clause::Where;
        else if (t.is(k, QLatin1StringView("group")) || t.is(k, QLatin1StringView("having")))
            clause = query::Clause::GroupBy;
        else if (t.is(k, QLatin1StringView("order")))
            clause = query::Clause::OrderBy;
    }
    return clause;
}

QString WhatIsWrong(const Fault& fault)
{
    switch (fault.kind) {
    case FaultKind::NearWord:
        return kFaultNearWordMessage.arg(fault.word);
    case FaultKind::Incomplete:
        return kFaultIncompleteMessage;
    case FaultKind::Unclosed:
        return kFaultUnclosedMessage;
    case FaultKind::UnknownColumn:
        return kFaultUnknownColumnMessage.arg(fault.word);
    case FaultKind::UnknownTable:
        return kFaultUnknownTableMessage.arg(fault.word);
    case FaultKind::Ambiguous:
        return kFaultAmbiguousColumnMessage.arg(fault.word);
    case FaultKind::UnknownFunction:
        return kFaultUnknownFunctionMessage.arg(fault.word);
    }
    return kQuerySyntaxMessage;
}

} // namespace

QString ExplainQueryFault(const QString& query, const QString& databaseText)
{
    std::optional<Fault> fault = ReadFault(databaseText);
    if (!fault)
        return kQuerySyntaxMessage;
    const sql::SqlTokens tokens(query);
    qsizetype at = -1;
    if (fault->kind == FaultKind::Unclosed) {
        for (qsizetype i = tokens.size() - 1; i >= 0 && at < 0; --i) {
            const QStringView text = tokens.text(i);
            if ((tokens[i].kind == sql::SqlToken::String || tokens[i].kind == sql::SqlToken::NString) &&
                !(text.size() > 1 && text.endsWith(u'\'')))
                at = i;
        }
    } else if (fault->kind != FaultKind::Incomplete) {
        // A word the text does not hold (the server's rewrite of it) has no
        // clause to name.
        at = FaultToken(tokens, fault->word);
        if (at < 0)
            return WhatIsWrong(*fault) + u'.';
        if (at >= 0 && sql::IsNameToken(tokens, at)) // the name as the query writes it
            fault->word = tokens.span(QualifiedNameStart(tokens, at, fault->word.count(u'.')), at);
    }
    const std::optional<query::Clause> clause = ClauseAt(tokens, at);
    if (!clause)
        return WhatIsWrong(*fault) + u'.';
    return WhatIsWrong(*fault) +
           kFaultInClauseMessage.arg(query::FarsiClauseCaption(*clause), query::EnglishClauseCaption(*clause));
}

} // namespace kelvo::design
