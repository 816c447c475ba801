// The demo host's tables, their dictionary and the fixed host rows.
// Rows are built from concatenated texts inside braced value lists, which
// want plain QString results rather than string builders.
#undef QT_USE_QSTRINGBUILDER

#include "schema/demo/DemoBuilder.h"

#include "platform/db/sqlite/SqliteBackend.h"

#include <QCalendar>
#include <QDate>
#include <QRegularExpression>

namespace kelvo::schema::demo {

// Converts UTF-8 text and maps the Persian forms of Yeh and Kaf to their Arabic code points, so
// every Persian text both files store uses one spelling; empty input gives an empty string, which
// WriteDictionary treats as having no caption.
QString fa(const char* utf8)
{
    QString s = QString::fromUtf8(utf8);
    s.replace(QChar(0x06CC), QChar(0x064A)); // Persian Yeh -> Arabic Yeh
    s.replace(QChar(0x06A9), QChar(0x0643)); // Persian Kaf -> Arabic Kaf
    return s;
}

// Gregorian ISO date text, e.g. 2022-03-21 gives "2022-03-21".
QString IsoDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The same day in the Jalali calendar with zero padded month and day, e.g. 2022-03-21 gives
// "1401/01/01".
QString JalaliDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"), QCalendar(QCalendar::System::Jalali));
}

// Builds a parameterised INSERT once per table and column list and reuses its text; values are
// bound by position, so their count and order must match columns. Table and column names go into
// the SQL text as they are.
QVariant RowWriter::insert(const QString& table, const QStringList& columns, const QVariantList& values)
{
    // The key joins table and columns, e.g. "tblUnit|Name", which maps to "INSERT INTO tblUnit
    // (Name) VALUES (?)"; the same columns in another order make another entry.
    const QString key = table + u'|' + columns.join(u',');
    auto it = m_statements.find(key);
    if (it == m_statements.end()) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        it = m_statements.insert(key,
                                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    }
    // Returns the backend's last insert ID, which callers use to link child rows such as invoice
    // items and caption texts.
    return m_db.execute(*it, values).lastInsertId;
}

namespace {

// Control types (tblKelvoControlType) the dictionary gives columns.
constexpr int kTextBox = 1002;
// These control IDs match rows writeFixedRows puts into tblKelvoControlType.
constexpr int kSelector = 13;
constexpr int kDate = 1005;
constexpr int kCheckBox = 1006;

// The report form type; writeFixedRows registers it, and writeOrganisation uses the same number to
// link positions.
constexpr int kReportFormType = 2302;

} // namespace

