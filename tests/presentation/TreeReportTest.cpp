// Hierarchical reports: rows ordered as a tree from their ID and MotherID
// (with cycles and repeated IDs that lose nothing), the grid's model that
// opens and closes rows, and the demo's organisation chart run through
// ReportRun, the viewer and the command line.
#include "presentation/Messages.h"
#include "presentation/ReportExport.h"
#include "presentation/ReportRun.h"
#include "presentation/ResultModel.h"
#include "presentation/RowTree.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"
#include "support/ProgramRun.h"
#include "support/QStringPrinter.h"
#include "support/ReportRuns.h"
#include "support/WrittenFiles.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::presentation;

namespace {

constexpr qint32 kOrgChart = 8;
constexpr int kPositions = 16;

struct Row {
    QVariant id, mother;
    const char* name;
};

// A table of ID, MotherID and a name, two rows a batch.
ResultTable Table(const std::vector<Row>& rows)
{
    ResultTable table({"ID", "MotherID", "Name"}, {});
    for (size_t i = 0; i < rows.size(); i += 2) {
        auto batch = std::make_shared<db::RowBatch>(3);
        for (size_t r = i; r < std::min(rows.size(), i + 2); ++r) {
            batch->appendValue(rows[r].id);
            batch->appendValue(rows[r].mother);
            batch->appendText(QString::fromUtf8(rows[r].name));
        }
        table.append(batch);
    }
    return table;
}

// The rows in tree order as "name/level", a marked row with a "!".
QStringList Shown(const ResultTable& table, const TreeOrder& order)
{
    QStringList out;
    for (const qsizetype r : order.rows)
        out << table.text(r, 2) + '/' + QString::number(order.levels[size_t(r)]) + (order.marked[size_t(r)] ? "!" : "");
    return out;
}

const QVariant kNull;

} // namespace

TEST(TreeOrder, RowsHangUnderTheirMothersWhateverTheOrderTheyCameIn)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        QStringList expected;
        qsizetype marked;
    };
    const Case cases[] = {
        {"children before their parents, siblings in the result's order",
         {{3, 1, "c"}, {2, 1, "b"}, {4, 2, "d"}, {1, kNull, "a"}, {5, kNull, "e"}},
         {"a/0", "c/1", "b/1", "d/2", "e/0"},
         0},
        {"an empty or unknown MotherID is a root; a text MotherID finds a number ID",
         {{1, "", "a"}, {2, 99, "orphan"}, {3, " 1 ", "b"}, {"x", kNull, "t"}, {4, "x", "under t"}},
         {"a/0", "b/1", "orphan/0", "t/0", "under t/1"},
         0},
        {"a cycle's rows go to the root, marked, their other children under them",
         {{1, 2, "a"}, {2, 1, "b"}, {3, 1, "c"}, {4, kNull, "r"}, {5, 5, "self"}},
         {"a/0!", "c/1", "b/0!", "r/0", "self/0!"},
         3},
        {"a repeated ID goes to the root, marked; children find the first row",
         {{1, kNull, "a"}, {1, kNull, "a again"}, {2, 1, "b"}, {1, 2, "a third"}},
         {"a/0", "b/1", "a again/0!", "a third/0!"},
         2},
        {"decimal IDs (a server's NUMBER) find their whole-number and text mothers",
         {{Decimal::Parse(std::string_view("1"))->toVariant(), kNull, "a"},
          {Decimal::Parse(std::string_view("2.00"))->toVariant(), 1, "b"},
          {3, Decimal::Parse(std::string_view("2"))->toVariant(), "c"},
          {Decimal::Parse(std::string_view("4.5"))->toVariant(), 3, "d"},
          {5, "4.5", "e"}},
         {"a/0", "b/1", "c/2", "d/3", "e/4"},
         0},
        {"a long chain under a cycle is walked once and kept whole",
         {{1, 3, "a"}, {2, 1, "b"}, {3, 2, "c"}, {4, 3, "d"}, {5, 4, "e"}},
         {"a/0!", "b/0!", "c/0!", "d/1", "e/2"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultTable table = Table(c.rows);
        const TreeOrder order = OrderAsTree(table, *FindTreeKeys(table.columns()));
        EXPECT_EQ(Shown(table, order), c.expected);
        EXPECT_EQ(order.markedRows, c.marked);
    }
    EXPECT_FALSE(FindTreeKeys({"ID", "Name"}));
    EXPECT_EQ(FindTreeKeys({"name", "motherid", "id"})->id, 2);
}

namespace {

// A tree shown in the grid's model: amounts summed, rows
//   a 10 ─ b 20 ─ d 40
//        └ c 30
//   e 50 ─ f 60
struct TreeModelTest : ::testing::Test {
    ResultModel model;
    TreeModelTest()
    {
        ResultTable table({"ID", "MotherID", "Name", "Amount"}, {});
        auto batch = std::make_shared<db::RowBatch>(4);
        const std::tuple<const char*, const char*, const char*, int> rows[] = {
            {"k4", "k2", "d", 40}, {"k2", "k1", "b", 20}, {"k1", "", "a", 10},
            {"k3", "k1", "c", 30}, {"k6", "k5", "f", 60}, {"k5", "", "e", 50}};
        for (const auto& [id, mother, name, amount] : rows) {
            batch->appendText(QString::fromLatin1(id));
            batch->appendText(QString::fromLatin1(mother));
            batch->appendText(QString::fromLatin1(name));
            batch->appendInteger(amount);
        }
        table.append(batch);
        ReportDefinition d;
        d.isTree = true;
        ColumnLayout amount;
        amount.columnNumber = 4;
        amount.makeSum = true;
        d.layout = {amount};
        Presentation p = PresentationOf(d, table.columns());
        PresentAsTree(p, {0, 1}, std::make_shared<const TreeOrder>(OrderAsTree(table, {0, 1})));
        model.reset(p, table.types());
        for (const Batch& b : table.batches())
            model.appendBatch(b);
        model.finish();
    }
    // The names shown, then the totals row's amount.
    QString shown() const
    {
        QStringList names;
        for (int r = 0; r + 1 < model.rowCount(); ++r)
            names << model.index(r, 2).data().toString();
        return names.join(' ') + " = " + model.index(model.rowCount() - 1, 3).data().toString();
    }
    int rowOf(const char* name) const
    {
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.index(r, 2).data().toString() == QLatin1String(name))
                return r;
        return -1;
    }
};

} // namespace

