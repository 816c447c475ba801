// The demo's six sample reports, stored as the report manager and the SQL
// editor store them: English and Farsi query texts (the English one split
// into SQLQuery and Reserved at 8000 characters), layout rows, parameters,
// a chart, an action button and the grants to the top position.
// Rows are built from concatenated texts inside braced value lists, which
// want plain QString results rather than string builders.
#undef QT_USE_QSTRINGBUILDER

#include "schema/demo/DemoBuilder.h"

#include <QDate>

#include "platform/db/sqlite/SqliteBackend.h"

namespace kelvo::schema::demo {

namespace {

// Split point for the stored English query text. writeReport puts the first 8000 characters in
// SQLQuery and any remainder in Reserved. A 10,002-character query therefore stores 8000
// characters and then 2002. The Farsi text is never split.
constexpr qsizetype kQueryChunk = 8000;
// FormTypeID carried by the single grant row that writeReport adds for each report.
constexpr int kReportFormType = 2302;

// Linear search of DemoTables for the table's Farsi description. A name not found there comes back
// unchanged, so a Farsi text may still contain English table names.
QString tableDescription(const QString& table)
{
    for (const TableDef& t : DemoTables())
        if (table == QLatin1String(t.name))
            return fa(t.description);
    return table;
}

// Same lookup one level down: first the table, then its column. If either is missing, the English
// column name is returned as it is.
QString columnDescription(const QString& table, const QString& column)
{
    for (const TableDef& t : DemoTables())
        if (table == QLatin1String(t.name))
            for (const ColumnDef& c : t.columns)
                if (column == QLatin1String(c.name))
                    return fa(c.description);
    return column;
}

// "tblEmployee.FirstName" in its Farsi reading: "کارکنان_نام".
QString farsiRef(const QString& ref)
{
    // If the reference has no dot, indexOf gives -1. left(-1) and mid(0) then both yield the whole
    // string, so it is used as both table and column name.
    const qsizetype dot = ref.indexOf(u'.');
    const QString table = ref.left(dot);
    return tableDescription(table) + u'_' + columnDescription(table, ref.mid(dot + 1));
}

// One result column of a report. It feeds the SELECT list, the Farsi text and the layout row.
// alignment and width go straight into tblKelvoReportLayout, and sum sets MakeSum there.
struct Item {
    QString english; // column reference, or an aggregate around one
    QString caption;
    int alignment = 7;
    int width = 1500;
    bool sum = false;
};

// Summed columns get alignment 1 and all others 7. Because the caption goes through fa, callers
// pass Farsi text in a char literal.
Item col(const char* ref, const char* caption, int width = 1500, bool sum = false)
{
    return {QString::fromLatin1(ref), fa(caption), sum ? 1 : 7, width, sum};
}

// Only the COUNT( and SUM( prefixes are recognised. For "SUM(tblInvoice.TotalAmount)" the
// four-character prefix is stripped and chopped(1) drops the closing parenthesis. The inner
// reference is then translated and wrapped in the Farsi word, its own parenthesis and a closing
// one. Anything else is translated as a plain column reference.
QString farsiItem(const QString& english)
{
    static const std::pair<const char*, const char*> aggregates[] = {{"COUNT(", "تعداد("}, {"SUM(", "مجموع("}};
    for (const auto& [en, word] : aggregates)
        if (english.startsWith(QLatin1String(en)))
            return fa(word) + farsiRef(english.mid(qstrlen(en)).chopped(1)) + u')';
    return farsiRef(english);
}

// Parts of a report query from which both stored texts are built. Column and table names are
// translated automatically, but the WHERE clause is not. Callers must write where and farsiWhere
// as a matching pair.
struct Query {
    QList<Item> items;
    QStringList from;
    QString where, farsiWhere;
    QStringList groupBy;
    QStringList orderBy;

