// How every window is dressed, and how it is shown modal or modeless.
#include "front/ui/AppStyle.h"
#include "front/HostContext.h"
#include "front/ui/HostApplication.h"
#include "front/ui/LeftToRightText.h"
#include "front/ui/WindowRunner.h"
#include "support/ScriptedWindowRunner.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kelvo::front;

TEST(AppStyle, OleColoursAreBlueGreenRed)
{
    EXPECT_EQ(OleColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(OleColor(0x63597D), QColor(0x7D, 0x59, 0x63));
    EXPECT_EQ(OleColor(0xFF000000), QColor(0, 0, 0)); // the high byte is not a colour
}

TEST(AppStyle, TheFontRendersPersianAndIsInstalled)
{
    const QFont font = PersianFont();
    EXPECT_EQ(QFontInfo(font).family(), PersianFontFamily()); // not silently substituted
    const QFontMetrics metrics(font);
    for (char16_t c : {u'\u06A9', u'\u06AF', u'\u06CC', u'\u067E', u'\u0686'}) // ک گ ی پ چ
        EXPECT_TRUE(metrics.inFont(QChar(c))) << int(c);
}

TEST(AppStyle, StyledWindowIsRightToLeftInTheHostColours)
{
    HostContext context;
    context.FormLightColorValue = 0xDBDBE1;
    context.FormMidColorValue = 0xC4BED8;
    context.FormDorkColorValue = 0x63597D;

    QWidget window;
    auto* box = new QLineEdit(&window);
    StyleWindow(window, ColoursOf(context));

    EXPECT_EQ(window.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft); // inherited
    EXPECT_EQ(box->font().family(), PersianFontFamily());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0xE1, 0xDB, 0xDB));
    EXPECT_EQ(window.palette().color(QPalette::Button), QColor(0xD8, 0xBE, 0xC4));
    EXPECT_EQ(window.palette().color(QPalette::Highlight), QColor(0x7D, 0x59, 0x63));
    EXPECT_EQ(box->palette().color(QPalette::Window), QColor(0xE1, 0xDB, 0xDB));
}

TEST(AppStyle, ShowWindowFollowsTheModalFlag)
{
    ScriptedWindowRunner runner;
    QDialog modeless;
    modeless.setObjectName("FormReportMan");
    EXPECT_EQ(ShowWindow(modeless, false, runner), 0);
    EXPECT_TRUE(modeless.isVisible());
    EXPECT_TRUE(runner.opened().isEmpty());
    modeless.close();

    QDialog modal;
    modal.setObjectName("FormReportMan");
    runner.expect([](QWidget& w) { static_cast<QDialog&>(w).accept(); });
    EXPECT_EQ(ShowWindow(modal, true, runner), QDialog::Accepted);
    EXPECT_EQ(runner.opened(), QStringList{"FormReportMan"});
    EXPECT_FALSE(modal.isVisible());
}

TEST(AppStyle, ScriptedRunnerClosesAWindowItsScriptLeavesOpen)
{
    ScriptedWindowRunner runner;
    QDialog dialog;
    dialog.setObjectName("FormSorting");
    EXPECT_EQ(runner.runModal(dialog), QDialog::Rejected); // no script: closed as by the title bar
    EXPECT_EQ(runner.unexpectedWindows(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(AppStyle, ModalLoopRunnerWaitsForAPlainWindowToClose)
{
    ModalLoopRunner runner;
    QWidget window;
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        wasModal = window.isVisible() && window.isModal();
        window.close();
    });
    EXPECT_EQ(runner.runModal(window), 0);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isModal()); // modality is restored for a later modeless show
}

