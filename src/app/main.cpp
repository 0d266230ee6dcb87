// The program's entry: one instance per user session, then the application delegate's start-up.

#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "platform/linux/UnixTerminationSignals.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    using tallowmark::AppDelegate;
    using tallowmark::SingleInstance;
    using tallowmark::UnixTerminationSignals;

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tallowmark.app"));

    SingleInstance instance(SingleInstance::defaultFolder());
    switch (instance.claim()) {
    case SingleInstance::Outcome::handedOver:
        std::printf("TallowMark is already running; it shows its window.\n");
        return 0;
    case SingleInstance::Outcome::failed:
        std::fprintf(stderr, "tallowmark: %s\n", qPrintable(instance.errorText()));
        return 1;
    case SingleInstance::Outcome::primary:
        break;
    }

    // Ending the program from the session or a terminal quits it like the Quit command.
    UnixTerminationSignals terminationSignals([] { QCoreApplication::quit(); });
    AppDelegate delegate;
    QObject::connect(&instance, &SingleInstance::anotherStartRequested, &delegate,
                     &AppDelegate::applicationShouldHandleReopen);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    delegate.applicationDidFinishLaunching();
    return application.exec();
}