// Every host table with its columns and selector, built once on first call and shared by later
// calls; WriteDictionary walks it twice, first to create tables and views, then to describe them,
// so this order is also the tblKelvoTable row order. A table name after a column's description
// marks that column as referring to the named table; entries without a selector stem get no views.
const std::vector<TableDef>& DemoTables()
{
    static const std::vector<TableDef> tables = {
        // Base information (system 20)
        {"tblCity",
         "شهرها",
         20,
         3,
         false,
         {{"ID", "int", "شناسه"}, {"Name", "nvarchar(50)", "نام شهر"}, {"Province", "nvarchar(50)", "استان"}},
         {"City", "Province", "Name", "ID", nullptr}},
        {"tblUnit",
         "واحدهای سنجش",
         20,
         3,
         false,
         {{"ID", "int", "شناسه"}, {"Name", "nvarchar(30)", "نام واحد"}},
         {"Unit", "CAST(ID AS nvarchar(10))", "Name", "ID", nullptr}},
        // Personnel (system 1)
        {"tblDepartment",
         "واحدهای سازمانی",
         1,
         3,
         false,
         {{"ID", "int", "شناسه"},
          {"Code", "nvarchar(10)", "کد واحد"},
          {"Name", "nvarchar(100)", "نام واحد"},
          {"ParentID", "int", "واحد بالاتر", "tblDepartment"}},
         {"Department", "Code", "Name", "coalesce(ParentID, 0)", nullptr}},
        {"tblJob",
         "مشاغل",
         1,
         3,
         false,
         {{"ID", "int", "شناسه"}, {"Name", "nvarchar(100)", "عنوان شغل"}, {"BaseSalary", "money", "حقوق پایه"}},
         {"Job", "CAST(ID AS nvarchar(10))", "Name", "BaseSalary", nullptr}},
        {"tblEmployee",
         "کارکنان",
         1,
         1,
         true,
         {{"ID", "int", "شناسه"},
          {"PersonnelCode", "nvarchar(10)", "کد پرسنلی"},
          {"FirstName", "nvarchar(50)", "نام"},
          {"SureName", "nvarchar(50)", "نام خانوادگی", nullptr, true},
          {"FatherName", "nvarchar(50)", "نام پدر"},
          {"NationalCode", "nvarchar(10)", "کد ملی"},
          {"IsMale", "bit", "مرد"},
          {"BirthDate", "nvarchar(10)", "تاریخ تولد"},
          {"HireDate", "datetime", "تاریخ استخدام"},
          {"DepartmentID", "int", "واحد سازمانی", "tblDepartment"},
          {"JobID", "int", "شغل", "tblJob"},
          {"CityID", "int", "شهر محل سکونت", "tblCity"},
          {"Salary", "money", "حقوق"},
          {"IsMarried", "bit", "متاهل"},
          {"ChildCount", "smallint", "تعداد فرزندان"}},
         {"Employee", "PersonnelCode", "FirstName || ' ' || SureName", "Salary", nullptr}},
        {"tblPosition",
         "پستهای سازمانی",
         1,
         3,
         true,
         {{"ID", "int", "شناسه"},
          {"Name", "nvarchar(100)", "عنوان پست"},
          {"ParentID", "int", "پست بالاتر", "tblPosition"},
          {"DepartmentID", "int", "واحد سازمانی", "tblDepartment"},
          {"EmployeeID", "int", "متصدی", "tblEmployee"}},
         {"Position", "CAST(ID AS nvarchar(10))", "Name", "coalesce(ParentID, 0)", nullptr}},
        {"tblLeaveType",
         "انواع مرخصی",
         1,
         3,
         false,
         {{"ID", "int", "شناسه"}, {"Name", "nvarchar(50)", "نوع مرخصی"}},
         {"LeaveType", "CAST(ID AS nvarchar(10))", "Name", "ID", nullptr}},
        {"tblLeave",
         "مرخصیها",
         1,
         2,
         false,
         {{"ID", "int", "شناسه"},
          {"EmployeeID", "int", "کارمند", "tblEmployee"},
          {"LeaveTypeID", "int", "نوع مرخصی", "tblLeaveType"},
          {"FromDate", "nvarchar(10)", "از تاریخ"},
          {"Days", "smallint", "تعداد روز"},
          {"IsApproved", "bit", "تایید شده"}}},
        {"tblPayroll",
         "فیشهای حقوقی",
         1,
         2,
         false,
         {{"ID", "int", "شناسه"},
          {"EmployeeID", "int", "کارمند", "tblEmployee"},
          {"PayYear", "smallint", "سال"},
          {"PayMonth", "smallint", "ماه"},
          {"BaseSalary", "money", "حقوق پایه"},
          {"Overtime", "money", "اضافه کار"},
          {"Deduction", "money", "کسورات"},
          {"NetPay", "money", "خالص پرداختی"},
          {"PayDate", "datetime", "تاریخ پرداخت"},
          {"FarsiPayDate", "nvarchar(10)", "تاریخ شمسی پرداخت"}}},
        // Recorded by the host for its own use: no description, never offered.
        {"tblAuditLog",
         "",
         1,
         9,
         false,
         {{"ID", "int", "شناسه"},
          {"EventDate", "datetime", "تاریخ رویداد"},
          {"UserID", "int", "کاربر"},
          {"Action", "nvarchar(100)", "عملیات"}}},
        // Sales (system 2)
        {"tblCustomer",
         "مشتریان",
         2,
         1,
         false,
         {{"ID", "int", "شناسه"},
          {"Code", "nvarchar(10)", "کد مشتری"},
          {"Name", "nvarchar(100)", "نام مشتری"},
          {"CityID", "int", "شهر", "tblCity"},
          {"Phone", "nvarchar(20)", "تلفن"},
          {"CreditLimit", "money", "سقف اعتبار"},
          {"IsActive", "bit", "فعال"},
          {"RegisterDate", "datetime", "تاریخ ثبت"},
          {"LegacyCode", "nvarchar(20)", ""}},
         {"Customer", "Code", "Name", "CreditLimit", "IsActive = 1"}},
        {"tblCustomerArchive",
         "بایگانی مشتریان",
         2,
         9,
         false,
         {{"ID", "int", "شناسه"}, {"Name", "nvarchar(100)", "نام مشتری"}, {"ArchiveDate", "datetime", "تاریخ بایگانی"}},
         {},
         0},
        {"tblPaymentType",
         "انواع پرداخت",
         2,
         3,
         false,
         {{"ID", "int", "شناسه"}, {"Name", "nvarchar(50)", "نحوه پرداخت"}},
         {"PaymentType", "CAST(ID AS nvarchar(10))", "Name", "ID", nullptr}},
        {"tblInvoice",
         "فاکتورهای فروش",
         2,
         1,
         false,
         {{"ID", "int", "شناسه"},
          {"InvoiceNo", "int", "شماره فاکتور"},
          {"CustomerID", "int", "مشتری", "tblCustomer"},
          {"SalesPersonID", "int", "فروشنده", "tblEmployee"},
          {"InvoiceDate", "datetime", "تاریخ فاکتور"},
          {"FarsiInvoiceDate", "nvarchar(10)", "تاریخ شمسی فاکتور"},
          {"PaymentTypeID", "int", "نحوه پرداخت", "tblPaymentType"},
          {"TotalAmount", "money", "مبلغ کل"},
          {"IsSettled", "bit", "تسویه شده"}}},
        {"tblInvoiceItem",
         "اقلام فاکتور",
         2,
         2,
         false,
         {{"ID", "int", "شناسه"},
          {"InvoiceID", "int", "فاکتور", "tblInvoice"},
          {"ProductID", "int", "کالا", "tblProduct"},
          {"Quantity", "int", "تعداد"},
          {"UnitPrice", "money", "فی"},
          {"Discount", "money", "تخفیف"}}},
        // Inventory (system 3)
        {"tblProductGroup",
         "گروههای کالا",
         3,
         3,
         false,
         {{"ID", "int", "شناسه"}, {"Code", "nvarchar(10)", "کد گروه"}, {"Name", "nvarchar(100)", "نام گروه"}},
         {"ProductGroup", "Code", "Name", "ID", nullptr}},
        {"tblProduct",
         "کالاها",
         3,
         1,
         false,
         {{"ID", "int", "شناسه"},
          {"Code", "nvarchar(20)", "کد کالا"},
          {"Name", "nvarchar(100)", "نام کالا"},
          {"GroupID", "int", "گروه کالا", "tblProductGroup"},
          {"UnitID", "int", "واحد سنجش", "tblUnit"},
          {"SalePrice", "money", "قیمت فروش"},
          {"PurchasePrice", "money", "قیمت خرید"},
          {"MinStock", "int", "حداقل موجودی"},
          {"IsActive", "bit", "فعال"}},
         {"Product", "Code", "Name", "SalePrice", "IsActive = 1"}},
        {"tblWarehouse",
         "انبارها",
         3,
         3,
         false,
         {{"ID", "int", "شناسه"},
          {"Name", "nvarchar(100)", "نام انبار"},
          {"CityID", "int", "شهر", "tblCity"},
          {"KeeperID", "int", "انباردار", "tblEmployee"}},
         {"Warehouse", "CAST(ID AS nvarchar(10))", "Name", "ID", nullptr}},
        {"tblSupplier",
         "تامین کنندگان",
         3,
         3,
         false,
         {{"ID", "int", "شناسه"},
          {"Name", "nvarchar(100)", "نام تامین کننده"},
          {"Phone", "nvarchar(20)", "تلفن"},
          {"CityID", "int", "شهر", "tblCity"}},
         {"Supplier", "CAST(ID AS nvarchar(10))", "Name", "ID", nullptr},
         -1},
        {"tblStockMovement",
         "گردش انبار",
         3,
         2,
         false,
         {{"ID", "int", "شناسه"},
          {"ProductID", "int", "کالا", "tblProduct"},
          {"WarehouseID", "int", "انبار", "tblWarehouse"},
          {"SupplierID", "int", "تامین کننده", "tblSupplier"},
          {"MovementDate", "datetime", "تاریخ"},
          {"FarsiMovementDate", "nvarchar(10)", "تاریخ شمسی"},
          {"Quantity", "int", "مقدار"},
          {"IsInput", "bit", "ورودی"},
          {"Notes", "nvarchar(200)", "شرح"}}},
        // Maintenance (system 16): tables of the repository script.
        {"tblPmxEquipment",
         "تجهیزات",
         16,
         3,
         true,
         {{"ID", "int", "شناسه"},
          {"Code", "nvarchar(20)", "کد تجهیز"},
          {"Name", "nvarchar(100)", "نام تجهیز"},
          {"Location", "nvarchar(100)", "محل استقرار"},
          {"InstallDate", "nvarchar(10)", "تاریخ نصب"}},
         {"PmxEquipment", "Code", "Name", "ID", nullptr}},
        {"tblPmxWorkOrder",
         "دستور کارها",
         16,
         1,
         true,
         {{"ID", "int", "شناسه"},
          {"WorkOrderNo", "nvarchar(20)", "شماره دستور کار", nullptr, true},
          {"EquipmentID", "int", "تجهیز", "tblPmxEquipment"},
          {"RequestDate", "nvarchar(10)", "تاریخ درخواست"},
          {"FinishDate", "nvarchar(10)", "تاریخ اتمام"},
          {"Description", "nvarchar(500)", "شرح کار"},
          {"IsDone", "bit", "انجام شده"}}},
        {"tblPmxWorkOrderEmployee",
         "نفرساعت دستور کار",
         16,
         2,
         true,
         {{"ID", "int", "شناسه"},
          {"WorkOrderID", "int", "دستور کار", "tblPmxWorkOrder"},
          {"EmployeeID", "int", "کارمند", "tblEmployee"},
          {"Hours", "float", "ساعت کار"},
          {"HourlyRate", "money", "نرخ ساعتی"}}},
        {"tblPmxPart",
         "قطعات یدکی",
         16,
         3,
         true,
         {{"ID", "int", "شناسه"},
          {"Code", "nvarchar(20)", "کد قطعه"},
          {"Name", "nvarchar(100)", "نام قطعه"},
          {"UnitPrice", "money", "فی"}},
         {"PmxPart", "Code", "Name", "UnitPrice", nullptr}},
        {"tblPmxWorkOrderPart",
         "قطعات مصرفی",
         16,
         2,
         true,
         {{"ID", "int", "شناسه"},
          {"WorkOrderID", "int", "دستور کار", "tblPmxWorkOrder"},
          {"PartID", "int", "قطعه", "tblPmxPart"},
          {"Quantity", "int", "تعداد"},
          {"UnitPrice", "money", "فی"}}},
        {"tblPmxTool",
         "ابزارها",
         16,
         3,
         true,
         {{"ID", "int", "شناسه"}, {"Name", "nvarchar(100)", "نام ابزار"}},
         {"PmxTool", "CAST(ID AS nvarchar(10))", "Name", "ID", nullptr}},
        {"tblPmxWorkOrderTool",
         "ابزار مصرفی",
         16,
         2,
         true,
         {{"ID", "int", "شناسه"},
          {"WorkOrderID", "int", "دستور کار", "tblPmxWorkOrder"},
          {"ToolID", "int", "ابزار", "tblPmxTool"},
          {"Hours", "float", "ساعت استفاده"}}},
        {"tblPmxVWREPORT",
         "گزارش دستور کارها",
         16,
         1,
         true,
         {{"WorkOrderID", "int", "دستور کار", "tblPmxWorkOrder"},
          {"WorkOrderNo", "nvarchar(20)", "شماره دستور کار"},
          {"EquipmentID", "int", "تجهیز", "tblPmxEquipment"},
          {"EquipmentName", "nvarchar(100)", "نام تجهیز"},
          {"Location", "nvarchar(100)", "محل استقرار"},
          {"RequestDate", "nvarchar(10)", "تاریخ درخواست"},
          {"FinishDate", "nvarchar(10)", "تاریخ اتمام"},
          {"Description", "nvarchar(500)", "شرح کار"},
          {"IsDone", "bit", "انجام شده"}}},
    };
    return tables;
}

