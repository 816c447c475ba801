/*
 * Holds the window texts of the shared controls as inline constants, and re-exports the front
 * captions the controls also use, so callers need only this namespace.
 */
#pragma once

#include "front/Messages.h"

#include <QString>

// The texts of the shared controls' windows.
namespace kelvo::controls {

using front::kCancelCaption;
using front::kConfirmCaption;
using front::kErrorTitle;

// The value picker.
inline const QString kValuesWindowCaption = QStringLiteral("تخصيص مقدار");
inline const QString kNormalValuesCaption = QStringLiteral("مقدار عادي");
inline const QString kEnvValuesCaption = QStringLiteral("مقدار محيطي (زمان اجرا)");
inline const QString kInexactHint = QStringLiteral("براي ورود مقدار غيردقيق از علامت * استفاده كنيد.");
inline const QString kValueLabel = QStringLiteral("مقدار:");
inline const QString kChooseValuesLabel = QStringLiteral("مقادير مورد نظر خود را انتخاب كنيد.");
inline const QString kNoValueMessage = QStringLiteral("مقداري انتخاب نشده است.");

// The date box.
inline const QString kUnreadDateMessage =
    QStringLiteral("«%1» تاريخ درستي نيست. تاريخ را به صورت سال/ماه/روز بنويسيد، مانند 1403/01/15 يا 14030115.");
// Like the message above, %1 is filled with the trimmed entry; KelvoDate::EntryFault picks this
// one when the entry has the date's shape but names no real day.
inline const QString kNoSuchDayMessage = QStringLiteral("«%1» تاريخ درستي نيست: چنين ماه يا روزي در تقويم نيست.");

} // namespace kelvo::controls
