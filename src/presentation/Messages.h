/*
 * Persian texts for the report windows and their messages, each an inline QString constant so
 * every file that includes this header shares one object. The front end's cancel, confirm and
 * warning captions are brought in under the same names. In a template, %1, %2 and so on are the
 * places QString::arg fills, in number order. The guillemets around a place set the filled-in name
 * apart from the sentence.
 */
#pragma once

#include "front/Messages.h"

#include <QString>

// The Persian texts of running and showing reports.
namespace kelvo::presentation {

using front::kCancelCaption;
using front::kConfirmCaption;
using front::kWarningTitle;

// Says that no query is defined for the report.
inline const QString kNoQueryMessage = QStringLiteral("براي اين گزارش پرس و جويي تعريف نشده است.");
// %1 is the number of the report that does not exist.
inline const QString kNoReportMessage = QStringLiteral("گزارش شماره %1 وجود ندارد.");
// %1 is the name used in the query that is not one of the report's parameters.
inline const QString kUnknownParameterMessage =
    QStringLiteral("پرس و جوي گزارش از «%1» نام ميبرد كه پارامتر اين گزارش نيست.");
// %1 is a parameter holding several values; the text says such a parameter may appear only inside
// IN (…).
inline const QString kManyValuesMessage =
    QStringLiteral("پارامتر «%1» چند مقدار دارد و تنها درون IN (…) به كار ميرود.");
// %1 is the parameter whose value must be a number.
inline const QString kNotANumberMessage = QStringLiteral("مقدار پارامتر «%1» بايد عدد باشد.");
// %1 is the parameter; %2 is the type its value does not fit.
inline const QString kOutOfTypeMessage = QStringLiteral("مقدار پارامتر «%1» در نوع %2 نمي گنجد.");
// Four places: the report, the table, the column number found, and the highest number allowed. The
// lowest allowed is 1.
inline const QString kColumnNumberOutOfRangeMessage =
    QStringLiteral("گزارش «%1» در جدول %2 ستوني به شماره %3 دارد؛ شماره ستون بايد از ۱ تا %4 باشد.");
// The same four places for a column width, whose allowed range starts at 0.
inline const QString kColumnWidthOutOfRangeMessage =
    QStringLiteral("گزارش «%1» در جدول %2 ستوني با پهناي %3 دارد؛ پهناي ستون بايد از ۰ تا %4 باشد.");
// %1 is the column whose value runs past 38 digits and so is not held exactly.
inline const QString kNumberOverflowMessage =
    QStringLiteral("مقدار ستون «%1» از ۳۸ رقم بيشتر مي شود و دقيق نگه داشته نمي شود.");
inline const QString kYesText = QStringLiteral("بله");
inline const QString kNoText = QStringLiteral("خير");
// %1 is the value the user is asked to enter.
inline const QString kEmptyParameterMessage = QStringLiteral("مقدار «%1» را وارد كنيد.");
// Asks whether to run anyway. %1 and %3 are two parameters' names and %2 and %4 their dates; the
// first date falls after the second, so the report would have no rows.
inline const QString kReversedRangeQuestion =
    QStringLiteral("«%1» (%2) پس از «%3» (%4) است و گزارش سطري نخواهد داشت. با همين تاريخها اجرا شود؟");
inline const QString kRunFailedMessage = QStringLiteral("اجراي گزارش با خطا روبرو شد.");
inline const QString kRunCancelledMessage = QStringLiteral("اجراي گزارش لغو شد.");

// Opening a called report and pressing an action button.
inline const QString kOpenReportCaption = QStringLiteral("نمايش گزارش «%1»");
// %1 is the heading missing from this report's result; %2 is the called report that cannot run
// without that value.
inline const QString kMissingHeadingMessage =
    QStringLiteral("ستون «%1» در نتيجه اين گزارش نيست؛ گزارش «%2» بدون مقدار آن اجرا نميشود.");
inline const QString kButtonTitle = QStringLiteral("اجراي روال");
// %1 is the button and %2 the procedure it runs for the current row; the text asks whether to
// continue.
inline const QString kButtonQuestion = QStringLiteral("دكمه «%1» روال «%2» را براي سطر جاري اجرا ميكند. ادامه ميدهيد؟");
inline const QString kButtonDoneMessage = QStringLiteral("روال «%1» اجرا شد.");
// %1 is the procedure's return value, shown on its own line.
inline const QString kReturnValueLine = QStringLiteral("مقدار بازگشتي: %1");
inline const QString kButtonFailedMessage = QStringLiteral("اجراي روال «%1» با خطا روبرو شد.");
// %1 is the procedure, %2 its parameter count, %3 the button, and %4 the number of values defined
// for that button, for when the two counts differ.
inline const QString kArgumentCountMessage =
    QStringLiteral("روال «%1» %2 پارامتر دارد، ولي براي دكمه «%3» %4 مقدار تعريف شده است.");
// %1 is the procedure that is not in the database.
inline const QString kNoProcedureMessage = QStringLiteral("روال «%1» در پايگاه داده وجود ندارد.");

// Row merge.
inline const QString kMergeCaption = QStringLiteral("ادغام سطرها");
inline const QString kMergePresent = QStringLiteral("ادغام سطرها (دارد)");
inline const QString kMergeAbsent = QStringLiteral("ادغام سطرها (ندارد)");
inline const QString kColumnsLabel = QStringLiteral("ستونها:");
inline const QString kMergeUniqueOption = QStringLiteral("مقادير سطرها در اين ستون، بر اساس ستون مبنا، يكتا است.");
inline const QString kMergeBaseOption = QStringLiteral("اين ستون، مبنا منظور شود.");
inline const QString kMergeSumOption = QStringLiteral("مقادير سطرها در اين ستون، به تفكيك ستونهاي مبنا جمع شود.");
// The Persian comma in quotes is the separator this option names for joining distinct values.
inline const QString kMergeDistinctOption =
    QStringLiteral("مقادير متمايز سطرها در اين ستون، به تفكيك ستونهاي مبنا، با \"،\" از هم جدا شوند.");
inline const QString kNoBaseColumnMessage =
    QStringLiteral("براي ادغام سطرها، لازم است كه يكي از ستونها به عنوان مبنا انتخاب شده باشد.");
inline const QString kDeleteTitle = QStringLiteral("حذف گزارش");
inline const QString kDeleteMergeQuestion = QStringLiteral("آيا مطمئن هستيد كه قصد حذف ادغام سطرها را داريد؟");
inline const QString kDeleteCaption = QStringLiteral("حذف");

// Row colours.
inline const QString kRowColorsCaption = QStringLiteral("رنگ سطرها");
inline const QString kColourKindLabel = QStringLiteral("نوع تغيير رنگ گزارش:");
inline const QString kForeColorCaption = QStringLiteral("رنگ نوشتار تغيير يابد.");
inline const QString kBackColorCaption = QStringLiteral("رنگ زمينه تغيير يابد.");
inline const QString kColourColumnLabel = QStringLiteral("1. ستون زير به عنوان ستون تعيين رنگ منظور شود:");
inline const QString kColourValuesLabel =
    QStringLiteral("2. به ازاي مقادير زير رنگ هر يك از رديفها بصورت زير تغيير يابد:");
inline const QString kColourHeader = QStringLiteral("رديف |^   مقدار ستون     |^  رنگ نوشتار            |^  رنگ زمينه");
inline const QString kColourHint = QStringLiteral("براي انتخاب رنگ، روي خانه رنگ كليك كنيد يا كليد Enter را بزنيد.");
// Refuses a column value listed twice among the row colours.
inline const QString kRepeatedValueMessage = QStringLiteral("مقادير ستون نبايد تكراري باشد.");
// %1 is the value entered. The text explains that row colours are chosen by a column's numeric
// values, such as a code.
inline const QString kColourValueNotNumberMessage =
    QStringLiteral("«%1» عدد نيست: رنگ سطرها به ازاي مقدارهاي عددي ستون تعيين مي شود (مانند كد يا شماره).");

// Row expressions.
inline const QString kExpressionsListCaption = QStringLiteral("مشاهده محاسبات سطري");
inline const QString kExpressionEditorCaption = QStringLiteral("تعريف محاسبات سطري");
// Five headings separated by vertical bars: row, title, the expression for later rows, the
// expression for the first rows, and the display kind.
inline const QString kExpressionsHeader =
    QStringLiteral("رديف|عنوان|عبارت محاسباتي سطر بعدي|عبارت محاسباتي  سطرهاي اول|نوع نمايش");
inline const QString kSureToDeleteQuestion = QStringLiteral("آيا براي عمل حذف مطمئن هستيد؟");
inline const QString kSureToCancelQuestion = QStringLiteral("آيا براي عمل انصراف مطمئن هستيد؟");
inline const QString kPositiveOnlyText = QStringLiteral("فقط اعداد مثبت");
inline const QString kNegativeOnlyText = QStringLiteral("فقط اعداد منفي");
// Each suffix begins with a space so it can follow a column's name directly, marking the current
// or the previous row.
inline const QString kCurrentRowSuffix = QStringLiteral(" (سطر جاري)");
inline const QString kPreviousRowSuffix = QStringLiteral(" (سطر قبلي)");
inline const QString kAddCaption = QStringLiteral("اضافه");
inline const QString kClearCaption = QStringLiteral("پاك كردن");
inline const QString kNewCaption = QStringLiteral("جديد");
inline const QString kEditCaption = QStringLiteral("اصلاح");
inline const QString kFirstRowOption = QStringLiteral("سطر اول");
inline const QString kLaterRowsOption = QStringLiteral("سطرهاي بعدي");
inline const QString kBothOption = QStringLiteral("هردو");
inline const QString kCalculationKindCaption = QStringLiteral("نوع محاسبه");
inline const QString kTypeValueHint =
    QStringLiteral("براي وارد كردن مقدار ميتوانيد مقدار مورد نظر را بالا مستقيماً تايپ كنيد.");
inline const QString kCurrentColumnRefused = QStringLiteral("اين ستون از سطر جاري غير قابل انتخاب است.");
// Refuses a row expression title that is already in use.
inline const QString kDuplicateTitleMessage = QStringLiteral("عنوان تكراري است.");
inline const QString kTitleLabel = QStringLiteral("عنوان:");
inline const QString kDisplayKindLabel = QStringLiteral("نوع نمايش:");

// Column formats.
inline const QString kFormatCaption = QStringLiteral("قالب ستونها");
inline const QString kColumnNameLabel = QStringLiteral("نام ستون");
inline const QString kColumnSizeLabel = QStringLiteral("اندازه");
inline const QString kAlignLeft = QStringLiteral("چپچين");
inline const QString kAlignCentre = QStringLiteral("وسطچين");
inline const QString kAlignRight = QStringLiteral("راستچين");
inline const QString kInvisibleInTextFileCaption = QStringLiteral("غير قابل مشاهده در هنگام تهيه فايل تكست");
inline const QString kGridRowHeightLabel = QStringLiteral("ارتفاع هر رديف (به واحد اندازه ستونها)");
inline const QString kGroupedDigitsCaption = QStringLiteral("جدا كردن سه رقم سه رقم");
inline const QString kDecimalsLabel = QStringLiteral("تعداد رقم اعشار");
inline const QString kOwnPlacesCaption = QStringLiteral("همانند مقدار");
// Written with Latin digits; 32767 is the largest width the text allows.
inline const QString kWidthTooLargeMessage = QStringLiteral("اندازه ستون بايد عددي از 0 تا 32767 باشد.");

// Distribution into columns.
inline const QString kInColumnsCaption = QStringLiteral("توزيع مقادير در سرستونها");
inline const QString kNewHeadingsLabel = QStringLiteral("سرستونهاي جديد:");
// Begins with a space so it can follow a label directly; %1 is the item count.
inline const QString kItemsCount = QStringLiteral(" (%1 مورد)");
// Refuses choosing several items at once because the report is hierarchical.
inline const QString kTreeMultipleMessage =
    QStringLiteral("به دليل آنكه گزارش سلسله مراتبي است، انتخاب چندگانه در اين قسمت مجاز نميباشد.");
inline const QString kDeleteDistributionQuestion = QStringLiteral("آيا مطمئن هستيد كه قصد حذف توزيع در ستون را داريد؟");
inline const QString kInColumnsTitle = QStringLiteral("توزيع در ستونها");
inline const QString kUsePreviousQuestion = QStringLiteral("آيا از مقادير قبلي استفاده ميكنيد؟");
inline const QString kDistributingColumnLabel = QStringLiteral("ستون توزيع شونده:");
inline const QString kValueColumnsLabel = QStringLiteral("ستونهاي مقدار:");

// Charts.
inline const QString kChartCaption = QStringLiteral("نمودار");
inline const QString kDefineChartOption = QStringLiteral("تعريف نمودار");
inline const QString kViewChartOption = QStringLiteral("مشاهده نمودار");
inline const QString kChartRowsLabel = QStringLiteral("تعريف سطرها و ستونهاي نمودار");
inline const QString kHorizontalAxisLabel = QStringLiteral("انتخاب پارامتر محور افقي");
inline const QString kVerticalAxisLabel = QStringLiteral("انتخاب پارامترهاي محور عمودي");
inline const QString kChartTypeLabel = QStringLiteral("نوع نمودار:");
// The same word ends each running-total series' label in the chart.
inline const QString kAccumulateCaption = QStringLiteral("تجمعي");
inline const QString kShowChartCaption = QStringLiteral("نمايش نمودار همراه گزارش");
inline const QString kDrawCaption = QStringLiteral("رسم");
inline const QString kSaveCaption = QStringLiteral("ثبت");
inline const QString kPrintChartCaption = QStringLiteral("چاپ");
inline const QString kSaveImageCaption = QStringLiteral("ذخيره تصوير");
inline const QString kExitCaption = QStringLiteral("خروج");
// Ends with a space. It names the two-dimensional line chart, the kind that kDefaultChartType
// marks.
inline const QString kDefaultChartTypeName = QStringLiteral("نمودار خطي دو بعدي ");
inline const QString kMergedChartMessage = QStringLiteral("ادغام سطرها بر روي گزارش ادغام شده کار نميکند.");

// The design-and-run window.
inline const QString kBuilderCaption = QStringLiteral("طراحي و اجراي گزارش");
// Each text from here down to kButtonsFirst names a feature, says it works on the result of a run,
// and asks the user to run the report first.
inline const QString kRefreshFirst =
    QStringLiteral("بازسازي محتواي گزارش بعد از اجراي گزارش انجام ميشود. لطفاً اول گزارش را اجرا نماييد.");
inline const QString kMergeFirst =
    QStringLiteral("ادغام سطرها بر روي نتيجه اجراي گزارش اعمال ميشود. لطفاً اول گزارش را اجرا نماييد.");
inline const QString kInColumnsFirst =
    QStringLiteral("توزيع در ستون بر روي نتيجه اجراي گزارش اعمال ميشود. لطفاً اول گزارش را اجرا نماييد.");
inline const QString kRowColorsFirst =
    QStringLiteral("رنگ سطري بر روي نتيجه اجراي گزارش اعمال ميشود. لطفاً اول گزارش را اجرا نماييد.");
inline const QString kFormatFirst =
    QStringLiteral("قالب ستون بر روي نتيجه اجراي گزارش اعمال ميشود. لطفاً اول گزارش را اجرا نماييد.");
inline const QString kAddExprFirst =
    QStringLiteral("محاسبات سطري بر روي نتيجه اجراي گزارش اعمال ميشود. لطفاً اول گزارش را اجرا نماييد.");
inline const QString kDiagramFirst =
    QStringLiteral("نموداركشي بر روي نتيجه اجراي گزارش اعمال ميشود. لطفاً اول گزارش را اجرا نماييد.");
inline const QString kRelReportFirst =
    QStringLiteral("فراخواني گزارش بر روي نتيجه اجراي گزارش اعمال ميشود. لطفاً اول گزارش را اجرا نماييد.");
inline const QString kButtonsFirst =
    QStringLiteral("دكمههاي گزارش بر روي نتيجه اجراي گزارش اعمال ميشود. لطفاً اول گزارش را اجرا نماييد.");
inline const QString kContinueCaption = QStringLiteral("ادامه");
// A procedure that gave more result sets than the one shown.
inline const QString kOtherResultSetsNote = QStringLiteral("روال %1 مجموعه نتيجه ديگر هم داد كه نمايش داده نمي شود");
// A workbook whose cells could not hold some texts whole.
inline const QString kCutTextsNote =
    QStringLiteral("متن %1 خانه از ۳۲۷۶۷ نويسه بلندتر بود و در فايل اكسل با «…» بريده شد.");
// Asks the user to give the command again once the last row and the totals row have arrived.
inline const QString kStillRunningMessage =
    QStringLiteral("گزارش هنوز در حال اجراست. پس از رسيدن آخرين سطر و سطر جمع، دوباره فرمان را بدهيد.");
// %1 counts the numbers longer than 15 digits that went into the workbook as text, so that no
// digit is lost.
inline const QString kLongNumbersNote =
    QStringLiteral("%1 عدد بيش از ۱۵ رقم داشت و در فايل اكسل به صورت متن نوشته شد تا هيچ رقمي از دست نرود.");

// A hierarchical report's rows that could not hang where their MotherID says.
inline const QString kTreeMarkedTip =
    QStringLiteral("اين سطر در درخت جاي نگرفت (شناسه تكراري يا دور در سلسله مراتب) و در ريشه آمده است.");
// %1 counts the rows placed at the tree's root because of a duplicate ID or a cycle in the
// hierarchy. kTreeMarkedTip says the same for a single row.
inline const QString kTreeMarkedNote =
    QStringLiteral("%1 سطر به سبب شناسه تكراري يا دور در سلسله مراتب در ريشه درخت آمد");
inline const QString kExpandAllCaption = QStringLiteral("باز كردن همه");
inline const QString kCollapseAllCaption = QStringLiteral("بستن همه");

} // namespace kelvo::presentation
