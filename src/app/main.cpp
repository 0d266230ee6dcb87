// The program's entry: the platform for this session, one instance per user session, then the
// application delegate's start-up.

#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "core/Translations.h"
#include "platform/DesktopSession.h"
#include "platform/FreedMemory.h"
#include "platform/Logger.h"
#include "platform/linux/DesktopNotice.h"
#include "platform/linux/QtMessageFilter.h"
#include "platform/linux/RuntimeFolder.h"
#include "platform/linux/UnixTerminationSignals.h"
#include "platform/linux/X11Session.h"
#include "store/LogVolumeCap.h"
#include "store/TallowMarkDiagnostics.h"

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

// What ends a start early, on stderr and, for a start from a launcher where no terminal shows it, in a
// notice on the desktop.
int tell(const QString &summary, const QString &body)
{
    std::fprintf(stderr, "tallowmark: %s: %s\n", qPrintable(summary), qPrintable(body));
    tallowmark::Logger(QStringLiteral("App")).write(tallowmark::SystemLog::Type::Error, summary + QStringLiteral(": ") + body);
    if (!tallowmark::DesktopNotice::userReadsTheTerminal())
        tallowmark::DesktopNotice::show(summary.toStdString(), body.toStdString());
    return 1;
}

// `tallowmark --toggle-card`: for desktops that lend no global shortcut, a key of the desktop's own
// runs this; it needs no display and never starts a second program.
int toggleCardOfRunningInstance(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const tallowmark::RuntimeFolder::Choice runtime =
        tallowmark::RuntimeFolder::find(tallowmark::RuntimeFolder::Places::fromEnvironment());
    tallowmark::SingleInstance instance(QString::fromStdString(runtime.folder));
    switch (instance.requestCardToggle()) {
    case tallowmark::SingleInstance::Outcome::handedOver:
    case tallowmark::SingleInstance::Outcome::primary:
        return 0;
    case tallowmark::SingleInstance::Outcome::notResponding:
        return tell(QStringLiteral("TallowMark is not responding"),
                    QStringLiteral("the running TallowMark did not answer, so the card was not toggled."));
    case tallowmark::SingleInstance::Outcome::failed:
        break;
    }
    return tell(QStringLiteral("TallowMark is not running"), QStringLiteral("there is no card to toggle; start TallowMark first."));
}

} // namespace

int main(int argc, char **argv)
{
    using tallowmark::AppDelegate;
    using tallowmark::DesktopSession;
    using tallowmark::SingleInstance;
    using tallowmark::UnixTerminationSignals;

    tallowmark::FreedMemory::mapLargeBlocksApart();
    if (hasArgument(argc, argv, "--toggle-card"))
        return toggleCardOfRunningInstance(argc, argv);

    tallowmark::QtMessageFilter::install();

    // Developer mode's log is bounded for the whole run.
    static tallowmark::LogVolumeCap logVolumeCap;
    tallowmark::TallowMarkDiagnostics::installVolumeCap(&logVolumeCap);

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
    // The user's language (LANGUAGE, LANG), before any window is made.
    tallowmark::Translations::install();

    const tallowmark::RuntimeFolder::Choice runtime =
        tallowmark::RuntimeFolder::prepare(tallowmark::RuntimeFolder::Places::fromEnvironment());
    if (runtime.folder.empty())
        return tell(QStringLiteral("TallowMark cannot start"), QString::fromStdString(runtime.reason));
    if (!runtime.reason.empty()) {
        const QString note = QString::fromStdString(runtime.reason);
        std::fprintf(stderr, "tallowmark: %s\n", qPrintable(note));
        tallowmark::Logger(QStringLiteral("App")).write(tallowmark::SystemLog::Type::Default, note);
    }
    SingleInstance instance(QString::fromStdString(runtime.folder));
    switch (instance.claim()) {
    case SingleInstance::Outcome::handedOver:
        std::printf("TallowMark is already running; it shows its window.\n");
        return 0;
    case SingleInstance::Outcome::notResponding:
        return tell(QStringLiteral("TallowMark is not responding"), instance.errorText());
    case SingleInstance::Outcome::failed:
        return tell(QStringLiteral("TallowMark cannot start"), instance.errorText());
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
    QObject::connect(&instance, &SingleInstance::staleRequestDropped, &delegate,
                     &AppDelegate::applicationDroppedStaleRequest);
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
