/*
 * Loads one stored report's definition from the repository into a ReportDefinition and answers
 * lookups over it. LoadReportDefinition reads the report row first and returns none when it is
 * missing. It then reads, in order, the dictionary headings (queries only), the parameters, the
 * layout, the expressions, the distributed layout, the distribution order, the colour values, the
 * chart, the links and the buttons. Stored column numbers and widths are range-checked and throw
 * UserError when out of range. DateRanges pairs date parameters by name or title, and mergeTypes
 * and distribution translate the grid-numbered layout into result columns.
 */
#include "presentation/ReportDefinition.h"

#include "platform/Failure.h"
#include "platform/db/Connection.h"
#include "presentation/Messages.h"
#include "presentation/ShapingDefinitions.h"
#include "repository/Captions.h"
#include "repository/ReportStatements.h"
#include "text/PersianText.h"

namespace kelvo::presentation {

namespace {

// The most columns a report has.
constexpr int kMostColumns = 5000;

// A layout row's column number, checked against the most a report has: a
// stored value past it (a damaged or planted row) would size lists by it.
// One below 1 names no column and is passed over, as it always was.
int ColumnNumberOf(const db::Recordset& rs, const ReportDefinition& d, const QString& table)
{
    // Accepted range is -5000..5000. For example, 5001 or -5001 throws. A value of 0 or below
    // passes here and is skipped later by its users.
    const qint64 number = rs.value(QStringLiteral("ColumnNumber")).toLongLong();
    if (number > kMostColumns || number < -kMostColumns)
        throw UserError(kColumnNumberOutOfRangeMessage.arg(d.title, table).arg(number).arg(kMostColumns));
    return int(number);
}

// The widest a column is stored (the format window's limit); a stored
// width past it is refused as a column number past the most columns is.
constexpr qint64 kWidestColumn = 32767;

int WidthOf(const db::Recordset& rs, const ReportDefinition& d, const QString& table)
{
    // A missing field or a NULL gives 1000, the same default ColumnLayout has.
    if (!rs.hasField(QStringLiteral("Width")))
        return 1000;
    const QVariant stored = rs.value(QStringLiteral("Width"));
    if (stored.isNull())
        return 1000;
    const qint64 width = stored.toLongLong();
    // For example, 40000 or -1 throws, while 0 is accepted.
    if (width < 0 || width > kWidestColumn)
        throw UserError(kColumnWidthOutOfRangeMessage.arg(d.title, table).arg(width).arg(kWidestColumn));
    return int(width);
}

int IntOr(const db::Recordset& rs, const QString& field, int fallback)
{
    if (!rs.hasField(field))
        return fallback;
    const QVariant v = rs.value(field);
    // A non-numeric value converts to 0, as QVariant::toInt does on failure.
    return v.isNull() ? fallback : v.toInt();
}

} // namespace

QList<DateRange> DateRanges(const QList<ReportParameter>& parameters)
{
    // The rest of a name or title after its "from"/"to" word; none without it.
    const auto rest = [](const QString& text, const QString& word) -> std::optional<QString> {
        const QString t = text.trimmed();
        if (!t.startsWith(word, Qt::CaseInsensitive))
            return std::nullopt;
        return t.mid(word.size()).trimmed().toLower();
    };
    const auto bound = [&](const ReportParameter& p, const QString& nameWord, const QString& titleWord) {
        std::optional<QString> r = rest(p.name, nameWord);
        // The title is tried only when the name lacks the word. The title word needs a following
        // space.
        return r ? r : rest(p.title(), titleWord + u' ');
    };
    QList<DateRange> ranges;
    // Each date parameter with a key is paired with the first other date parameter with the same
    // "to" key. One "to" may serve several "from"s. The pointers refer into the given list and
    // stay valid only while it is unchanged.
    for (const ReportParameter& from : parameters) {
        const std::optional<QString> key = bound(from, QStringLiteral("From"), QStringLiteral("از"));
        if (from.controlTypeID != ControlDate || !key)
            continue;
        for (const ReportParameter& to : parameters) {
            if (to.controlTypeID == ControlDate && &to != &from &&
                bound(to, QStringLiteral("To"), QStringLiteral("تا")) == key) {
                ranges.append(DateRange{&from, &to});
                break;
            }
        }
    }
    return ranges;
}

QString ReportParameter::title() const
{
    // A caption or description made only of whitespace is passed over.
    if (!caption.trimmed().isEmpty())
        return caption;
    if (!description.trimmed().isEmpty())
        return description;
    return name;
}

const ReportParameter* ReportDefinition::parameter(qint32 parameterID) const
{
    for (const ReportParameter& p : parameters)
        if (p.parameterID == parameterID)
            return &p;
    return nullptr;
}

const ReportParameter* ReportDefinition::parameter(const QString& name) const
{
    // Both sides are folded with FoldPersian and then compared without regard to case; the first
    // match wins.
    const QString folded = text::FoldPersian(name);
    for (const ReportParameter& p : parameters)
        if (text::FoldPersian(p.name).compare(folded, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

std::optional<ColumnLayout> ReportDefinition::layoutOf(int gridColumn) const
{
    for (const ColumnLayout& l : layout)
        if (l.columnNumber == gridColumn)
            return l;
    return std::nullopt;
}

QList<MergeType> ReportDefinition::mergeTypes() const
{
    QList<MergeType> types;
    for (const ColumnLayout& l : layout) {
        // Layout entries for grid column 0 or below name no result column.
        const int column = l.columnNumber - 1;
        if (column < 0)
            continue;
        // The list grows to the highest column named, with gaps filled as First. A stored merge
        // type outside 0..3 leaves First. For example, one entry for grid column 3 with type 2
        // gives [First, First, MergeType(2)].
        if (types.size() <= column)
            types.resize(column + 1, MergeType::First);
        if (l.mergeType >= 0 && l.mergeType <= 3)
            types[column] = MergeType(l.mergeType);
    }
    return types;
}

Distribution ReportDefinition::distribution() const
{
    Distribution d;
    for (const ColumnLayout& l : layout) {
        // When several entries have type 1, the last one is the distributing column.
        if (l.transposeType == 1)
            d.distributingColumn = l.columnNumber - 1;
        else if (l.transposeType == 2)
            d.valueColumns << l.columnNumber - 1;
    }
    d.storedOrder = distributionOrder;
    return d;
}

std::optional<ReportDefinition> LoadReportDefinition(db::Connection& db, qint32 reportID)
{
    ReportDefinition d;
    {
        // The report row's recordset lives only in this block, and no row means no report.
        db::Recordset rs = db.openRecordset(repository::reports::ReportRow(), {reportID});
        if (rs.eof())
            return std::nullopt;
        d.id = reportID;
        d.title = rs.text(QStringLiteral("Title"));
        d.isStoredProcedure = rs.isSet(QStringLiteral("IsStoredProcedure"));
        d.query = rs.text(QStringLiteral("SQLQuery")) + rs.text(QStringLiteral("Reserved"));
        d.procedureCall = rs.text(QStringLiteral("SQLSP"));
        d.formColumns = IntOr(rs, QStringLiteral("Cols"), 1);
        d.formRowHeight = IntOr(rs, QStringLiteral("ReportRowHeight"), 400);
        d.gridRowHeight = IntOr(rs, QStringLiteral("GridRowHeight"), 240);
        d.isMerged = IntOr(rs, QStringLiteral("IsMerged"), 0) != 0;
        d.isTree = IntOr(rs, QStringLiteral("MakeTree"), 0) != 0;
        d.makeTranspose = IntOr(rs, QStringLiteral("MakeTranspose"), 0) != 0;
        // The -1 default names no grid column, so coloursOf yields no colours.
        d.colours.gridColumn = IntOr(rs, QStringLiteral("ColoryReportColumn"), -1);
        d.colours.type = IntOr(rs, QStringLiteral("ColoringType"), 1);
    }
    // Procedure reports have no select list to look up in the dictionary.
    if (!d.isStoredProcedure)
        d.headings = DictionaryHeadings::Of(db, d.query);
    for (db::Recordset rs = db.openRecordset(repository::reports::ReportParameters(), {reportID}); !rs.eof();
         rs.moveNext()) {
        ReportParameter p;
        p.parameterID = rs.value(QStringLiteral("ParameterID")).toInt();
        p.name = rs.text(QStringLiteral("Name"));
        p.type = rs.text(QStringLiteral("Type"));
        p.controlTypeID = IntOr(rs, QStringLiteral("ControlTypeID"), 0);
        p.description = rs.text(QStringLiteral("Description"));
        p.majorView = rs.text(QStringLiteral("MajorView"));
        p.minorView = rs.text(QStringLiteral("MinorView"));
        // Stored spans below 1, such as 0, become 1.
        p.colSpan = std::max(1, IntOr(rs, QStringLiteral("ColSpan"), 1));
        p.rowSpan = std::max(1, IntOr(rs, QStringLiteral("RowSpan"), 1));
        p.sequence = IntOr(rs, QStringLiteral("Sequence"), 0);
        // NULL counts as shown.
        p.visible = IntOr(rs, QStringLiteral("Visible"), 1) != 0;
        // The caption is read only when a positive CaptionID joins one.
        if (IntOr(rs, QStringLiteral("CaptionID"), 0) > 0)
            p.caption = repository::JoinedCaptionText(rs);
        d.parameters.append(p);
    }
    for (db::Recordset rs = db.openRecordset(repository::reports::ReportLayout(), {reportID}); !rs.eof();
         rs.moveNext()) {
        ColumnLayout l;
        l.columnNumber = ColumnNumberOf(rs, d, QStringLiteral("tblKelvoReportLayout"));
        l.alignment = IntOr(rs, QStringLiteral("Alignment"), 4);
        l.width = WidthOf(rs, d, QStringLiteral("tblKelvoReportLayout"));
        l.mergeType = IntOr(rs, QStringLiteral("MergeType"), 0);
        l.transposeType = IntOr(rs, QStringLiteral("TransposeType"), 0);
        l.makeSum = rs.isSet(QStringLiteral("MakeSum"));
        l.number = StoredNumberFormat(rs);
        d.layout.append(l);
    }
    for (const StoredExpression& stored : LoadExpressions(db, reportID))
        d.expressions.append(stored.expression);
    for (db::Recordset rs = db.openRecordset(repository::reports::ReportTransposeLayout(), {reportID}); !rs.eof();
         rs.moveNext()) {
        ColumnLayout l;
        l.columnNumber = ColumnNumberOf(rs, d, QStringLiteral("tblKelvoReportTranspose"));
        l.alignment = IntOr(rs, QStringLiteral("Alignment"), 4);
        l.width = WidthOf(rs, d, QStringLiteral("tblKelvoReportTranspose"));
        l.mergeType = IntOr(rs, QStringLiteral("MergeType"), 0);
        l.invisibleInTextFile = rs.isSet(QStringLiteral("InvisibleInTextFile"));
        l.number = StoredNumberFormat(rs);
        d.transposeLayout.append(l);
    }
    for (db::Recordset rs = db.openRecordset(repository::reports::ReportDistributionOrder(), {reportID}); !rs.eof();
         rs.moveNext())
        d.distributionOrder << rs.text(QStringLiteral("Value"));
    d.colours.values = LoadColourValues(db, reportID);
    d.chart = LoadChartDefinition(db, reportID);
    for (db::Recordset rs = db.openRecordset(repository::reports::ReportLinks(), {reportID}); !rs.eof();
         rs.moveNext()) {
        ReportLink link;
        link.calledReportID = rs.value(QStringLiteral("CalledReportID")).toInt();
        link.calledTitle = rs.text(QStringLiteral("Title"));
        link.calledParameterID = rs.value(QStringLiteral("CalledParameterID")).toInt();
        link.callerReportColumn = rs.text(QStringLiteral("CallerReportColumn"));
        const QVariant parameter = rs.value(QStringLiteral("CallerParameterID"));
        // The caller parameter is set only for a non-NULL, non-blank value; otherwise the link is
        // fed from callerReportColumn.
        if (!parameter.isNull() && !parameter.toString().trimmed().isEmpty())
            link.callerParameterID = parameter.toInt();
        d.links.append(link);
    }
    for (db::Recordset rs = db.openRecordset(repository::reports::ReportButtons(), {reportID}); !rs.eof();
         rs.moveNext()) {
        const qint32 id = rs.value(QStringLiteral("ID")).toInt();
        // Rows arrive one per argument, and a button starts whenever the ID differs from the last
        // button's. The rows of one button must come together, since a repeat of an ID after
        // another ID starts a second button.
        if (d.buttons.isEmpty() || d.buttons.last().id != id)
            d.buttons.append({id, rs.text(QStringLiteral("Caption")), rs.text(QStringLiteral("SPName")), {}});
        // A row with a NULL Seq adds the button without adding an argument.
        if (!rs.value(QStringLiteral("Seq")).isNull())
            d.buttons.last().arguments.append({rs.text(QStringLiteral("ParName")), rs.text(QStringLiteral("Type"))});
    }
    return d;
}

} // namespace kelvo::presentation
