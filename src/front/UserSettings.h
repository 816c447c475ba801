#pragma once

#include <QSettings>

// What a user chooses once for every report and window, kept per user with
// QSettings, whatever the host calls itself.
namespace kelvo::front {

QSettings UserSettings();

// Numbers shown with Persian digits (۰–۹) and the Persian separators; Latin
// digits when not set.
bool PersianDigitsChosen();
void ChoosePersianDigits(bool persian);

// The folder a file was last exported to; the user's documents folder before
// the first export (or when it is gone).
QString LastExportFolder();
void KeepExportFolder(const QString& folder);

} // namespace kelvo::front
