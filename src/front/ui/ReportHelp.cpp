/*
 * Opens help for a window in one of two ways. ShowReportHelp first tries the host's help file
 * under the base path read from the catalogue, which it hands to the desktop; failing that, it
 * falls back to the HTML user guide. HelpTopic maps a window to a guide page through kTopics, and
 * HelpFolder picks the first candidate folder that holds index.html. ShowHelpTopic shows that page
 * in one shared HelpWindow, which is rebuilt when its owner changes or after it closes.
 * OfferHelpKey binds F1 to this path, once per window.
 */
#include "front/ui/ReportHelp.h"

#include "front/Messages.h"
#include "front/Prompter.h"
#include "front/ui/DialogPrompter.h"
#include "front/ui/WindowRunner.h"
#include "repository/ManagerRecords.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace kelvo::front {

namespace {

// The help file under the host's base path.
const QString kHostHelpFile = QStringLiteral("\\Tivran\\Help\\tivran help detail\\ReportHelp.chm");
// Path of the guide relative to share/ beside the program and to each generic data location;
// HelpFolder appends it to both.
const QString kGuideFolder = QStringLiteral("kelvo-report/help");

// Windows by name and the guide's page that explains each.
const std::array<std::pair<const char*, const char*>, 28> kTopics = {{
    {"FormReportMan", "manager"},
    {"FormSearch", "search"},
    {"FormReportQuery", "query"},
    {"FormStoredProcedure", "query"},
    {"FormBuildQuery", "select"},
    {"FormAskColumn", "select"},
    {"FormRename", "select"},
    {"FormAddCons", "conditions"},
    {"FormValues", "conditions"},
    {"FormGrouping", "grouping"},
    {"FormSorting", "sorting"},
    {"FormReportBuilder", "viewer"},
    {"FormViewReport", "viewer"},
    {"KelvoReport", "viewer"},
    {"FormMerge", "merge"},
    {"FormInColumns", "columns"},
    {"FormRowColors", "colors"},
    {"FormFormat", "format"},
    {"FormExprFlex", "expressions"},
    {"FormAddExpr", "expressions"},
    {"FormDiagram", "chart"},
    {"FormDefineParameter", "parameters"},
    {"FormParameterCreator", "parameters"},
    {"ParameterForm", "parameters"},
    {"FormRelReport", "related"},
    {"FormButtons", "buttons"},
    {"FormNewButton", "buttons"},
    {"FormReportForm", "form"},
}};

// A candidate counts only when it is non-empty and has an index.html file; otherwise an empty
// entry, such as an unset KELVO_HELP_DIR, would be tested as /index.html at the filesystem root.
bool HoldsGuide(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/index.html")).isFile();
}

// The one help window: a right-to-left browser of the guide's pages.
class HelpWindow final : public QDialog {
public:
    // Qt::Window makes this a separate top-level window even though it has an owner, and
    // WA_DeleteOnClose destroys it on close, which is why ShowHelpTopic holds it through a
    // QPointer.
    explicit HelpWindow(QWidget* owner) : QDialog(owner, Qt::Window), m_browser(new QTextBrowser(this))
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setAttribute(Qt::WA_DeleteOnClose);
        // Help never keeps the program running after its last window.
        setAttribute(Qt::WA_QuitOnClose, false);
        setWindowTitle(kHelpTitle);
        setLayoutDirection(Qt::RightToLeft);
        m_browser->setObjectName(QStringLiteral("txtHelp"));
        m_browser->setOpenExternalLinks(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_browser);
        resize(900, 640);
    }
    void show(const QString& folder, const QString& topic)
    {
        // Relative links and images in the guide's pages resolve against the guide folder.
        m_browser->setSearchPaths({folder});
        m_browser->setSource(QUrl::fromLocalFile(QDir(folder).filePath(topic + QStringLiteral(".html"))));
        QDialog::show();
        // Raising and activating brings an already open help window to the front instead of
        // leaving it behind the caller.
        raise();
        activateWindow();
    }

private:
    // Owned by the dialog as its child widget.
    QTextBrowser* m_browser;
};

} // namespace

