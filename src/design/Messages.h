/*
 * Holds the query designer's Persian texts as inline QString constants, grouped by the dialog that
 * shows them. Four captions from front are re-exported, so designer code can name every text
 * within kelvo::design. Because the constants are inline, each is one object shared by every file
 * that includes the header. Several are templates whose %1 and %2 placeholders callers fill with
 * QString::arg, and a few have English twins used where the English form of a name is shown. As
 * they are built at start-up, reading one from another file's namespace-scope initializer depends
 * on an initialization order the language does not fix.
 */
#pragma once

#include "front/Messages.h"

#include <QString>

// The Persian texts of the query designer: the SQL editor, the grouping and
// sorting dialogs, the visual query builder and the condition builder.
namespace kelvo::design {

using front::kCancelCaption;
using front::kConfirmCaption;
using front::kErrorTitle;
using front::kWarningTitle;
// Plain button captions shared by several of the dialogs below.
inline const QString kAddCaption = QStringLiteral("اضافه");
inline const QString kRemoveCaption = QStringLiteral("حذف");
inline const QString kClearCaption = QStringLiteral("پاك كردن");
// Captions for the two states of hand editing. kEditBothQuestion is a yes/no confirmation that
// warns both the Farsi and the English form of the condition must then be edited to agree, since
// the designer keeps the two WHERE texts side by side.
inline const QString kAllowEditCaption = QStringLiteral("امكان اصلاح");
inline const QString kDisallowEditCaption = QStringLiteral("عدم امكان اصلاح");
inline const QString kEditBothQuestion = QStringLiteral(
    "در اين حالت لازم است كه هر دو شكل فارسي و انگليسي شرط، به طور سازگار اصلاح شوند. آيا ادامه ميدهيد؟");
// Names of the two language forms of a text, and of both together.
inline const QString kFarsiCaption = QStringLiteral("فارسي");
inline const QString kEnglishCaption = QStringLiteral("انگليسي");
inline const QString kBothCaption = QStringLiteral("هردو");

// SQL editor.
inline const QString kEditorCaption = QStringLiteral("ايجاد پرس و جو ");
// Tool tips give their shortcut first, before the colon.
inline const QString kManualEditTip = QStringLiteral("Ctrl+L : اصلاح دستي");
// Status text while the SELECT columns are edited by hand; it tells the user their text stays in
// the query as written.
inline const QString kManualSelectStatus =
    QStringLiteral("ستونهاي SELECT به صورت دستي ويرايش مي شوند: آنچه مي نويسيد در پرسوجو مي ماند.");
inline const QString kViewQueryTip = QStringLiteral("Ctrl+J : مشاهده اصل پرس و جو");
inline const QString kCheckQueryCaption = QStringLiteral("بررسي پرسوجو");
inline const QString kDefineParameterCaption = QStringLiteral("تعريف پارامتر...");
inline const QString kDeleteCaption = QStringLiteral("حذف ");
inline const QString kSaveCaption = QStringLiteral("ذخيره");
inline const QString kQueryModeCaption = QStringLiteral("ايجاد پرسوجو");
inline const QString kProcedureModeCaption = QStringLiteral("فراخواني روال هاي پايگاهداده");
inline const QString kHowToCallCaption = QStringLiteral("نحوه فراخواني");
inline const QString kProcedureHint =
    QStringLiteral("نام يكي از روالهاي پايگاه داده را مشخص كرده و سپس پارامترهاي مناسب براي آن را تعيين نماييد.");
inline const QString kValuesCaption = QStringLiteral("مقادير...");
// Shown instead of a check when the query holds parameters, since the text cannot be run while
// they have no values.
inline const QString kQueryHasParameterMessage = QStringLiteral("پرسوجوي فعلي، شامل پارامتر ميباشد و قابل بررسي نيست.");
inline const QString kQueryCorrectMessage = QStringLiteral("پرسوجوي داده شده صحيح است.");
inline const QString kQueryCorrectTitle = QStringLiteral("صحت پرسوجو");
inline const QString kQuerySyntaxMessage = QStringLiteral("پرسوجوي داده شده ايراد نحوي دارد.");
// What a failed check found, and where.
inline const QString kFaultNearWordMessage = QStringLiteral("پرسوجو نزديك «%1» ايراد نحوي دارد");
// These two take no argument; the second names the single quote as the unclosed mark.
inline const QString kFaultIncompleteMessage = QStringLiteral("پرسوجو ناتمام است: پس از آخرين كلمه آن چيزي كم است");
inline const QString kFaultUnclosedMessage =
    QStringLiteral("متني در پرسوجو با علامت نقل قول (') باز شده و بسته نشده است");
// In these three fault templates, %1 is the column, table or function name as written; the
// ambiguous-column message tells the user to qualify it as table.column.
inline const QString kFaultUnknownColumnMessage = QStringLiteral("ستون «%1» در جدولهاي پرسوجو نيست");
inline const QString kFaultUnknownTableMessage = QStringLiteral("جدول «%1» در بانك اطلاعاتي نيست");
inline const QString kFaultAmbiguousColumnMessage =
    QStringLiteral("ستون «%1» در بيش از يك جدول پرسوجو هست؛ نام جدول را پيش از آن بنويسيد (جدول.ستون)");
inline const QString kFaultUnknownFunctionMessage = QStringLiteral("تابع «%1» شناخته نيست");
// Begins with a Persian comma and ends with a period, so it is appended to one of the fault
// messages above; it fills two placeholders.
inline const QString kFaultInClauseMessage = QStringLiteral("، در بخش «%1» (%2).");
inline const QString kNotAllowedTitle = QStringLiteral("عمل مورد نظر غير مجاز است");
inline const QString kSlowReportTitle = QStringLiteral("هشدار زمانبر بودن گزارش");
// Yes/no question asked when at least one report table has no condition, offering to add one
// before the report is run slowly.
inline const QString kSlowReportQuestion = QStringLiteral(
    "حداقل يكي از جدولهاي گزارش بدون شرط است و ممكن است موجب طولاني شدن زمان مشاهده گزارش شود. آيا مايل به "
    "اضافه كردن شرط هستيد؟");
inline const QString kValuedParametersTitle = QStringLiteral("پارامتر در پرسوجو");
// Yes/no question on whether to save the query with the values its parameters were given.
inline const QString kValuedParametersQuestion = QStringLiteral(
    "پرسوجوي اين گزارش، حاوي پارامتر(هايي) است كه مقداردهي شدهاند. آيا پرسوجو با پارامترهاي مقداردهي شده ذخيره "
    "گردد؟");
inline const QString kSaveFailedMessage = QStringLiteral("پرسوجوي گزارش ذخيره نشد.");

// Grouping.
inline const QString kGroupingCaption = QStringLiteral("گروهبندي نتايج");
inline const QString kGroupByLabel = QStringLiteral("گروهبندي بر اساس ستونهاي:");
inline const QString kColumnLabel = QStringLiteral("ستون:");
inline const QString kFunctionLabel = QStringLiteral("تابع:");
inline const QString kAggregatedLabel = QStringLiteral("ستونهاي تجميع شده:");
inline const QString kDeleteAllCaption = QStringLiteral("حذف همه");
inline const QString kGroupingHelp =
    QStringLiteral("نحوه گروهبندي نتيجه پرسوجو را مشخص نماييد. از توابع تجمعي به شكل مناسبي استفاده كنيد.");
inline const QString kGroupingDeleteHelp =
    QStringLiteral("براي حذف يك ستون، پس از انتخاب آن، كليد Delete را فشار دهيد.");
// These two messages refuse the same column being both grouped and aggregated, one from each side.
inline const QString kGroupedNotAggregatedMessage =
    QStringLiteral("بر اساس ستون انتخاب شده، گروهبندي انجام شده است. از اينرو امكان تجميع آن وجود ندارد.");
inline const QString kAggregatedNotGroupedMessage =
    QStringLiteral("بر روي ستون انتخاب شده، تجميع صورت گرفته است. از اينرو امكان گروهبندي بر اساس آن وجود ندارد.");
inline const QString kRemoveColumnTitle = QStringLiteral("حذف ستون از فهرست ستونهاي انتخاب شده");
inline const QString kSureQuestion = QStringLiteral("آيا مطمئن هستيد؟");
// %1: the column's Farsi name.
inline const QString kUngroupedColumnMessage =
    QStringLiteral("بر اساس ستون «%1» گروهبندي انجام نشده است و اين ستون تحت تابع تجمعي نيز قرار نگرفته است.");

// Sorting.
inline const QString kSortingCaption = QStringLiteral("مرتبسازي نتيجه");
inline const QString kSelectedColumnsLabel = QStringLiteral("ستونهاي انتخاب شده:");
inline const QString kSortColumnsLabel = QStringLiteral("ستونهاي مرتبسازي:");
inline const QString kAscendingWord = QStringLiteral("صعودي");
inline const QString kDescendingWord = QStringLiteral("نزولي");
inline const QString kSortingHelp =
    QStringLiteral("ستونهايي را كه ميخواهيد بر اساس آنها مرتبسازي انجام شود، انتخاب كنيد.");

// Visual query builder.
inline const QString kBuilderCaption = QStringLiteral("انتخاب ستونها");
// Farsi and English captions of the root of the table tree.
inline const QString kAllReportsRoot = QStringLiteral("همه جدولها");
inline const QString kAllReportsRootEnglish = QStringLiteral("All Tables");
inline const QString kDatabaseNamesCaption = QStringLiteral("نام پايگاه داده");
inline const QString kFindTableCaption = QStringLiteral("جستجو");
inline const QString kTranslationsHelp =
    QStringLiteral("عنوان ستونهاي انتخاب شده را در فهرست زير با كليد F2 مي توانيد تغيير دهيد.");
inline const QString kChooseColumnsLabel = QStringLiteral("ستونهايي را كه ميخواهيد نمايش داده شوند انتخاب كنيد.");
inline const QString kSelectedColumnsAndValuesLabel = QStringLiteral("ستونها و مقادير انتخاب شده:");
inline const QString kRenameHelp =
    QStringLiteral("با كليك راست يا كليد F2 ميتوانيد نام ستون انتخاب شده را تغيير دهيد.");
// Constant strings are typed between two % signs, in the constant mode named below.
inline const QString kConstantHelp = QStringLiteral("رشتههاي ثابت را در داخل دو علامت % قرار دهيد.");
inline const QString kColumnModeCaption = QStringLiteral("ستون");
inline const QString kConstantModeCaption = QStringLiteral("مقدار ثابت");
inline const QString kOperatorModeCaption = QStringLiteral("عملگر");
inline const QString kMoveUpCaption = QStringLiteral("بالا");
inline const QString kMoveDownCaption = QStringLiteral("پايين");
inline const QString kRenameMenuCaption = QStringLiteral("تغيير نام");
// Farsi and English captions for a table chosen without columns.
inline const QString kWithoutColumns = QStringLiteral("بدون ستون");
inline const QString kWithoutAnyCols = QStringLiteral("Without Any Cols");
inline const QString kExpressionCaption = QStringLiteral("عبارت");
inline const QString kChooseTableTitle = QStringLiteral("انتخاب نام جدول");
// Yes chooses every column of the table; No chooses the table alone, whose columns then serve only
// conditions and grouping and are not shown.
inline const QString kChooseTableQuestion = QStringLiteral(
    "شما نام يك جدول را انتخاب كردهايد. آيا تمام ستونهاي اين جدول انتخاب شوند؟(بلي) و يا تنها جدول، بدون ستون "
    "انتخاب گردد؟ در حالت اخير، ستونهاي جدول تنها براي تعريف شرايط و گروهبندي بهكار خواهند رفت و نمايش داده "
    "نميشوند.(خير)");
inline const QString kDuplicateColumnTitle = QStringLiteral("تكرار ستون");
inline const QString kDuplicateColumnQuestion =
    QStringLiteral("ستون انتخاب شده، قبل از اين اضافه شده است. آيا ادامه ميدهيد؟");
// A fixed array of eight headers read by position, so adding a header also means changing the
// bound.
inline const QString kGridHeaders[8] = {
    QStringLiteral("عنوان ستون"),
    QStringLiteral("عنوان ستون انگليسي"),
    QStringLiteral("شماره رايانهاي شرح"),
    QStringLiteral("شرح"),
    QStringLiteral("عرض ستون"),
    QStringLiteral("تراز"),
    QStringLiteral("ادغام"),
    QStringLiteral("تكست"),
};

// Rename and reference-column dialogs.
inline const QString kRenameCaption = QStringLiteral("تغيير نام ستون");
inline const QString kNewTitleLabel = QStringLiteral("عنوان جديد:");
inline const QString kSpecialColumnCaption = QStringLiteral("ستون ويژه");
inline const QString kNoTitleMessage = QStringLiteral("عنوان مشخص نشده است!");
// Asked when the chosen column refers to another table, offering to show that table's data.
inline const QString kQuestionCaption = QStringLiteral("پرسش");
inline const QString kReferenceQuestion =
    QStringLiteral("ستون انتخاب شده به جدولي ديگر اشاره دارد. آيا مايليد كه اطلاعات اين جدول نمايش داده شود؟");
inline const QString kChooseOptionMessage = QStringLiteral("يكي از گزينهها را انتخاب نماييد.");

// Condition builder.
inline const QString kConditionsCaption = QStringLiteral("تعريف محدوديتها");
inline const QString kConditionsHelp = QStringLiteral("محدوديتهايي را مشخص كنيد كه جهت انتخاب سطرها استفاده ميشوند.");
inline const QString kOperatorLabel = QStringLiteral("عملگر:");
inline const QString kValueColumnLabel = QStringLiteral("ستون/ پارامتر/ مقدار:");
// Each connective caption pairs the Farsi word with its SQL keyword. The Farsi words here use the
// Arabic yeh, while EndsWithOperand in QueryDesign.cpp accepts both the Arabic and the Persian
// spellings.
inline const QString kAndCaption = QStringLiteral("و (And)");
inline const QString kOrCaption = QStringLiteral("يا (Or)");
inline const QString kNotCaption = QStringLiteral("غير (Not)");
inline const QString kNewCaption = QStringLiteral("جديد");
inline const QString kCreateJoinCaption = QStringLiteral("ايجاد الحاق");
inline const QString kTypeMismatchQuestion =
    QStringLiteral("پارامتر و ستون انتخاب شده هم نوع نيستند. آيا نوع پارامتر به نوع ستون تغيير يابد؟ ");
// %1: the parameter's control type.
inline const QString kUseAmongQuestion = QStringLiteral(
    "به دليل استفاده از نوع نمايشي «%1» بهتر است از عملگر «از ميان» استفاده كنيد. آيا عملگر به مقدار صحيح تغيير "
    "بايد؟");
// Farsi names of operators as they appear in conditions; the first is the operator
// kUseAmongQuestion recommends.
inline const QString kAmongOperator = QStringLiteral("از ميان مقادير");
inline const QString kHasValueOperator = QStringLiteral("مقداردار");
inline const QString kHasNoValueOperator = QStringLiteral("بيمقدار");
inline const QString kLikeOperator = QStringLiteral("مشابه");

} // namespace kelvo::design
