// The program's entry: the platform for this session, one instance per user session, then the
// application delegate's start-up.

#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "platform/DesktopSession.h"
#include "platform/Logger.h"
#include "platform/linux/UnixTerminationSignals.h"
#include "platform/linux/X11Session.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr std::chrono::seconds quitDeadline{1};

bool hasArgument(int argc, char **argv, const char *argument)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], argument) == 0)
            return true;
    }
    return false;
}

// `tallowmark --toggle-card`: for desktops that lend no global shortcut, a key of the desktop's own
// runs this; it needs no display and never starts a second program.
int toggleCardOfRunningInstance(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    tallowmark::SingleInstance instance(tallowmark::SingleInstance::defaultFolder());
    if (instance.requestCardToggle())
        return 0;
    std::fprintf(stderr, "tallowmark: TallowMark is not running, so there is no card to toggle; start it first.\n");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    using tallowmark::AppDelegate;
    using tallowmark::DesktopSession;
    using tallowmark::SingleInstance;
    using tallowmark::UnixTerminationSignals;

    if (hasArgument(argc, argv, "--toggle-card"))
        return toggleCardOfRunningInstance(argc, argv);

    // Decided before Qt starts: Qt aborts when its platform has no display, and picks its Wayland
    // plugin where one is installed, on which the card cannot be placed.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const DesktopSession::PlatformChoice platform =
        DesktopSession::choosePlatform(environment, &tallowmark::X11Session::displayAnswers);
    if (!platform.missing.isEmpty()) {
        std::fprintf(stderr, "tallowmark: cannot start: %s\n", qPrintable(platform.missing));
        tallowmark::Logger(QStringLiteral("App")).write(tallowmark::SystemLog::Type::Error,
                                                        QStringLiteral("cannot start: ") + platform.missing);
        return 1;
    }
    if (!platform.qtPlatform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.qtPlatform);
    DesktopSession::setCurrent(DesktopSession::fromEnvironment(environment));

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
    QObject::connect(&instance, &SingleInstance::cardToggleRequested, &delegate,
                     &AppDelegate::applicationShouldToggleCard);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    delegate.applicationDidFinishLaunching();
    const int status = application.exec();
    // What is left is ending: a worker stuck in a long computation (a huge image, a pathological
    // title) is not waited for more than a second; what the user had not saved is kept by now.
    std::thread([status] {
        std::this_thread::sleep_for(quitDeadline);
        // Plain stdio: the program's own log may be gone by now.
        std::fputs("tallowmark: ended without waiting for busy workers\n", stderr);
        std::fflush(nullptr);
        std::_Exit(status);
    }).detach();
    return status;
}
