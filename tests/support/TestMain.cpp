// Test main: GoogleTest inside a Qt application. Test programs that link the
// widgets library get a QApplication (windows run offscreen unless a display
// platform is asked for); the others a QCoreApplication.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#ifdef KELVO_TESTS_WITH_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user settings the windows keep (their sizes and positions) go to a
    // folder of this run, never to the user's own.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
