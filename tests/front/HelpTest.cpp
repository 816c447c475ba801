// F1 and the user guide, through real windows.
#include "front/ui/ReportHelp.h"
#include "front/ui/WindowPlacement.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kelvo::front;

namespace {

QWidget* HelpWindowShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible())
            return w;
    return nullptr;
}

// F1 as the keyboard gives it, shortcuts included.
void PressF1(QWidget& target)
{
    QApplication::setActiveWindow(target.window());
    target.setFocus();
    QTest::keyClick(&target, Qt::Key_F1);
    QApplication::processEvents();
}

} // namespace

// Every window the program has (as its sources name them) has a page of
// the guide for its topic, and the guide's contents link to every page.
TEST(Help, EveryWindowHasAPageOfTheGuide)
{
    const QString folder = HelpFolder();
    ASSERT_FALSE(folder.isEmpty());
    const auto read = [](const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    };
    const QString index = read(folder + "/index.html");
    // Frames inside a window take their window's topic.
    const QStringList frames{"FormEnvValues", "FormNormalValues"};
    const QRegularExpression named(
        R"re(setObjectName\(QStringLiteral\("((?:Form|Parameter)\w+)"\)\)|<widget class="QMainWindow" name="(\w+)")re");
    QStringList windows;
    QDirIterator sources(QStringLiteral(KELVO_SOURCE_DIR "/src"), {"*.cpp", "*.ui"}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        const QString text = read(sources.next());
        for (const QRegularExpressionMatch& m : named.globalMatch(text))
            windows << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    }
    windows.removeDuplicates();
    ASSERT_GT(windows.size(), 20);
    for (const QString& name : windows) {
        if (frames.contains(name))
            continue;
        QWidget window;
        window.setObjectName(name);
        const QString topic = HelpTopic(window);
        EXPECT_NE(topic, "index") << name.toStdString();
        EXPECT_TRUE(QFile::exists(folder + "/" + topic + ".html")) << name.toStdString();
        EXPECT_TRUE(index.contains("href=\"" + topic + ".html\"")) << topic.toStdString();
    }
    QWidget unknown;
    unknown.setObjectName("SomethingElse");
    EXPECT_EQ(HelpTopic(unknown), "index");
    EXPECT_TRUE(index.contains("href=\"command-line.html\""));
}

// F1 in a placed window opens the guide at the window's page, from any of
// its boxes; a window with its own way keeps it.
TEST(Help, F1OpensTheGuideAtTheWindowsTopic)
{
    QWidget window;
    window.setObjectName("FormMerge");
    auto* box = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    PlaceWindow(window);
    window.show();
    PressF1(*box);
    QWidget* help = HelpWindowShown();
    ASSERT_NE(help, nullptr);
    auto* browser = help->findChild<QTextBrowser*>("txtHelp");
    EXPECT_TRUE(browser->source().toLocalFile().endsWith("/merge.html")) << browser->source().toString().toStdString();
    EXPECT_FALSE(browser->toPlainText().isEmpty());
    EXPECT_EQ(help->layoutDirection(), Qt::RightToLeft);
    if (const QString folder = kelvo::test::PicturesFolder(); !folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(help->grab().save(folder + "/HelpWindow.png"));
    }
    help->close();
    QApplication::processEvents();

    int own = 0;
    QWidget other;
    other.setObjectName("FormSearch");
    OfferHelpKey(other, [&own] { ++own; });
    PlaceWindow(other);
    other.show();
    PressF1(other);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(HelpWindowShown(), nullptr);
}
