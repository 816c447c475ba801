/*
 * Reads a row formula into postfix steps and works it out per row. Parser uses operator
 * precedence: operands go straight to the steps, while operators and open parentheses wait on a
 * pending stack until an operator of lower precedence or a closing parenthesis places them.
 * ExpressionFormula::evaluate runs the steps on a stack of optional numbers and reads cells
 * through two callbacks. RowExpressionStep streams batches through this: per row it copies the
 * base cells, then works out each expression in order, and keeps this row's expression values and
 * its batch for the next row's P references. AddRowExpressions runs that step over a whole table.
 */
#include "presentation/RowExpressions.h"

#include "text/PersianText.h"

namespace kelvo::presentation {

// A formula is kept in postfix order: reading and working it out use
// stacks of their own, so a stored expression nested or chained to any
// length neither exhausts the call stack nor takes more than linear time.
struct ExpressionFormula::Step {
    // Open marks a parenthesis while reading; no step is of that kind.
    enum class Kind { Number, Current, Previous, Negate, Add, Subtract, Multiply, Divide, Open };
    // kind decides which field counts: number for Number steps, and column (the grid index written
    // after C or P) for Current and Previous. Operators use neither.
    Kind kind = Kind::Number;
    kelvo::Number number;
    int column = 0;
};

namespace {

using Step = ExpressionFormula::Step;
using Kind = Step::Kind;

int Precedence(Kind kind)
{
    // Open's precedence never decides anything, because the popping loops stop at an Open.
    switch (kind) {
    case Kind::Negate:
        return 3;
    case Kind::Multiply:
    case Kind::Divide:
        return 2;
    default:
        return 1;
    }
}

// Reads expr := term (("+" | "-") term)*, term := factor (("*" | "/")
// factor)*, factor := number | C digits | P digits | "(" expr ")" | "-" factor,
// by operator precedence into postfix steps.
class Parser {
public:
    explicit Parser(QString text) : m_text(std::move(text)) {}

