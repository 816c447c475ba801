/*
 * Declares the user-facing strings as inline const QString objects, so every file that includes
 * this header shares one instance of each. The front titles and captions are brought in by
 * using-declarations, so parameter code can name them without qualification alongside its own.
 */
#pragma once

#include "front/Messages.h"

#include <QString>

// The Persian texts of the parameter windows: the parameter definitions, the
// automatic creation of parameters and the layout of the parameter form.
namespace kelvo::parameters {

using front::kCancelCaption;
using front::kConfirmCaption;
using front::kErrorTitle;
using front::kWarningTitle;
// kContinueCaption below holds the same text as this caption.
inline const QString kSaveCaption = QStringLiteral("ثبت");
inline const QString kExitCaption = QStringLiteral("خروج");

// Parameter definitions.
inline const QString kDefineParametersTitle = QStringLiteral("تعريف پارامترها");
// The mode suffixes begin with a space, so each can follow a title directly.
inline const QString kNewModeSuffix = QStringLiteral(" (جديد)");
inline const QString kEditModeSuffix = QStringLiteral(" (اصلاح)");
inline const QString kBrowseModeSuffix = QStringLiteral(" (مشاهده)");
inline const QString kParameterListLabel = QStringLiteral("پارامترهاي گزارش:");
inline const QString kComputerNumberLabel = QStringLiteral("شماره رايانهاي:");
inline const QString kTitleLabel = QStringLiteral("عنوان:");
inline const QString kDescriptionLabel = QStringLiteral("توضيحات:");
inline const QString kDatabaseTypeLabel = QStringLiteral("نوع در پايگاه داده:");
inline const QString kDisplayTypeLabel = QStringLiteral("نوع نمايشي:");
inline const QString kMajorViewLabel = QStringLiteral("شيئ اصلي:");
inline const QString kMinorViewLabel = QStringLiteral("شيئ فرعي:");
inline const QString kColSpanLabel = QStringLiteral("طول جزء سازنده:");
inline const QString kRowSpanLabel = QStringLiteral("ارتفاع جزء سازنده:");
inline const QString kSequenceLabel = QStringLiteral("شماره ترتيب:");
inline const QString kVisibleCaption = QStringLiteral("قابل مشاهده");
inline const QString kNewCaption = QStringLiteral("جديد");
inline const QString kEditCaption = QStringLiteral("اصلاح");
inline const QString kDeleteCaption = QStringLiteral("حذف");
inline const QString kDeleteAllCaption = QStringLiteral("حذف تمام پارامترها");
// Holds the same text as kReportFormTitle.
inline const QString kReportFormCaption = QStringLiteral("تنظيم فرم پرسش");
// Holds the same text as kParameterCreatorTitle.
inline const QString kParamBuilderCaption = QStringLiteral("توليد خودكار پارامتر");

// The refusals that CheckParameter returns, from kNoTitleMessage to kColSpanTooLongMessage, are
// checked in the order they are declared here.
inline const QString kNoTitleMessage = QStringLiteral("عنوان پارامتر را مشخص كنيد.");
inline const QString kNoFormColumnsMessage = QStringLiteral("تعداد ستونهاي فرم بايد بيشتر از صفر باشد.");
inline const QString kNoColSpanMessage = QStringLiteral("طول جزء سازنده بايد بيشتر از صفر باشد.");
inline const QString kNoRowSpanMessage = QStringLiteral("ارتفاع جزء سازنده بايد بيشتر از صفر باشد.");
inline const QString kNoColumnWidthMessage = QStringLiteral("عرض ستون بايد بيشتر از صفر باشد.");
inline const QString kNoRowHeightMessage = QStringLiteral("ارتفاع رديف بايد بيشتر از صفر باشد.");
// Given only after both the form's column count and the span are known to be positive.
inline const QString kColSpanTooLongMessage =
    QStringLiteral("طول جزء سازنده بايد حداكثر برابر تعداد ستونهاي فرم باشد.");
inline const QString kDuplicateTitleMessage = QStringLiteral("عنوان پارامتر تكراري است.");
inline const QString kDeleteQuestion =
    QStringLiteral("ممكن است پارامتري در گزارش استفاده شده باشد، آيا قصد حذف پارامتر(ها) راداريد؟");
inline const QString kDeleteAllQuestion = QStringLiteral("آيا ميخواهيد تمام پارامترهاي گزارش را حذف نماييد؟");
inline const QString kDeleteAllAgainQuestion =
    QStringLiteral("ممكن است پارامتري در گزارش استفاده شده باشد، آيا قصد حذف تمام پارامتر(ها) راداريد؟");

// Automatic creation.
inline const QString kParameterCreatorTitle = QStringLiteral("توليد خودكار پارامتر");
inline const QString kAllColumnsCaption = QStringLiteral("تمام ستونها");
inline const QString kSelectedColumnsCaption = QStringLiteral("ستونهاي انتخاب شده در گزارش");
inline const QString kColumnsLabel = QStringLiteral("ستونهايي كه براي آنها پارامتر توليد ميشود:");
inline const QString kNoColumnChosenMessage = QStringLiteral("هيچ ستوني انتخاب نشده است.");

// Parameter form layout.
inline const QString kReportFormTitle = QStringLiteral("تنظيم فرم پرسش");
// These three labels name the grid values that CheckParameter requires to be above zero.
inline const QString kFormColumnsLabel = QStringLiteral("تعداد ستونها:");
inline const QString kColumnWidthLabel = QStringLiteral("عرض ستون:");
inline const QString kRowHeightLabel = QStringLiteral("ارتفاع رديف:");
inline const QString kFormTooNarrowMessage =
    QStringLiteral("طول ستونهاي فرم بايد مساوي يا بيشتر از طول جزءهاي سازنده باشد.");

// Related reports.
inline const QString kRelReportTitle = QStringLiteral("گزارشهاي مرتبط");
inline const QString kCalledReportLabel = QStringLiteral("گزارش فراخواني شونده:");
inline const QString kCalledParameterLabel = QStringLiteral("پارامتر گزارش فراخواني شونده:");
inline const QString kSourceLabel = QStringLiteral("مقدار از ستون يا پارامتر:");
// Holds the same text as kSaveCaption.
inline const QString kContinueCaption = QStringLiteral("ثبت");
inline const QString kNoCalledParametersMessage =
    QStringLiteral("گزارش فراخواني شونده فاقد پارامتر است. عمل ثبت انجام نميشود.");
inline const QString kDeleteLinkTitle = QStringLiteral("حذف ارتباط");
inline const QString kDeleteLinkQuestion = QStringLiteral("آيا مطمئن هستيد كه قصد حذف فراخواني گزارش را داريد؟");

// Action buttons.
inline const QString kButtonsTitle = QStringLiteral("دکمههاي گزارش");
inline const QString kNewButtonTitle = QStringLiteral("دکمه جديد");
inline const QString kEditButtonTitle = QStringLiteral("ويرايش دكمه");
// %1 is filled by QString::arg with the button's caption, taken from the second column of the
// button list, before the question is asked.
inline const QString kDeleteButtonQuestion = QStringLiteral("آيا مطمئن هستيد كه قصد حذف دكمه «%1» را داريد؟");
// The number of headings front::GridHeadings gets from this format sets the button grid's column
// count. FormButtons reads the button id from the last column, so the headings must end with the
// id heading.
inline const QString kButtonsHeader = QStringLiteral("رديف |^عنوان دکمه |^نام |^شماره رايانه اي");
// The format of the value grid; FormNewButton writes two cells per row, a row number and the
// value.
inline const QString kButtonValuesHeader = QStringLiteral("رديف  |^نام ");
inline const QString kButtonCaptionLabel = QStringLiteral("عنوان:");
inline const QString kProcedureLabel = QStringLiteral("نام روال:");
// Also the first text of the help label, until procedureChanged replaces it with the hint or a
// signature.
inline const QString kHowToCallCaption = QStringLiteral("نحوه فراخواني");
// Shown in the help label whenever no procedure is chosen.
inline const QString kChooseProcedureHint = QStringLiteral("براي مشاهده نحوه فراخواني روالي را مشخص نماييد.");
inline const QString kColumnOrValueLabel = QStringLiteral("ستون/مقدار:");
inline const QString kValuesCaption = QStringLiteral("مقادير...");
inline const QString kAddCaption = QStringLiteral("اضافه");
// Shown by save when the number of values differs from the procedure selector's Value. The text
// ends with a space.
inline const QString kEveryParameterMessage = QStringLiteral("به همه پارامترها بايد مقداري مشخص کرد. ");

} // namespace kelvo::parameters
