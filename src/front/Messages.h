#pragma once

#include <QString>

// The Persian texts the front and every window share.
namespace kelvo::front {

// The title of almost every message: "Error".
inline const QString kErrorTitle = QStringLiteral("خطا");
// The title of questions, and the captions of the dialogs' common commands.
inline const QString kWarningTitle = QStringLiteral("هشدار");
inline const QString kConfirmCaption = QStringLiteral("تاييد");
inline const QString kCancelCaption = QStringLiteral("انصراف");
// A command that failed.
inline const QString kFailedMessage = QStringLiteral("انجام عمليات با خطا روبرو شد.");
// A command whose work needed more memory than there is.
inline const QString kOutOfMemoryMessage = QStringLiteral("حافظه براي انجام اين عمليات كافي نيست؛ عمليات انجام نشد.");
// Work on the database that takes a while, and the command that stops it.
inline const QString kDatabaseWorkText = QStringLiteral("در حال خواندن از پايگاه داده ...");
inline const QString kStopCaption = QStringLiteral("توقف");
// Refusal of every permission check.
inline const QString kNotPermittedMessage =
    QStringLiteral("شما مجاز به انجام اين عمليات نيستيد. لطفاً با نگهدارنده سيستم هماهنگ کنيد.");
// Refusal of one of the user's permissions, naming the operation (%1).
inline const QString kNotPermittedOperationMessage =
    QStringLiteral("شما مجاز به «%1» نيستيد. لطفاً با نگهدارنده سيستم هماهنگ کنيد.");
// A command's tool tip while the user may not run it.
inline const QString kNotPermittedTip = QStringLiteral("شما مجاز به «%1» نيستيد.");
// A component file that can be neither created nor loaded.
inline const QString kMissingComponentFileMessage =
    QStringLiteral("فايل مورد نظر شما وجود ندارد. لطفاً به نگهدارنده سيستم مراجعه نماييد.");

// A report's query text that would change what it names (%1): a query
// only reads.
inline const QString kQueryChangesDataMessage =
    QStringLiteral("متن گزارش «%1» را تغيير مي دهد. متن گزارش فقط اطلاعات را مي خواند؛ براي تغيير اطلاعات، "
                   "گزارش را با روال ذخيره شده بسازيد يا براي آن دكمه تعريف كنيد.");

// The report help file cannot be found or opened.
inline const QString kHelpMissingMessage = QStringLiteral("مسير فايل راهنما مشخص نيست.");
inline const QString kHelpTitle = QStringLiteral("راهنما");

} // namespace kelvo::front