    std::optional<std::vector<Step>> parseWhole()
    {
        // When an operand is expected, a '-' is a negation, and anywhere else it is a subtraction.
        // "2*-3" reads as 2, 3, Negate, Multiply. A ')' keeps expectOperand false, so "(2)3" is
        // rejected.
        bool expectOperand = true;
        for (skipBlanks(); m_at < m_text.size(); skipBlanks()) {
            const QChar c = m_text[m_at];
            if (expectOperand) {
                if (c == u'(') {
                    ++m_at;
                    m_pending.push_back(Kind::Open);
                } else if (c == u'-') {
                    ++m_at;
                    m_pending.push_back(Kind::Negate);
                } else if (!operand()) {
                    return std::nullopt;
                } else {
                    expectOperand = false;
                }
                continue;
            }
            ++m_at;
            // A ')' places the operators back to its matching '('; with no '(' waiting, the text
            // is rejected.
            if (c == u')') {
                if (!popUntilOpen())
                    return std::nullopt;
                continue;
            }
            const std::optional<Kind> kind = c == u'+'   ? std::optional(Kind::Add)
                                             : c == u'-' ? std::optional(Kind::Subtract)
                                             : c == u'*' ? std::optional(Kind::Multiply)
                                             : c == u'/' ? std::optional(Kind::Divide)
                                                         : std::nullopt;
            if (!kind)
                return std::nullopt;
            // Every operator here is left associative; a waiting negation binds
            // tighter than any of them.
            while (!m_pending.empty() && m_pending.back() != Kind::Open &&
                   Precedence(m_pending.back()) >= Precedence(*kind))
                popOperator();
            m_pending.push_back(*kind);
            expectOperand = true;
        }
        // Empty or blank text, or text that ends on an operator, is rejected. An Open left on the
        // stack means an unclosed parenthesis.
        if (expectOperand)
            return std::nullopt;
        while (!m_pending.empty()) {
            if (m_pending.back() == Kind::Open)
                return std::nullopt;
            popOperator();
        }
        return std::move(m_steps);
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }
    void popOperator()
    {
        m_steps.push_back(Step{m_pending.back(), {}, 0});
        m_pending.pop_back();
    }
    bool popUntilOpen()
    {
        while (!m_pending.empty() && m_pending.back() != Kind::Open)
            popOperator();
        if (m_pending.empty())
            return false;
        m_pending.pop_back();
        return true;
    }
    // A number, C digits or P digits at the reading point.
    bool operand()
    {
        // C and P are accepted in either case and need at least one digit after them.
        const QChar c = m_text[m_at].toUpper();
        if (c == u'C' || c == u'P') {
            ++m_at;
            const qsizetype start = m_at;
            while (m_at < m_text.size() && m_text[m_at].isDigit())
                ++m_at;
            if (m_at == start)
                return false;
            m_steps.push_back(
                Step{c == u'C' ? Kind::Current : Kind::Previous, {}, m_text.mid(start, m_at - start).toInt()});
            return true;
        }
        const qsizetype start = m_at;
        // A run of digits and dots goes to Number::Parse, and anything Parse refuses makes the
        // whole text unreadable.
        while (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.'))
            ++m_at;
        // A number written in the formula is exact, as it reads.
        const std::optional<kelvo::Number> value = kelvo::Number::Parse(QStringView(m_text).mid(start, m_at - start));
        if (!value)
            return false;
        m_steps.push_back(Step{Kind::Number, *value});
        return true;
    }

    QString m_text;
    qsizetype m_at = 0;
    std::vector<Kind> m_pending; // operators and open parentheses not yet placed
    std::vector<Step> m_steps;
};

} // namespace

std::optional<ExpressionFormula> ExpressionFormula::parse(const QString& text)
{
    // Digits are mapped to ASCII before reading. The steps sit behind a shared_ptr to const, so
    // copies of a formula share one step list.
    std::optional<std::vector<Step>> steps = Parser(text::AsciiDigits(text)).parseWhole();
    if (!steps)
        return std::nullopt;
    ExpressionFormula formula;
    formula.m_steps = std::make_shared<const std::vector<Step>>(std::move(*steps));
    return formula;
}

std::optional<Number> ExpressionFormula::evaluate(const Cells& current, const Cells& previous,
                                                  const QString& title) const
{
    // A missing cell or a division by zero leaves no value, and so does
    // everything worked out from it.
    thread_local std::vector<std::optional<Number>> values;
    values.clear();
    for (const Step& step : *m_steps) {
        switch (step.kind) {
        case Kind::Number:
            values.push_back(step.number);
            continue;
        case Kind::Current:
            values.push_back(current(step.column));
            continue;
        case Kind::Previous:
            values.push_back(previous(step.column));
            continue;
        case Kind::Negate:
            // Negating a missing value leaves it missing.
            if (values.back())
                values.back() = values.back()->negated();
            continue;
        default:
            break;
        }
        // b is the right operand and a the left one, overwritten in place: for 8, 3, Subtract, b
        // is 3 and a becomes 5.
        const std::optional<Number> b = values.back();
        values.pop_back();
        std::optional<Number>& a = values.back();
        if (!a || !b) {
            a.reset();
            continue;
        }
        switch (step.kind) {
        case Kind::Add:
            // An arithmetic result that Number refuses throws NumberOverflow naming title; it does
            // not become a missing value.
            a = Checked(a->plus(*b), title);
            break;
        case Kind::Subtract:
            a = Checked(a->minus(*b), title);
            break;
        case Kind::Multiply:
            a = Checked(a->times(*b), title);
            break;
        default:
            // This case is Divide: a zero divisor gives no value instead of throwing.
            a = b->isZero() ? std::nullopt : std::optional<Number>(Checked(a->dividedBy(*b), title));
            break;
        }
    }
    return values.back();
}

QString FarsiExpression(const QString& english, const QStringList& headings)
{
    QString farsi = english;
    // Indexes run over headings only, so a C or P with an index past the last heading stays as
    // written.
    for (qsizetype i = headings.size() - 1; i >= 0; --i) {
        farsi.replace(u'C' + QString::number(i), headings[i] + QStringLiteral(" (سطر جاري)"));
        farsi.replace(u'P' + QString::number(i), headings[i] + QStringLiteral(" (سطر قبلي)"));
    }
    return farsi;
}

RowExpressionStep::RowExpressionStep(int baseColumns, const QList<RowExpression>& expressions) : m_base(baseColumns)
{
    for (const RowExpression& e : expressions) {
        // Each formula is read once. A blank firstRow falls back to general, and an unreadable
        // formula stays none, which leaves its column empty on every row it applies to.
        const std::optional<ExpressionFormula> general = ExpressionFormula::parse(e.general);
        const std::optional<ExpressionFormula> first =
            e.firstRow.trimmed().isEmpty() ? general : ExpressionFormula::parse(e.firstRow);
        m_formulas.push_back({general, first, e.positiveOnly, e.title});
    }
    const size_t all = size_t(m_base) + m_formulas.size();
    // m_previous and m_current hold one slot per base and expression column. m_previousComputed
    // marks only base columns, whose previous values are read when first needed.
    m_previous.resize(all);
    m_current.resize(all);
    m_previousComputed.resize(size_t(m_base), false);
}

Batch RowExpressionStep::add(const Batch& batch)
{
    // With no expressions the input batch is passed on as it is.
    if (m_formulas.empty() || !batch)
        return batch;
    const int base = m_base;
    const int count = int(m_formulas.size());
    auto out = std::make_shared<db::RowBatch>(base + count);
    out->reserve(batch->rowCount());
    // Grid column i is result column i - 1, then the expressions in order.
    for (qsizetype r = 0; r < batch->rowCount(); ++r) {
        // The previous row is this batch's, or for its first row the last
        // row of the batch before.
        const db::RowBatch* previousBatch = r == 0 ? m_previousBatch.get() : batch.get();
        // The flags are cleared each row because the previous row moves on; each base cell of it
        // is read at most once per row.
        std::fill(m_previousComputed.begin(), m_previousComputed.end(), false);
        const ExpressionFormula::Cells previousCells = [&](int gridColumn) -> std::optional<Number> {
            const int c = gridColumn - 1;
            // On the stream's first row every P gives none, as do grid column 0 and columns past
            // the last expression. For expression columns, the previous values are the ones copied
            // after the last row.
            if (m_first || c < 0 || c >= base + count)
                return std::nullopt;
            if (c >= base)
                return m_previous[size_t(c)];
            if (!m_previousComputed[size_t(c)]) {
                m_previous[size_t(c)] = CellNumber(*previousBatch, m_previousRow, c);
                m_previousComputed[size_t(c)] = true;
            }
            return m_previous[size_t(c)];
        };
        int done = 0; // expressions worked out on this row so far
        const ExpressionFormula::Cells currentCells = [&](int gridColumn) -> std::optional<Number> {
            const int c = gridColumn - 1;
            // done limits C to expressions already worked out on this row. With 3 base columns,
            // the second expression (grid 5) can read C4 (the first) but not C5 (itself).
            if (c < 0 || c >= base + done)
                return std::nullopt;
            return c < base ? CellNumber(*batch, r, c) : m_current[size_t(c)];
        };
        for (int c = 0; c < base; ++c)
            out->appendCell(*batch, r, c);
        for (int k = 0; k < count; ++k) {
            const Formulas& f = m_formulas[size_t(k)];
            // m_first is true only for the stream's first row, not for each batch's first row.
            const std::optional<ExpressionFormula>& formula = m_first ? f.firstRow : f.general;
            const std::optional<Number> value =
                formula ? formula->evaluate(currentCells, previousCells, f.title) : std::nullopt;
            m_current[size_t(base + k)] = value;
            ++done;
            // The sign is the value's comparison with a default Number. Under positiveOnly, a
            // value that compares equal to it is hidden whichever way the flag is set.
            const int sign = value ? value->compare(Number()) : 0;
            const bool shown = value && (!f.positiveOnly || (*f.positiveOnly ? sign > 0 : sign < 0));
            if (shown)
                AppendNumber(*out, *value);
            else
                out->appendNull();
        }
        // These are copied only after every expression is done, so P on this row still sees the
        // previous row's values while C sees this row's.
        for (int k = 0; k < count; ++k)
            m_previous[size_t(base + k)] = m_current[size_t(base + k)];
        m_previousRow = r;
        m_first = false;
    }
    m_previousBatch = batch;
    out->shrink();
    return out;
}

QStringList RowExpressionStep::columns(const QStringList& base, const QList<RowExpression>& expressions)
{
    QStringList columns = base;
    for (const RowExpression& e : expressions)
        columns << e.title;
    return columns;
}

ResultTable AddRowExpressions(const ResultTable& table, const QList<RowExpression>& expressions)
{
    if (expressions.isEmpty())
        return table;
    QList<db::ColumnType> types = table.types();
    // Expression columns are typed Real whatever kind of number ends up in them.
    types.resize(table.columnCount() + expressions.size(), db::ColumnType::Real);
    ResultTable shaped(RowExpressionStep::columns(table.columns(), expressions), types);
    RowExpressionStep step(table.columnCount(), expressions);
    for (const auto& batch : table.batches())
        shaped.append(step.add(batch));
    return shaped;
}

} // namespace kelvo::presentation