    // The stored forms: each clause's keyword, a blank, the clause, a blank.
    QString english() const
    {
        // Each item becomes "reference as 'caption'", e.g. "tblEmployee.FirstName as 'نام'". The
        // caption then becomes the result column's name.
        QStringList select;
        for (const Item& i : items)
            select << i.english + QStringLiteral(" as '") + i.caption + u'\'';
        // Empty clauses are left out entirely. The employee list, for example, yields "SELECT …
        // FROM tblEmployee ORDER BY tblEmployee.SureName " with its trailing blank.
        QString q = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    from.join(QStringLiteral(", ")) + u' ';
        if (!where.isEmpty())
            q += QStringLiteral("WHERE ") + where + u' ';
        if (!groupBy.isEmpty())
            q += QStringLiteral("GROUP BY ") + groupBy.join(QStringLiteral(", ")) + u' ';
        if (!orderBy.isEmpty())
            q += QStringLiteral("ORDER BY ") + orderBy.join(QStringLiteral(", ")) + u' ';
        return q;
    }
    QString farsi() const
    {
        // The Farsi text joins list entries with the Arabic comma and a blank, where the English
        // one uses ", ".
        const QString sep = QStringLiteral("، ");
        QStringList select, tables, groups, orders;
        for (const Item& i : items)
            select << farsiItem(i.english);
        for (const QString& t : from)
            tables << tableDescription(t);
        for (const QString& g : groupBy)
            groups << farsiRef(g);
        for (const QString& o : orderBy)
            orders << farsiRef(o);
        // Tables appear by their Farsi descriptions, and columns as description_description.
        // Captions are not repeated in the Farsi text, unlike the English "as" parts.
        QString q = fa("انتخاب ") + select.join(sep) + u' ' + fa("از جداول ") + tables.join(sep) + u' ';
        if (!farsiWhere.isEmpty())
            q += fa("به شرطیکه ") + farsiWhere + u' ';
        if (!groups.isEmpty())
            q += fa("به تفکیک ") + groups.join(sep) + u' ';
        if (!orders.isEmpty())
            q += fa("مرتبسازی با ") + orders.join(sep) + u' ';
        return q;
    }
};

// A non-empty sp makes this a stored-procedure report. Its query is then ignored, and spColumns
// supplies the layout instead. title and notes are Farsi and pass through fa; alias is stored as
// Latin-1.
struct Report {
    const char* title;
    const char* alias;
    const char* notes;
    int system;
    int group;
    int isGeneral;
    Query query;
    QString sp, farsiSp;
    QList<Item> spColumns; // result columns of a procedure report, for its layout
    int makeTree = 0;      // rows shown as a tree by their ID and MotherID columns
};

int writeReport(RowWriter& w, const Report& r, const QDate& created)
{
    // For procedure reports both texts stay empty. SQLQuery, FarsiSQLQuery and Reserved are then
    // written as nulls rather than empty strings.
    const QString english = r.sp.isEmpty() ? r.query.english() : QString();
    const QString farsi = r.sp.isEmpty() ? r.query.farsi() : QString();
    const QStringList cols{QStringLiteral("Title"),
                           QStringLiteral("Alias"),
                           QStringLiteral("Notes"),
                           QStringLiteral("SystemID"),
                           QStringLiteral("GroupID"),
                           QStringLiteral("CreatorID"),
                           QStringLiteral("CreateDate"),
                           QStringLiteral("FarsiCreateDate"),
                           QStringLiteral("IsGeneral"),
                           QStringLiteral("MakeSecure"),
                           QStringLiteral("MediaVisible"),
                           QStringLiteral("MakeTree"),
                           QStringLiteral("ShowFlatternParameters"),
                           QStringLiteral("SQLQuery"),
                           QStringLiteral("FarsiSQLQuery"),
                           QStringLiteral("Reserved"),
                           QStringLiteral("IsStoredProcedure"),
                           QStringLiteral("SQLSP"),
                           QStringLiteral("FarsiSQLSP"),
                           QStringLiteral("MakeTranspose"),
                           QStringLiteral("IsMerged"),
                           QStringLiteral("Cols"),
                           QStringLiteral("ReportRowHeight"),
                           QStringLiteral("ColWidth"),
                           QStringLiteral("RowHeight"),
                           QStringLiteral("GridRowHeight"),
                           QStringLiteral("ShowDiagram")};
    // Values follow cols position by position, so adding a column means adding a value at the same
    // index. The returned ID links every later row for this report. The creation date is stored
    // twice, in ISO and Jalali form.
    const QVariant id = w.insert(QStringLiteral("tblKelvoReport"), cols,
                                 {fa(r.title),
                                  QString::fromLatin1(r.alias),
                                  fa(r.notes),
                                  r.system,
                                  r.group,
                                  1,
                                  IsoDate(created),
                                  JalaliDate(created),
                                  r.isGeneral,
                                  0,
                                  0,
                                  r.makeTree,
                                  1,
                                  english.isEmpty() ? QVariant() : QVariant(english.left(kQueryChunk)),
                                  farsi.isEmpty() ? QVariant() : QVariant(farsi),
                                  english.size() > kQueryChunk ? QVariant(english.mid(kQueryChunk)) : QVariant(),
                                  r.sp.isEmpty() ? 0 : 1,
                                  r.sp.isEmpty() ? QVariant() : QVariant(r.sp),
                                  r.farsiSp.isEmpty() ? QVariant() : QVariant(r.farsiSp),
                                  0,
                                  0,
                                  2,
                                  400,
                                  4000,
                                  400,
                                  300,
                                  0});

    // Grid column 0 holds the row numbers; result columns follow from 1.
    const QList<Item>& items = r.sp.isEmpty() ? r.query.items : r.spColumns;
    // Layout rows are numbered by grid column. The list report's four items give five rows,
    // numbered 0 to 4. Row 0 is the fixed row-number column, with alignment 4 and width 500.
    const QStringList layoutCols{QStringLiteral("ReportID"),  QStringLiteral("ColumnNumber"),
                                 QStringLiteral("Alignment"), QStringLiteral("Width"),
                                 QStringLiteral("MergeType"), QStringLiteral("TransposeType"),
                                 QStringLiteral("MakeSum"),   QStringLiteral("MakeAverage")};
    w.insert(QStringLiteral("tblKelvoReportLayout"), layoutCols, {id, 0, 4, 500, 0, 0, 0, 0});
    for (int c = 0; c < items.size(); ++c)
        w.insert(QStringLiteral("tblKelvoReportLayout"), layoutCols,
                 {id, c + 1, items[c].alignment, items[c].width, 0, 0, items[c].sum ? 1 : 0, 0});

    // Exactly one grant row per report, active from the creation date, with editing allowed. The
    // deactivation fields get -1, "1900-01-01" and an empty string rather than nulls.
    w.insert(QStringLiteral("tblKelvoAllowablePositions"),
             {QStringLiteral("FormID"), QStringLiteral("FormTypeID"), QStringLiteral("SecurePositionID"),
              QStringLiteral("CanEdit"), QStringLiteral("SecureUserID"), QStringLiteral("IsActive"),
              QStringLiteral("ActivatorUserID"), QStringLiteral("ActivateDate"), QStringLiteral("PVActivateDate"),
              QStringLiteral("DeactivatorUserID"), QStringLiteral("DeactivateDate"),
              QStringLiteral("PVDeactivateDate")},
             {id, kReportFormType, 1, 1, 1, 1, 1, IsoDate(created), JalaliDate(created), -1,
              QStringLiteral("1900-01-01"), QString()});
    // The ID the backend gave the report row. Callers use it to attach parameters, colours,
    // buttons, charts and links.
    return id.toInt();
}

// parameterId is written as both ParameterID and Sequence, so parameters appear in the order of
// their IDs. The name must match the @-placeholder used in the query or procedure call.
void writeParameter(RowWriter& w, int report, int parameterId, const char* name, const char* type, int control,
                    const char* description, const QVariant& major, const QVariant& minor)
{
    w.insert(QStringLiteral("tblKelvoReportParameter"),
             {QStringLiteral("ReportID"), QStringLiteral("ParameterID"), QStringLiteral("Name"), QStringLiteral("Type"),
              QStringLiteral("ControlTypeID"), QStringLiteral("Description"), QStringLiteral("MajorView"),
              QStringLiteral("MinorView"), QStringLiteral("ColSpan"), QStringLiteral("RowSpan"),
              QStringLiteral("Sequence"), QStringLiteral("Visible"), QStringLiteral("CaptionID")},
             {report, parameterId, QString::fromLatin1(name), QString::fromLatin1(type), control, fa(description),
              major, minor, 1, 1, parameterId, 1, QVariant()});
}

// A product list whose condition names a long list of codes: its English
// text runs past 8000 characters.
Query longProductQuery()
{
    // Product list whose IN list alone is 10,000 characters long. That is 1000 quoted codes of 8
    // characters each, 999 separators of 2 characters and 2 parentheses. The English text
    // therefore always overflows into Reserved.
    Query q;
    q.items = {col("tblProduct.Code", "کد کالا", 1200), col("tblProduct.Name", "نام کالا", 3000),
               col("tblProduct.SalePrice", "قیمت فروش", 1800)};
    q.from = {QStringLiteral("tblProduct")};
    QStringList codes;
    // arg pads with zeros to four digits: 7 becomes 'P-0007' and 1000 stays 'P-1000'. Every code
    // therefore has the same length.
    for (int i = 1; i <= 1000; i += 1)
        codes << QStringLiteral("'P-%1'").arg(i, 4, 10, QChar(u'0'));
    const QString list = QStringLiteral("(") + codes.join(QStringLiteral(", ")) + u')';
    q.where = QStringLiteral("tblProduct.IsActive = 1 AND tblProduct.Code IN ") + list;
    // The same code list is reused verbatim in the Farsi condition. The Farsi text thus exceeds
    // 8000 characters too, yet is stored whole.
    q.farsiWhere = farsiRef(QStringLiteral("tblProduct.IsActive")) + fa(" مساوی 1 و ") +
                   farsiRef(QStringLiteral("tblProduct.Code")) + fa(" از میان مقادیر ") + list;
    q.orderBy = {QStringLiteral("tblProduct.Code")};
    return q;
}

} // namespace

// Writes the six reports in an order that dependent rows rely on. The IDs of the invoice, summary
// and customer-invoice reports are needed after they are written. Creation dates are fixed offsets
// from one base date, so repeated runs store identical rows.
void WriteReports(RowWriter& w)
{
    const QDate created(2024, 5, 1);

    // Positional initialisation: title, alias, notes, SystemID, GroupID and IsGeneral, then empty
    // query, procedure texts and procedure columns. makeTree keeps its default of 0.
    Report list{"فهرست کارکنان", "EmpList", "فهرست همه کارکنان به ترتیب نام خانوادگی", 1, 2, 1, {}, {}, {}, {}};
    list.query.items = {col("tblEmployee.PersonnelCode", "کد پرسنلی", 1200), col("tblEmployee.FirstName", "نام"),
                        col("tblEmployee.SureName", "نام خانوادگی", 2000), col("tblEmployee.BirthDate", "تاریخ تولد")};
    list.query.from = {QStringLiteral("tblEmployee")};
    list.query.orderBy = {QStringLiteral("tblEmployee.SureName")};
    writeReport(w, list, created);

    // Two-table report joined through its WHERE clause. TotalAmount is marked for a column sum.
    Report join{"فاکتورهای فروش", "Invoices", "فاکتورها با نام مشتری", 2, 2, 0, {}, {}, {}, {}};
    join.query.items = {col("tblInvoice.InvoiceNo", "شماره فاکتور", 1200),
                        col("tblInvoice.FarsiInvoiceDate", "تاریخ فاکتور", 1200),
                        col("tblCustomer.Name", "مشتری", 3000), col("tblInvoice.TotalAmount", "مبلغ کل", 1800, true),
                        col("tblInvoice.IsSettled", "تسویه شده", 900)};
    join.query.from = {QStringLiteral("tblInvoice"), QStringLiteral("tblCustomer")};
    join.query.where = QStringLiteral("tblCustomer.ID = tblInvoice.CustomerID");
    join.query.farsiWhere = farsiRef(QStringLiteral("tblCustomer.ID")) + QStringLiteral(" = ") +
                            farsiRef(QStringLiteral("tblInvoice.CustomerID"));
    join.query.orderBy = {QStringLiteral("tblInvoice.InvoiceNo")};
    // Grid column 5 follows from the layout numbering. Five items occupy columns 1 to 5, and
    // IsSettled is the fifth.
    const int joinId = writeReport(w, join, created.addDays(3));
    // Unsettled invoices (grid column 5 holds 0) in red on light yellow.
    w.db().execute(QStringLiteral("UPDATE tblKelvoReport SET ColoryReportColumn = 5, ColoringType = 1 WHERE ID = ?"),
                   {joinId});
    w.insert(
        QStringLiteral("tblKelvoReportColor"),
        {QStringLiteral("ReportID"), QStringLiteral("Value"), QStringLiteral("ForeColor"), QStringLiteral("BackColor")},
        {joinId, QStringLiteral("0"), 0x0000FF, 0xC0FFFF});
    // The inserted button's ID links its detail row. The detail's ParName is the same text as the
    // caption of the invoice-number column.
    const QVariant button = w.insert(QStringLiteral("tblKelvoReportButtons"),
                                     {QStringLiteral("ReportID"), QStringLiteral("Caption"), QStringLiteral("SPName")},
                                     {joinId, fa("تسویه فاکتور"), QStringLiteral("spDemoSettleInvoice")});
    w.insert(QStringLiteral("tblKelvoReportButtonsDetail"),
             {QStringLiteral("ButtonID"), QStringLiteral("Seq"), QStringLiteral("ParName"), QStringLiteral("Type")},
             {button, 1, fa("شماره فاکتور"), QStringLiteral("int")});

    // Both aggregate columns are marked for sums, so the grid totals the counts as well as the
    // amounts.
    Report grouped{"خلاصه فروش مشتریان", "CustSales", "تعداد و جمع مبلغ فاکتورهای هر مشتری", 2, 1, 0, {}, {}, {}, {}};
    grouped.query.items = {col("tblCustomer.Name", "مشتری", 3000),
                           col("COUNT(tblInvoice.ID)", "تعداد فاکتور", 1200, true),
                           col("SUM(tblInvoice.TotalAmount)", "جمع مبلغ", 2000, true)};
    grouped.query.from = join.query.from;
    grouped.query.where = join.query.where;
    grouped.query.farsiWhere = join.query.farsiWhere;
    grouped.query.groupBy = {QStringLiteral("tblCustomer.Name")};
    grouped.query.orderBy = {QStringLiteral("tblCustomer.Name")};
    // The chart's X column 1 is the customer name. Its Y column 3 is the SUM column, since grid
    // columns start at 1 after the row-number column.
    const int groupedId = writeReport(w, grouped, created.addDays(7));
    w.insert(QStringLiteral("tblKelvoReportDiagram"),
             {QStringLiteral("ReportID"), QStringLiteral("IsAccumulative"), QStringLiteral("DiagramTypeID"),
              QStringLiteral("ChartXColNo")},
             {groupedId, 0, 3, 1});
    w.insert(QStringLiteral("tblKelvoReportDiagramCols"), {QStringLiteral("ReportID"), QStringLiteral("ChartYColNo")},
             {groupedId, 3});

    // The item list is copied from the employee list and then extended. Appending the salary
    // column does not change the already-written list report.
    Report withParameter{
        "کارکنان یک واحد سازمانی", "DeptEmp", "کارکنان واحدی که کاربر انتخاب میکند", 1, 2, 0, {}, {}, {}, {}};
    withParameter.query.items = list.query.items;
    withParameter.query.items << col("tblEmployee.Salary", "حقوق", 1800, true);
    withParameter.query.from = list.query.from;
    withParameter.query.where = QStringLiteral("tblEmployee.DepartmentID = @DepartmentID");
    withParameter.query.farsiWhere = farsiRef(QStringLiteral("tblEmployee.DepartmentID")) + fa(" مساوی @DepartmentID");
    withParameter.query.orderBy = list.query.orderBy;
    const int parameterReport = writeReport(w, withParameter, created.addDays(10));
    // The name matches the @DepartmentID placeholder in the WHERE clause. The two view names fill
    // MajorView and MinorView.
    writeParameter(w, parameterReport, 1, "DepartmentID", "int", 13, "واحد سازمانی",
                   QStringLiteral("vwDepartmentMajor"), QStringLiteral("vwDepartmentMinor"));

    // Procedure report: the procedure call replaces SELECT text, so both query texts are stored as
    // nulls.
    Report procedure{"فروش ماهانه", "MonthSales", "تعداد و مبلغ فروش هر ماه در یک بازه", 2, 3, 0, {}, {}, {}, {}};
    procedure.sp = QStringLiteral("spDemoSalesByMonth @FromDate, @ToDate");
    procedure.farsiSp = QStringLiteral("spDemoSalesByMonth ") + fa("@از تاریخ، @تا تاریخ");
    // Procedure columns have empty references. Only caption, width and sum are used, and only for
    // the layout rows.
    procedure.spColumns = {col("", "ماه", 1200), col("", "تعداد فاکتور", 1200, true), col("", "جمع فروش", 2000, true)};
    const int procedureId = writeReport(w, procedure, created.addDays(14));
    // Parameters 1 and 2 correspond in order to @FromDate and @ToDate in the call text.
    writeParameter(w, procedureId, 1, "FromDate", "nvarchar", 1005, "از تاریخ", QVariant(), QVariant());
    writeParameter(w, procedureId, 2, "ToDate", "nvarchar", 1005, "تا تاریخ", QVariant(), QVariant());

    // SystemID 3 and a query long enough to be split between SQLQuery and Reserved.
    Report longQuery{"کالاهای منتخب", "Chosen", "فهرست کالاهای فعال از میان کدهای منتخب", 3, 2, 0, {}, {}, {}, {}};
    longQuery.query = longProductQuery();
    writeReport(w, longQuery, created.addDays(20));

    // The invoices of one customer, opened from a row of the customer summary:
    // its parameter takes the row's customer name.
    Report customerInvoices{
        "فاکتورهای یک مشتری", "CustInv", "فاکتورهای مشتری انتخاب شده از خلاصه فروش", 2, 2, 0, {}, {}, {}, {}};
    // Items 0, 1, 3 and 4 of the invoice report: number, date, amount and settled flag. The
    // customer column is left out, since the parameter fixes the customer.
    customerInvoices.query.items = {join.query.items[0], join.query.items[1], join.query.items[3], join.query.items[4]};
    customerInvoices.query.from = join.query.from;
    // Extends the join condition, so the report still pairs invoices with customers before
    // filtering on @CustomerName.
    customerInvoices.query.where = join.query.where + QStringLiteral(" AND tblCustomer.Name = @CustomerName");
    customerInvoices.query.farsiWhere =
        join.query.farsiWhere + fa(" و ") + farsiRef(QStringLiteral("tblCustomer.Name")) + fa(" مساوی @CustomerName");
    customerInvoices.query.orderBy = join.query.orderBy;
    const int customerInvoicesId = writeReport(w, customerInvoices, created.addDays(24));
    writeParameter(w, customerInvoicesId, 1, "CustomerName", "nvarchar", 1002, "مشتری", QVariant(), QVariant());
    // Links the summary (caller) to this report (called), passing into called parameter 1. The
    // caller column is named by its caption, the same text as the summary's first column.
    w.insert(QStringLiteral("tblKelvoRelatedReports"),
             {QStringLiteral("CallerReportID"), QStringLiteral("CalledReportID"), QStringLiteral("CalledParameterID"),
              QStringLiteral("CallerReportColumn"), QStringLiteral("CallerParameterID"), QStringLiteral("isSecondary")},
             {groupedId, customerInvoicesId, 1, fa("مشتری"), QVariant(), 0});

    // The organisation chart: each position under the one above it, read as
    // a tree from the columns named ID and MotherID. The rows come in name
    // order, so that many a position comes before the one above it.
    Report chart{"چارت سازمانی",
                 "OrgChart",
                 "پستهای سازمانی زیر پست بالاتر، با واحد و متصدی هر پست",
                 1,
                 2,
                 0,
                 {},
                 {},
                 {},
                 {},
                 1};
    // The first two items are written out in full so that their captions are exactly ID and
    // MotherID, without fa. They use alignment 4 and width 600.
    chart.query.items = {{QStringLiteral("tblPosition.ID"), QStringLiteral("ID"), 4, 600, false},
                         {QStringLiteral("tblPosition.ParentID"), QStringLiteral("MotherID"), 4, 600, false},
                         col("tblPosition.Name", "عنوان پست", 3600),
                         col("tblDepartment.Name", "واحد سازمانی", 2400),
                         col("tblEmployee.SureName", "متصدی", 2000),
                         col("tblEmployee.Salary", "حقوق", 1800, true)};
    // The WHERE clause joins the three tables as inner joins. A position whose department or
    // employee ID matches no row is left out of the chart.
    chart.query.from = {QStringLiteral("tblPosition"), QStringLiteral("tblDepartment"), QStringLiteral("tblEmployee")};
    chart.query.where =
        QStringLiteral("tblDepartment.ID = tblPosition.DepartmentID AND tblEmployee.ID = tblPosition.EmployeeID");
    chart.query.farsiWhere = farsiRef(QStringLiteral("tblDepartment.ID")) + QStringLiteral(" = ") +
                             farsiRef(QStringLiteral("tblPosition.DepartmentID")) + fa(" و ") +
                             farsiRef(QStringLiteral("tblEmployee.ID")) + QStringLiteral(" = ") +
                             farsiRef(QStringLiteral("tblPosition.EmployeeID"));
    // Sorting by position name rather than by hierarchy. Building the tree must therefore cope
    // with children listed before their parents.
    chart.query.orderBy = {QStringLiteral("tblPosition.Name")};
    writeReport(w, chart, created.addDays(28));
}

} // namespace kelvo::schema::demo