namespace {

// Drops a length or precision suffix, so "nvarchar(50)" becomes "nvarchar" while "int" stays as it
// is; the dictionary stores the bare name.
QString typeName(const char* declared)
{
    QString t = QString::fromLatin1(declared);
    const qsizetype paren = t.indexOf(u'(');
    return paren < 0 ? t : t.left(paren);
}

// Creates the physical table from its column list, plus an index on each referencing column.
void createHostTable(db::SqliteBackend& db, const TableDef& t)
{
    QStringList columns;
    for (const ColumnDef& c : t.columns) {
        const QString name = QString::fromLatin1(c.name);
        const QString type = QString::fromLatin1(c.type);
        // An ID column becomes an autoincrementing integer key, so rows written to a fresh table
        // get IDs 1, 2, 3 in insertion order, which the data writers rely on; other columns keep
        // their declared type text, such as nvarchar(50), which SQLite accepts as written.
        if (name == QLatin1String("ID"))
            columns << QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT");
        else
            columns << name + u' ' + type;
    }
    db.execute(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(QString::fromLatin1(t.name), columns.join(QStringLiteral(", "))),
        {});
    // One index per referencing column, named like IX_tblEmployee_DepartmentID.
    for (const ColumnDef& c : t.columns)
        if (c.references)
            db.execute(QStringLiteral("CREATE INDEX IX_%1_%2 ON %1 (%2)")
                           .arg(QString::fromLatin1(t.name), QString::fromLatin1(c.name)),
                       {});
}

// Two views over the same selection: the Major view lists every row, the Minor view only those the
// optional filter admits. For tblCity it selects Province as Code, Name as Name and ID as Value.
void createSelectorViews(db::SqliteBackend& db, const TableDef& t)
{
    const SelectorDef& s = t.selector;
    const QString select = QStringLiteral("SELECT ID AS ID, %1 AS Code, %2 AS Name, %3 AS Value FROM %4")
                               .arg(QString::fromLatin1(s.code), QString::fromLatin1(s.name),
                                    QString::fromLatin1(s.value), QString::fromLatin1(t.name));
    const QString stem = QString::fromLatin1(s.stem);
    db.execute(QStringLiteral("CREATE VIEW vw%1Major AS %2").arg(stem, select), {});
    // Without a filter the Minor view matches the Major one; for tblCustomer it adds WHERE
    // IsActive = 1.
    db.execute(QStringLiteral("CREATE VIEW vw%1Minor AS %2%3")
                   .arg(stem, select,
                        s.minorWhere ? QStringLiteral(" WHERE ") + QString::fromLatin1(s.minorWhere) : QString()),
               {});
}

// Linear search of DemoTables by name; returns null for a name that is not listed, which leaves
// the column without views.
const TableDef* findTable(const char* name)
{
    for (const TableDef& t : DemoTables())
        if (qstrcmp(t.name, name) == 0)
            return &t;
    return nullptr;
}

// "PersonnelCode" -> "Personnel Code"; "tblInvoiceItem" -> "Invoice Item".
QString englishCaption(const QString& name)
{
    // Removes a tbl prefix and a trailing ID, then inserts a space at each lower to upper case
    // change: "CustomerID" gives "Customer", "FarsiPayDate" gives "Farsi Pay Date", and a bare
    // "ID" stays "ID" because the size check keeps it.
    QString n = name;
    if (n.startsWith(QLatin1String("tbl")))
        n = n.mid(3);
    if (n.endsWith(QLatin1String("ID")) && n.size() > 2)
        n = n.left(n.size() - 2);
    static const QRegularExpression boundary(QStringLiteral("(?<=[a-z])(?=[A-Z])"));
    return n.replace(boundary, QStringLiteral(" "));
}

// Registers captions once per English text; returns the caption number.
class Captions {
public:
    explicit Captions(RowWriter& w) : m_w(w) {}
    // Returns the caption number for an English text, creating the caption and its two language
    // rows on first use only.
    int id(const QString& english, const QString& persian)
    {
        // Later calls with the same English text get the first ID, so the Persian text of the
        // first call wins: every column named Name shares the caption made for the first one.
        if (const auto it = m_ids.constFind(english); it != m_ids.cend())
            return *it;
        const int id = m_w.insert(QStringLiteral("tblKelvoCaption"), {QStringLiteral("EngCaption")}, {english}).toInt();
        const QStringList cols{QStringLiteral("CaptionID"), QStringLiteral("LangID"), QStringLiteral("Caption")};
        // Language 1 carries the Persian text and language 2 the English one, matching the
        // tblKelvoLanguage rows writeFixedRows adds.
        m_w.insert(QStringLiteral("tblKelvoLangCaption"), cols, {id, 1, persian});
        m_w.insert(QStringLiteral("tblKelvoLangCaption"), cols, {id, 2, english});
        m_ids.insert(english, id);
        return id;
    }

private:
    RowWriter& m_w;
    QHash<QString, int> m_ids;
};

// Writes fixed dictionary rows, giving explicit IDs wherever other rows refer to those numbers.
void writeFixedRows(RowWriter& w, Captions& captions, const QString& basePath)
{
    const QStringList idName{QStringLiteral("ID"), QStringLiteral("Name")};

    struct System {
        int id;
        const char* name;
        const char* english;
        QVariant notVisible;
    };
    // Systems with the explicit IDs DemoTables uses as SystemID; system 2 has a null NotVisible,
    // system 30 is hidden and system 31 has an empty name.
    const System systems[] = {
        {1, "سیستم پرسنلی", "Personnel", 0},
        {2, "سیستم فروش", "Sales", QVariant()},
        {3, "سیستم انبار", "Inventory", 0},
        {16, "نگهداری و تعمیرات", "Maintenance", 0},
        {20, "اطلاعات پایه", "Base Information", 0},
        {30, "سیستم آزمایشی", "Trial", 1},
        {31, "", "Unnamed", 0},
    };
    for (const System& s : systems) {
        // Captions are keyed by the English name plus " System", e.g. "Sales System"; system 31
        // still gets a caption, whose Persian text is empty.
        const int caption = captions.id(QString::fromLatin1(s.english) + QStringLiteral(" System"), fa(s.name));
        w.insert(
            QStringLiteral("tblKelvoSystem"),
            {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("NotVisible"), QStringLiteral("CaptionID")},
            {s.id, fa(s.name), s.notVisible, caption});
    }

    // Control types with fixed IDs; 1002, 13, kDate and kCheckBox are the four that
    // WriteDictionary assigns to columns.
    const std::pair<int, const char*> controls[] = {
        {1002, "جعبه متن"}, {1003, "فهرست بازشو"},     {1007, "فهرست چند انتخابی"},
        {13, "انتخابگر"},   {4, "انتخابگر درختی"},     {2, "انتخابگر با جستجو"},
        {kDate, "تاریخ"},   {kCheckBox, "جعبه علامت"},
    };
    for (const auto& [id, name] : controls)
        w.insert(QStringLiteral("tblKelvoControlType"), idName, {id, fa(name)});

    // Languages 1 and 2, the LangID values Captions writes.
    w.insert(QStringLiteral("tblKelvoLanguage"), idName, {1, fa("فارسی")});
    w.insert(QStringLiteral("tblKelvoLanguage"), idName, {2, QStringLiteral("English")});

    // Chart types: the chart control's own codes.
    const std::pair<int, const char*> charts[] = {
        {0, "نمودار میله ای سه بعدی"}, {1, "نمودار میله ای دو بعدی"},   {2, "نمودار خطی سه بعدی"},
        {3, "نمودار خطی دو بعدی "},    {4, "نمودار سطحی سه بعدی"},      {5, "نمودار سطحی دو بعدی"},
        {7, "نمودار پله ای دو بعدی"},  {14, "نمودار دایره ای دو بعدی"}, {16, "نمودار نقطه ای دو بعدی"},
    };
    // Each chart type goes into both chart tables with the same ID and name.
    for (const auto& [id, name] : charts) {
        w.insert(QStringLiteral("tblKelvoDiagramTypeL"), idName, {id, fa(name)});
        w.insert(QStringLiteral("tblAccDiagramTypeL"), idName, {id, fa(name)});
    }

    for (const char* group : {"گزارشهای مدیریتی", "گزارشهای عملیاتی", "گزارشهای مالی"})
        w.insert(QStringLiteral("tblKelvoReportGroup"), {QStringLiteral("Name")}, {fa(group)});

    const QStringList paramCols{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Value")};
    // System parameters keyed by fixed IDs, their values stored as text.
    w.insert(QStringLiteral("tblKelvoSystemParameters"), paramCols,
             {123, fa("نمایش مودال پنجره ها"), QStringLiteral("0")});
    w.insert(QStringLiteral("tblKelvoSystemParameters"), paramCols, {100, fa("نام سازمان"), fa("شرکت نمونه پارس")});
    w.insert(QStringLiteral("tblKelvoSystemParameters"), paramCols, {101, fa("سال مالی جاری"), QStringLiteral("1403")});

    // A single row holding the caller's base path.
    w.insert(QStringLiteral("tblKelvoBasePath"), {QStringLiteral("BasePath")}, {basePath});

    const QStringList formCols{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("FileName"),
                               QStringLiteral("SearchReportID"), QStringLiteral("ReportID")};
    // Form types: 2302 is the report form, 1101 and 2101 are tied to tables below, and 1101 refers
    // to search report 1.
    w.insert(QStringLiteral("tblKelvoFormType"), formCols,
             {kReportFormType, fa("گزارش"), QStringLiteral("KelvoReportGenerator.dll"), QVariant(), QVariant()});
    w.insert(QStringLiteral("tblKelvoFormType"), formCols,
             {1101, fa("پرونده کارکنان"), QStringLiteral("PersonnelForm.ocx"), 1, QVariant()});
    w.insert(QStringLiteral("tblKelvoFormType"), formCols,
             {2101, fa("فاکتور فروش"), QStringLiteral("SalesInvoiceForm.ocx"), QVariant(), QVariant()});
    const QStringList formTableCols{QStringLiteral("FormTypeID"), QStringLiteral("TableName"),
                                    QStringLiteral("IsPrimary")};
    // Form 1101 uses tblEmployee as its primary table; form 2101 uses tblInvoice as primary and
    // tblInvoiceItem as secondary.
    w.insert(QStringLiteral("tblKelvoFormTables"), formTableCols, {1101, QStringLiteral("tblEmployee"), 1});
    w.insert(QStringLiteral("tblKelvoFormTables"), formTableCols, {2101, QStringLiteral("tblInvoice"), 1});
    w.insert(QStringLiteral("tblKelvoFormTables"), formTableCols, {2101, QStringLiteral("tblInvoiceItem"), 0});

    // Fixed alias values 0, 1 and 2 with their names.
    const std::pair<int, const char*> aliases[] = {{0, "خیر"}, {1, "بله"}, {2, "نامشخص"}};
    for (const auto& [id, name] : aliases)
        w.insert(QStringLiteral("tblAlias"), idName, {id, fa(name)});
}

} // namespace

// Creates every host table and view first, then the fixed rows, then one tblKelvoTable row per
// table, one tblKelvoColumn row per column and one tblKelvoRelatedTables row per reference. The
// CREATE statements have no IF NOT EXISTS, so SQLite rejects them for tables or views that already
// exist.
void WriteDictionary(RowWriter& w, const QString& basePath)
{
    db::SqliteBackend& db = w.db();
    for (const TableDef& t : DemoTables()) {
        // Tables the repository script creates are only described here, though their selector
        // views are still made.
        if (!t.createdByRepository)
            createHostTable(db, t);
        if (t.selector.stem)
            createSelectorViews(db, t);
    }

    // Captions starts empty, so caption IDs follow first use: system captions first, then table
    // and column captions in DemoTables order.
    Captions captions(w);
    writeFixedRows(w, captions, basePath);

    const QStringList tableCols{QStringLiteral("Name"),    QStringLiteral("Description"), QStringLiteral("SystemID"),
                                QStringLiteral("Visible"), QStringLiteral("Type"),        QStringLiteral("CaptionID")};
    const QStringList columnCols{QStringLiteral("TableName"),        QStringLiteral("Name"),
                                 QStringLiteral("Description"),      QStringLiteral("Type"),
                                 QStringLiteral("MajorView"),        QStringLiteral("MinorView"),
                                 QStringLiteral("ControlID"),        QStringLiteral("CaptionID"),
                                 QStringLiteral("OrderNumber"),      QStringLiteral("IsPrimaryKey"),
                                 QStringLiteral("IsAlternativeName")};
    const QStringList relationCols{QStringLiteral("ForeignKey"), QStringLiteral("DependentTable"),
                                   QStringLiteral("ReferenceKey"), QStringLiteral("ReferenceTable")};
    for (const TableDef& t : DemoTables()) {
        const QString table = QString::fromLatin1(t.name);
        const QString description = fa(t.description);
        // A table with an empty description, such as tblAuditLog, gets a null caption; columns
        // below follow the same rule, e.g. LegacyCode.
        const QVariant caption =
            description.isEmpty() ? QVariant() : QVariant(captions.id(englishCaption(table), description));
        // A negative visible value is stored as null rather than as a number.
        w.insert(
            QStringLiteral("tblKelvoTable"), tableCols,
            {table, description, t.systemId, t.visible < 0 ? QVariant() : QVariant(t.visible), t.sortType, caption});
        int order = 0;
        for (const ColumnDef& c : t.columns) {
            const QString name = QString::fromLatin1(c.name);
            const QString type = typeName(c.type);
            const QString colDescription = fa(c.description);
            // Null when the column has no reference or names a table missing from DemoTables.
            const TableDef* referenced = c.references ? findTable(c.references) : nullptr;
            const bool key = name == QLatin1String("ID");
            // The key column lists its own table's rows; a foreign key those of the table it refers to.
            const TableDef* listed = key ? &t : referenced;
            QVariant major, minor;
            // View names come from the listed table's stem: tblEmployee.DepartmentID gets
            // vwDepartmentMajor and vwDepartmentMinor, while tblInvoiceItem.InvoiceID gets none
            // because tblInvoice has no selector.
            if (listed && listed->selector.stem) {
                major = QStringLiteral("vw%1Major").arg(QString::fromLatin1(listed->selector.stem));
                minor = QStringLiteral("vw%1Minor").arg(QString::fromLatin1(listed->selector.stem));
            }
            // Date and bit types win over references; a foreign key with views becomes a selector,
            // and everything else, the key column included, a text box. So HireDate gets kDate,
            // BirthDate, held as nvarchar text, a text box, and DepartmentID kSelector.
            int control = kTextBox;
            if (type == QLatin1String("datetime"))
                control = kDate;
            else if (type == QLatin1String("bit"))
                control = kCheckBox;
            else if (!major.isNull() && !key)
                control = kSelector;
            const QVariant colCaption =
                colDescription.isEmpty() ? QVariant() : QVariant(captions.id(englishCaption(name), colDescription));
            // OrderNumber counts from 1 in declaration order; only the ID column is marked as key,
            // and columns flagged in DemoTables as display names get IsAlternativeName 1.
            w.insert(QStringLiteral("tblKelvoColumn"), columnCols,
                     {table, name, colDescription, type, major, minor, control, colCaption, ++order, key ? 1 : 0,
                      c.displayName ? 1 : 0});
            // Each reference also records the relation, always pointing at the referenced table's
            // ID column.
            if (c.references)
                w.insert(QStringLiteral("tblKelvoRelatedTables"), relationCols,
                         {name, table, QStringLiteral("ID"), QString::fromLatin1(c.references)});
        }
    }
}

} // namespace kelvo::schema::demo
