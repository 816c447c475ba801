#include "front/ui/ReportHelp.h"

#include "front/Messages.h"
#include "front/Prompter.h"
#include "repository/ManagerRecords.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kelvo::front {

namespace {
// The help file under the host's base path.
const QString kHelpFile = QStringLiteral("\\Tivran\\Help\\tivran help detail\\ReportHelp.chm");
} // namespace

void ShowReportHelp(db::Connection& db, Prompter& prompter)
{
    if (const std::optional<QString> basePath = repository::ReadHelpBasePath(db)) {
        const QFileInfo file(QString(*basePath + kHelpFile).replace(u'\\', u'/'));
        if (file.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
            return;
    }
    prompter.ShowMessage(kErrorTitle, kHelpMissingMessage);
}

} // namespace kelvo::front