TEST_F(TreeModelTest, RowsOpenAndCloseSortAmongSiblingsAndFilterWithTheirAncestors)
{
    ASSERT_TRUE(model.isTree());
    EXPECT_EQ(shown(), "a b d c e f = 210");
    EXPECT_EQ(model.index(2, 2).data(ResultModel::TreeLevelRole).toInt(), 2);
    EXPECT_EQ(model.index(0, 2).data(ResultModel::TreeBranchRole).toInt(), 2);
    EXPECT_EQ(model.index(2, 2).data(ResultModel::TreeBranchRole).toInt(), 0);

    // Closing a row hides its descendants; the totals still count every row once.
    model.setExpanded(rowOf("a"), false);
    EXPECT_EQ(shown(), "a e f = 210");
    EXPECT_EQ(model.index(0, 2).data(ResultModel::TreeBranchRole).toInt(), 1);
    model.setExpanded(rowOf("a"), true);
    model.setExpanded(rowOf("b"), false);
    EXPECT_EQ(shown(), "a b c e f = 210");
    // A file gets every row, closed or not.
    EXPECT_EQ(model.writtenOrder()->size(), 6u);

    // Sorting orders siblings; a closed row stays closed.
    model.sort(3, Qt::DescendingOrder);
    EXPECT_EQ(shown(), "e f a c b = 210");
    model.setAllExpanded(true);
    EXPECT_EQ(shown(), "e f a c b d = 210");
    model.setAllExpanded(false);
    EXPECT_EQ(shown(), "e a = 210");

    // The filter shows the matching rows with their ancestors, opened; the
    // totals count the matching rows only.
    model.sort(-1);
    model.setFilterText("d");
    EXPECT_EQ(shown(), "a b d = 40");
    // …and say so, and count what they found.
    EXPECT_EQ(model.headerData(model.rowCount() - 1, Qt::Vertical).toString(), kMatchedTotalsHeading);
    EXPECT_EQ(model.matchedRows(), 1);
    EXPECT_EQ(model.resultRows(), 6);
    model.setExpanded(rowOf("b"), false);
    EXPECT_EQ(shown(), "a b = 40");
    EXPECT_EQ(model.writtenOrder()->size(), 3u);
    // A row whose children the filter hides shows no arrow.
    model.setFilterText("b");
    EXPECT_EQ(shown(), "a b = 20");
    EXPECT_EQ(model.index(rowOf("b"), 2).data(ResultModel::TreeBranchRole).toInt(), 0);
    EXPECT_EQ(model.index(rowOf("a"), 2).data(ResultModel::TreeBranchRole).toInt(), 2);
    // The tree's own columns are not searched: "k" is only in the IDs.
    model.setFilterText("k");
    EXPECT_EQ(shown(), " = 0");
}

