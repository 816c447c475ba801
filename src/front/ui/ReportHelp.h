#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kelvo::db {
class Connection;
}

namespace kelvo::front {

class Prompter;

// The page of the user guide that explains a window ("manager", "query",
// "viewer" …), by the window's name; "index" for any other.
QString HelpTopic(const QWidget& window);

// The folder of the user guide: KELVO_HELP_DIR, else the one installed
// beside the program or among the system's shared data
// (share/kelvo-report/help), else the source tree's; empty when none holds
// it.
QString HelpFolder();

// Shows the user guide at a topic in the program's help window (one for
// all, brought forward); says so in Persian when no guide is installed.
void ShowHelpTopic(const QString& topic, Prompter& prompter);

// Help for a window that knows the host's catalogue: the host's own help
// file under its base path when it has one, else the user guide at the
// window's topic.
void ShowReportHelp(db::Connection& db, Prompter& prompter, const QWidget& window);

// Makes F1 anywhere in the window open help: by default the user guide at
// the window's topic. A window offered it once keeps the first way.
void OfferHelpKey(QWidget& window, std::function<void()> help = {});

} // namespace kelvo::front