// A prepared application speaks Persian in Qt's own dialogs and buttons.
TEST(AppStyle, QtsOwnTextsArePersianInAPreparedApplication)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QFont font = application->font();
    PrepareApplication(*application);
    QString cancel = QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text();
    const QString save = QCoreApplication::translate("QFileDialog", "&Save");
    // Leave the other tests the application as they found it.
    for (QTranslator* t : application->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    application->setLayoutDirection(Qt::LeftToRight);
    application->setFont(font);
    EXPECT_NE(cancel.remove(u'&'), "Cancel");
    EXPECT_TRUE(cancel.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")))) << cancel.toStdString();
    EXPECT_NE(save, "&Save");
}

// A window opens centred on the screen the first time, and where the user
// left it (size and position) the next time.
TEST(WindowPlacement, CentredFirstThenWhereTheUserLeftIt)
{
    ScriptedWindowRunner runner;
    QRect left;
    {
        QWidget window;
        window.setObjectName("PlacementProbe");
        window.resize(400, 300);
        ShowWindow(window, false, runner);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 16); // the frame aside
        window.setGeometry(30, 40, 500, 320);
        left = window.geometry();
        window.close();
    }
    QWidget again;
    again.setObjectName("PlacementProbe");
    again.resize(100, 100);
    ShowWindow(again, false, runner);
    EXPECT_EQ(again.geometry(), left);
    // A window of another name keeps its own place.
    QWidget other;
    other.setObjectName("PlacementOther");
    other.resize(200, 100);
    ShowWindow(other, false, runner);
    EXPECT_NE(other.geometry().topLeft(), left.topLeft());
}

// Pictures of Qt's own dialogs in a prepared application (file, colour,
// print, message box, a text box's menu), for a reader to look at; written
// only when KELVO_SHOTS_DIR names a folder.
TEST(AppStyle, Picture)
{
    const QString folder = qEnvironmentVariable("KELVO_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KELVO_SHOTS_DIR not set";
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QFont font = application->font();
    PrepareApplication(*application);
    const auto shoot = [&](QWidget& w, const char* name) {
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png")) << name;
        w.close();
    };
    // A folder with a folder and a file in it, so that the list shows both kinds.
    QTemporaryDir shown;
    QDir(shown.path()).mkdir(QStringLiteral("گزارشها"));
    QFile file(shown.filePath(QStringLiteral("report.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 'x'));
    file.close();
    QFileDialog files(nullptr, QString(), shown.path());
    files.setAcceptMode(QFileDialog::AcceptSave);
    PrepareFileDialog(files);
    shoot(files, "QtFileDialog");
    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    shoot(colours, "QtColorDialog");
    QPrinter printer;
    QPrintDialog print(&printer);
    shoot(print, "QtPrintDialog");
    QPrintPreviewDialog preview(&printer);
    preview.resize(700, 500);
    shoot(preview, "QtPrintPreviewDialog");
    QMessageBox question(QMessageBox::Question, QStringLiteral("پرسش"), QStringLiteral("آيا مطمئن هستيد؟"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    shoot(question, "QtMessageBox");
    QLineEdit box;
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    shoot(*menu, "QtTextBoxMenu");
    for (QTranslator* t : application->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    application->setLayoutDirection(Qt::LeftToRight);
    application->setFont(font);
}

// An SQL expression in a right-to-left cell keeps its parentheses where they
// are: the cell shows it isolated as left-to-right text, its data unchanged.
TEST(AppStyle, LeftToRightCellsAreIsolated)
{
    EXPECT_EQ(LeftToRightText("COUNT(t.ID)"), QString(QChar(0x2066)) + "COUNT(t.ID)" + QChar(0x2069));
    EXPECT_EQ(LeftToRightText(QString()), QString());
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("COUNT(t.ID)"));
    QTableView view;
    view.setLayoutDirection(Qt::RightToLeft);
    view.setModel(&model);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    struct Probe : LeftToRightDelegate {
        using LeftToRightDelegate::initStyleOption;
    } probe;
    probe.initStyleOption(&option, model.index(0, 0));
    EXPECT_EQ(option.text, LeftToRightText("COUNT(t.ID)"));
    EXPECT_EQ(model.index(0, 0).data().toString(), "COUNT(t.ID)");
    // "@Name" is isolated too; a Persian cell stays as it is.
    const std::pair<QString, QString> cells[] = {
        {"@DepartmentID", QString(QChar(0x2066)) + "@DepartmentID" + QChar(0x2069)}, {"مشتري (فعال)", "مشتري (فعال)"}};
    for (const auto& [text, shown] : cells) {
        model.setItem(0, 0, new QStandardItem(text));
        probe.initStyleOption(&option, model.index(0, 0));
        EXPECT_EQ(option.text, shown);
    }
}
