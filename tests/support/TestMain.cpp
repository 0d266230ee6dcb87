#include "core/Translations.h"
#include "platform/DesktopSession.h"
#include "platform/SystemLog.h"
#include "support/SilentSystemLog.h"
#include "support/TestPlatform.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Every test program owns its world: the home folder, user data, settings and caches live in a
// temporary folder, and log lines go nowhere unless a test records them.
int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(home.filePath(QString::fromLatin1(variable))));
    // A test may start this program again as a window of another program on another platform.
    qputenv("QT_QPA_PLATFORM", qgetenv("TALLOWMARK_TEST_QT_PLATFORM").isEmpty() ? QByteArray(tallowmark::test::qtPlatform)
                                                                              : qgetenv("TALLOWMARK_TEST_QT_PLATFORM"));
    // The session the tests see is the one they were written for, whatever desktop runs them:
    // the Wayland tests take the session they run in, every other test an X11 one.
    if (!tallowmark::test::takesRunningSession)
        tallowmark::DesktopSession::setCurrent({tallowmark::DesktopSession::Kind::x11, true, QString()});

    tallowmark::SilentSystemLog silentLog;
    tallowmark::SystemLog::setShared(&silentLog);

    QApplication app(argc, argv);
    // The tests read the English texts and numbers, whatever language the machine speaks; a test of
    // another language installs it and puts this back.
    QLocale::setDefault(QLocale::c());
    tallowmark::Translations::install(QLocale::c());
    const int result = RUN_ALL_TESTS();
    tallowmark::SystemLog::setShared(nullptr);
    // Qt's D-Bus thread can still be delivering to a connection its global teardown has freed (a
    // crash after every test passed, about one run in forty): once the tests have spoken, the
    // program ends without that teardown.
    home.remove();
    std::fflush(nullptr);
    std::_Exit(result);
}