namespace {

struct OrgChart : ::testing::Test, test::DemoDisplayControl {
    db::Connection& db() { return catalogue.connection(); }
    RunStatement statement(const ReportDefinition& d)
    {
        RunEnvironment e;
        e.userID = e.employeeID = e.positionID = 1;
        return BuildRunStatement(d, {}, e);
    }
    // The names of the shown rows, each after its level's indent.
    static QStringList Indented(const ResultModel& model, int nameColumn)
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.sourceRow(r) >= 0)
                out << QString(model.index(r, nameColumn).data(ResultModel::TreeLevelRole).toInt(), u'.') +
                           model.index(r, nameColumn).data().toString();
        return out;
    }
};

// A click of the left button on a widget.
void Click(QWidget* widget, const QPoint& at)
{
    const QPointF global = widget->mapToGlobal(QPointF(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

using test::ReadFile;

} // namespace

// The rows come in name order; the viewer shows them as the organisation's
// tree, without its ID and MotherID, and opens and closes them from the
// arrow and the row menu.
TEST_F(OrgChart, TheViewerShowsTheDemosChartAsATree)
{
    test::RunToEnd(control, kOrgChart);
    ASSERT_TRUE(prompter.entries().isEmpty()) << prompter.last().text.toStdString();
    ReportGrid& grid = *control.ResultGrid();
    ResultModel& model = *grid.resultModel();
    ASSERT_TRUE(control.IsTreeReport());
    ASSERT_TRUE(model.isTree());
    const QStringList tree = Indented(model, 2);
    ASSERT_EQ(tree.size(), kPositions);
    EXPECT_EQ(tree.first(), "مديرعامل");
    EXPECT_TRUE(tree.contains("..مدير امور مالي"));
    EXPECT_TRUE(tree.indexOf("...حسابدار") == tree.indexOf("..مدير امور مالي") + 1);
    ASSERT_EQ(model.columnCount(), 6);
    for (int c : {0, 1})
        EXPECT_TRUE(grid.isColumnHidden(c)) << c;
    EXPECT_FALSE(grid.isColumnHidden(2));
    EXPECT_EQ(model.index(kPositions, 5).data().toString(), "3,407,000,000.00"); // the totals row

    // A click on the root's arrow (at the right edge, right to left) closes it.
    const QRect cell = grid.visualRect(model.index(0, 2));
    Click(grid.viewport(), QPoint(cell.right() - 6, cell.center().y()));
    EXPECT_EQ(model.rowCount(), 2); // the root and the totals row
    Click(grid.viewport(), QPoint(cell.right() - 6, cell.center().y()));
    EXPECT_EQ(model.rowCount(), kPositions + 1);

    // The row menu opens and closes every row.
    Q_EMIT grid.customContextMenuRequested(grid.visualRect(model.index(1, 2)).center());
    auto* menu = control.findChild<QMenu*>("mnuRow");
    ASSERT_TRUE(menu);
    menu->findChild<QAction*>("mnuCollapseAll")->trigger();
    EXPECT_EQ(model.rowCount(), 2);
    menu->hide();
    menu->findChild<QAction*>("mnuExpandAll")->trigger();
    EXPECT_EQ(model.rowCount(), kPositions + 1);

    // Sorted by title, siblings in the order chosen; it stays when the
    // report is shaped anew.
    grid.sortByColumn(2, Qt::DescendingOrder);
    control.RefreshReport();
    const QStringList sorted = Indented(model, 2);
    EXPECT_EQ(sorted.first(), "مديرعامل");
    EXPECT_EQ(sorted.value(1), ".معاون مالي و اداري");
    EXPECT_LT(sorted.indexOf(".معاون فني"), sorted.indexOf(".معاون فروش"));
}

// Files get the tree whole: CSV a level column after the shown ones, the
// workbook outline levels and an indented first column, the same from the
// viewer and from the command line.
TEST_F(OrgChart, ExportsCarryTheTreeAndTheCommandLineWritesTheSame)
{
    test::RunToEnd(control, kOrgChart);
    control.ResultGrid()->resultModel()->setAllExpanded(false);
    const QString viewerCsv = catalogue.folder() + "/viewer.csv", programCsv = catalogue.folder() + "/program.csv";
    control.exportTo(ExportFormat::Csv, viewerCsv);
    const test::ProgramOutcome o =
        test::RunProgram({"run", "--connection", catalogue.connectionString(), "--report", QString::number(kOrgChart),
                          "--format", "csv", "--output", programCsv});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QList<QByteArray> lines = ReadFile(viewerCsv).trimmed().split('\n');
    EXPECT_EQ(QString::fromUtf8(ReadFile(programCsv)), QString::fromUtf8(ReadFile(viewerCsv)));
    ASSERT_EQ(lines.size(), kPositions + 2); // every row though the tree was closed
    EXPECT_EQ(QString::fromUtf8(lines[0].trimmed()).remove(QChar(0xFEFF)), "عنوان پست,واحد سازماني,متصدي,حقوق,سطح");
    EXPECT_TRUE(lines[1].trimmed().endsWith(",0"));
    EXPECT_TRUE(lines[3].trimmed().endsWith(",2"));

    const QString xlsx = catalogue.folder() + "/chart.xlsx";
    control.exportTo(ExportFormat::Xlsx, xlsx);
    const QString sheet = test::WorkbookPart(xlsx, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<row r=\"4\" outlineLevel=\"2\"")) << sheet.left(800).toStdString();
    EXPECT_TRUE(sheet.contains("<outlinePr summaryBelow=\"0\"/>"));
    EXPECT_TRUE(sheet.contains("<c r=\"D1\""));
    EXPECT_FALSE(sheet.contains("<c r=\"E1\"")); // the four drawn columns only
    // Indented from the right edge, where a right-to-left sheet's text starts.
    EXPECT_TRUE(test::WorkbookPart(xlsx, "xl/styles.xml")
                    .contains(QRegularExpression(
                        "horizontal=\"right\"[^>]*indent=\"3\"|indent=\"3\"[^>]*horizontal=\"right\"")));

    // On paper every position, without the tree's own columns.
    const QString pdf = catalogue.folder() + "/chart.pdf";
    control.exportTo(ExportFormat::Pdf, pdf);
    const QString paper = test::PdfText(pdf);
    EXPECT_FALSE(paper.contains("MotherID")) << paper.toStdString();
    EXPECT_GE(paper.count(QRegularExpression("[0-9]{3},[0-9]{3},[0-9]{3}")), kPositions + 1);
}

// The row expressions and the merge meet the rows in tree order: a running
// total in that order, and positions of one unit merged with the manager
// they hang under, though the names' order keeps them apart.
TEST_F(OrgChart, ExpressionsAndTheMergeWorkOnTheRowsInTreeOrder)
{
    db().execute("insert into tblKelvoReportExpression (ReportID, ColumnNumber, Name, GeneralExpression, "
                 "FirstRowExpression) values (8, 0, 'جمع تا اين پست', 'P7+C6', 'C6')");
    std::optional<ReportDefinition> d = LoadReportDefinition(db(), kOrgChart);
    ASSERT_TRUE(d);
    ReportRun run(*d, statement(*d));
    QEventLoop loop;
    QObject::connect(&run, &ReportRun::finished, &loop, &QEventLoop::quit);
    run.start(db());
    loop.exec();
    // Shaped in tree order.
    const ResultTable& shaped = run.shaped();
    ASSERT_EQ(shaped.columns().mid(6), QStringList({"جمع تا اين پست"}));
    ASSERT_EQ(shaped.rowCount(), kPositions);
    ASSERT_TRUE(run.shapedPresentation().tree);
    EXPECT_EQ(run.shapedPresentation().tree->rows[3], 3);
    Number running;
    for (qsizetype r = 0; r < shaped.rowCount(); ++r) {
        running = *running.plus(*shaped.cellNumber(r, 5));
        EXPECT_EQ(shaped.cellNumber(r, 6), running) << r;
    }
    EXPECT_EQ(shaped.text(0, 2), "مديرعامل");

    // Merged where the unit (grid column 4) agrees, salaries summed.
    db().execute("update tblKelvoReport set IsMerged = 1 where ID = 8");
    db().execute("update tblKelvoReportLayout set MergeType = 1 where ReportID = 8 and ColumnNumber = 4");
    db().execute("update tblKelvoReportLayout set MergeType = 2 where ReportID = 8 and ColumnNumber = 6");
    d = LoadReportDefinition(db(), kOrgChart);
    run.reshape(*d);
    QStringList rows;
    Number salaries;
    for (qsizetype r = 0; r < run.shaped().rowCount(); ++r) {
        rows << run.shaped().text(r, 2) + '/' + QString::number(run.shapedPresentation().tree->levels[size_t(r)]);
        salaries = *salaries.plus(*run.shaped().cellNumber(r, 5));
    }
    EXPECT_LT(rows.size(), kPositions);
    EXPECT_TRUE(rows.contains("مدير امور مالي/2")) << rows.join(' ').toStdString();
    EXPECT_FALSE(rows.contains("حسابدار/3"));
    EXPECT_EQ(salaries.toText(), "3407000000.0000");
    // A row whose parent was merged into another hangs under that one: every
    // MotherID names a shaped row, and no row is put at the root.
    QSet<QString> ids;
    for (qsizetype r = 0; r < run.shaped().rowCount(); ++r)
        ids << run.shaped().text(r, 0);
    for (qsizetype r = 0; r < run.shaped().rowCount(); ++r) {
        const QString mother = run.shaped().text(r, 1);
        EXPECT_TRUE(mother.isEmpty() || ids.contains(mother)) << run.shaped().text(r, 2).toStdString();
    }
    EXPECT_EQ(run.shapedPresentation().tree->markedRows, 0);
    int roots = 0;
    for (qsizetype r = 0; r < run.shaped().rowCount(); ++r)
        roots += run.shapedPresentation().tree->levels[size_t(r)] == 0;
    EXPECT_EQ(roots, 1);
}

// A cycle in the positions: no row is lost, the cycle's rows stand at the
// root marked, and the viewer says so once in its status line.
TEST_F(OrgChart, ACycleLosesNoRowAndTheViewerSaysSo)
{
    db().execute("update tblPosition set ParentID = 5 where ID = 2"); // finance under its own manager
    test::RunToEnd(control, kOrgChart);
    ResultModel& model = *control.ResultGrid()->resultModel();
    const QStringList tree = Indented(model, 2);
    ASSERT_EQ(tree.size(), kPositions);
    EXPECT_TRUE(tree.contains("معاون مالي و اداري"));
    EXPECT_TRUE(tree.contains("مدير امور مالي"));
    int marked = 0;
    for (int r = 0; r < kPositions; ++r)
        marked += model.index(r, 2).data(ResultModel::TreeMarkedRole).toBool();
    EXPECT_EQ(marked, 2);
    const QString status = control.findChild<QLabel*>("lblProgress")->text();
    EXPECT_EQ(status.count(kTreeMarkedNote.arg(2)), 1) << status.toStdString();
    EXPECT_TRUE(prompter.entries().isEmpty());
}

// Distributed, the chart keeps its tree: one salary column a unit, each
// position under the one above it.
TEST_F(OrgChart, ADistributedTreeStaysATree)
{
    db().execute("update tblKelvoReport set MakeTranspose = 1 where ID = 8");
    db().execute("update tblKelvoReportLayout set TransposeType = 1 where ReportID = 8 and ColumnNumber = 4");
    db().execute("update tblKelvoReportLayout set TransposeType = 2 where ReportID = 8 and ColumnNumber = 6");
    test::RunToEnd(control, kOrgChart);
    ASSERT_TRUE(control.AlternateShown());
    ResultModel& model = *control.AlternateGrid()->resultModel();
    ASSERT_TRUE(model.isTree());
    const QStringList tree = Indented(model, 2);
    ASSERT_EQ(tree.size(), kPositions);
    EXPECT_EQ(tree.first(), "مديرعامل");
    EXPECT_TRUE(tree.indexOf("...حسابدار") == tree.indexOf("..مدير امور مالي") + 1);
}