// Walks from the widget up through its parents and stops after the first top-level window, so the
// owner of a separate window is never consulted. For example, a control inside a dialog named
// FormSortingDlg yields "sorting".
QString HelpTopic(const QWidget& window)
{
    for (const QWidget* w = &window; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        // Names match by prefix, and the first entry in table order wins.
        for (const auto& [windowName, topic] : kTopics)
            if (name.startsWith(QLatin1String(windowName)))
                return QString::fromLatin1(topic);
        if (w->isWindow())
            break;
    }
    return QStringLiteral("index");
}

// Tried in order: KELVO_HELP_DIR, share/ beside the binary, each generic data directory, then the
// build-time source folder when defined. The first one holding the guide is returned as an
// absolute path, which resolves the ".." in the second candidate.
QString HelpFolder()
{
    QStringList candidates{qEnvironmentVariable("KELVO_HELP_DIR"),
                           QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + kGuideFolder};
    candidates +=
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, kGuideFolder, QStandardPaths::LocateDirectory);
#ifdef KELVO_HELP_SOURCE_DIR
    candidates << QStringLiteral(KELVO_HELP_SOURCE_DIR);
#endif
    for (const QString& folder : candidates)
        if (HoldsGuide(folder))
            return QDir(folder).absolutePath();
    return {};
}

void ShowHelpTopic(const QString& topic, Prompter& prompter)
{
    const QString folder = HelpFolder();
    if (folder.isEmpty()) {
        prompter.ShowMessage(kErrorTitle, kHelpMissingMessage);
        return;
    }
    // Over a modal window it belongs to that window, or the modal window
    // would block it.
    QWidget* owner = QApplication::activeModalWidget();
    // Shared across calls; the QPointer turns null by itself once the window is destroyed.
    static QPointer<HelpWindow> window;
    // A window closed (and so going) or over another owner makes way for a new one.
    if (window && (window->parentWidget() != owner || !window->isVisible())) {
        // Destruction is deferred to the event loop, and clearing the pointer lets a new window be
        // built at once under the current owner. For example, help opened from the main window and
        // then from a modal dialog gets a window owned by that dialog.
        window->deleteLater();
        window = nullptr;
    }
    if (!window)
        window = new HelpWindow(owner);
    // A topic with no page of its own falls back to the guide's index.
    window->show(folder, QFileInfo::exists(QDir(folder).filePath(topic + QStringLiteral(".html")))
                             ? topic
                             : QStringLiteral("index"));
}

void ShowReportHelp(db::Connection& db, Prompter& prompter, const QWidget& window)
{
    if (const std::optional<QString> basePath = repository::ReadHelpBasePath(db)) {
        // Backslashes become slashes so the host-style suffix joins the base path as one path that
        // QFileInfo accepts.
        const QFileInfo file(QString(*basePath + kHostHelpFile).replace(u'\\', u'/'));
        if (file.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
            return;
    }
    // Any failure on the host's side (no base path, no file, or the desktop refusing to open it)
    // ends up in the user guide.
    ShowHelpTopic(HelpTopic(window), prompter);
}

void OfferHelpKey(QWidget& window, std::function<void()> help)
{
    // The shortcut is recognised by its object name among direct children only. A second call
    // returns here, so the first callback stays; PlaceWindow calls this with no callback.
    if (window.findChild<QShortcut*>(QStringLiteral("HelpKey"), Qt::FindDirectChildrenOnly))
        return;
    if (!help) {
        // The window is captured by reference; the shortcut is its child and the window is the
        // connection's context, so the lambda runs only while the window exists.
        help = [&window] {
            // No prompter is passed in, so the default builds its own for the missing-guide
            // message.
            ModalLoopRunner runner;
            DialogPrompter prompter(runner);
            ShowHelpTopic(HelpTopic(window), prompter);
        };
    }
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    key->setObjectName(QStringLiteral("HelpKey"));
    // F1 fires from any widget inside this window, but not from other top-level windows.
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &window, std::move(help));
}

} // namespace kelvo::front
