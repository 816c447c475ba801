/*
 * Keeps two per-user choices in QSettings under a fixed organisation and application name,
 * independent of the host's own application name.
 */
#include "front/UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelvo::front {

namespace {

const QString kPersianDigitsKey = QStringLiteral("display/persianDigits");
const QString kExportFolderKey = QStringLiteral("export/folder");

} // namespace

QSettings UserSettings()
{
    // Each call opens a new QSettings object on the same store.
    return QSettings(QStringLiteral("Kelvo"), QStringLiteral("kelvo-report"));
}

bool PersianDigitsChosen()
{
    return UserSettings().value(kPersianDigitsKey, false).toBool();
}

void ChoosePersianDigits(bool persian)
{
    UserSettings().setValue(kPersianDigitsKey, persian);
}

QString LastExportFolder()
{
    const QString kept = UserSettings().value(kExportFolderKey).toString();
    // The kept folder is used only while it still exists as a directory; otherwise documents, or
    // the home directory when documents is missing.
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void KeepExportFolder(const QString& folder)
{
    UserSettings().setValue(kExportFolderKey, folder);
}

} // namespace kelvo::front
