#include "support/ProgramTest.h"
#include "support/X11Query.h"
#include "support/X11TestClient.h"
#include "support/XdoTool.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using namespace tallowmark;

namespace {

// Where a window lies on the screen, as another X client reads it; nothing when it cannot be read.
std::optional<QRect> windowRect(const QString &window)
{
    QRect rect;
    const QStringList lines =
        commandOutput(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
            .split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QLatin1String("X=")))
            rect.moveLeft(value);
        else if (line.startsWith(QLatin1String("Y=")))
            rect.moveTop(value);
        else if (line.startsWith(QLatin1String("WIDTH=")))
            rect.setWidth(value);
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            rect.setHeight(value);
    }
    return rect.isEmpty() ? std::nullopt : std::optional<QRect>(rect);
}

// The program on Xfce 4.18 (xfwm4 and the panel Xfce gives a new user, its tray at the top right), as
// scripts/with-virtual-display --xfce starts it: the label xfce runs it there; on other desktops it
// is skipped.
class TallowMarkProgramXfceX11Test : public ProgramTest {
protected:
    TallowMarkProgramXfceX11Test()
        : ProgramTest(QStringLiteral(TALLOWMARK_PROGRAM), 30000)
    {
    }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        const QString panel = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--classname"),
                                                                                QStringLiteral("xfce4-panel")});
        if (panel.trimmed().isEmpty()) {
            ASSERT_FALSE(qEnvironmentVariableIsSet("TALLOWMARK_EXPECT_XFCE")) << "no Xfce panel on this desktop";
            GTEST_SKIP() << "needs Xfce (scripts/with-virtual-display --xfce)";
        }
        ASSERT_NO_FATAL_FAILURE(prepareHome(true));
    }

    // The window with the keyboard, and its process: xfwm4 was seen to give the card the keyboard
    // opened from the tray while naming no window active.
    static QString focusedWindow()
    {
        return commandOutput(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed();
    }
    static qint64 focusedWindowPid()
    {
        return commandOutput(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowpid")})
            .trimmed()
            .toLongLong();
    }

    // The area the panels leave to windows (_NET_WORKAREA of the first desktop).
    static QRect workArea()
    {
        const QStringList values = commandOutput(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
                                       .section(QLatin1Char('='), 1)
                                       .split(QLatin1Char(','));
        if (values.size() < 4)
            return {};
        return QRect(values[0].trimmed().toInt(), values[1].trimmed().toInt(), values[2].trimmed().toInt(),
                     values[3].trimmed().toInt());
    }

    // The program's tray icon as the panel's tray took it in: Xfce's tray asks programs for their icons
    // over the session bus (StatusNotifierItem), as Qt offers them where a tray listens there. Its
    // service and path, where one of the items the tray lists is the program's process's.
    static std::optional<std::pair<QString, QString>> trayItemOf(qint64 processId)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get.setArguments({QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisteredStatusNotifierItems")});
        const QDBusMessage answer = bus.call(get, QDBus::Block, 5000);
        const QStringList items = answer.arguments().value(0).value<QDBusVariant>().variant().toStringList();
        for (const QString &item : items) {
            const qsizetype slash = item.indexOf(QLatin1Char('/'));
            const QString service = slash < 0 ? item : item.left(slash);
            const QString path = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
            if (bus.interface()->servicePid(service).value() == processId)
                return std::pair{service, path};
        }
        return std::nullopt;
    }
};

} // namespace

// The tray icon is taken in by Xfce's panel and its click opens the card; the shortcut opens it too, over
// the editor in front, at the bottom right corner of the area the panel leaves.
TEST_F(TallowMarkProgramXfceX11Test, TrayIconAndShortcutOpenTheCardOverTheEditorInsideThePanelsWorkArea)
{
    X11TestClient editor;
    ASSERT_NE(editor.createActiveWindow(editorWindow(QStringLiteral("main.cpp - my-app - Visual Studio Code"))), 0u);
    QProcessEnvironment environment = homeEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess &program = start(environment);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkShortcut] shortcut registered display=Ctrl+Shift+Space")))
        << logOf(program).toStdString();

    std::optional<std::pair<QString, QString>> icon;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (icon = trayItemOf(program.processId())).has_value(); }, 20000))
        << logOf(program).toStdString();
    // A left click on it, as the tray passes it on.
    QDBusMessage click = QDBusMessage::createMethodCall(icon->first, icon->second, QStringLiteral("org.kde.StatusNotifierItem"),
                                                        QStringLiteral("Activate"));
    click.setArguments({1900, 10});
    QDBusConnection::sessionBus().call(click, QDBus::Block, 5000);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkTrigger] source=menuBar opened context=project:my-app")))
        << logOf(program).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedWindowPid() == program.processId(); }, 10000));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();

    // The editor has the keyboard again; the shortcut opens the card over it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedWindowPid() == editor.pid(); }, 10000));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("540")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkTrigger] source=globalShortcut opened context=project:my-app")))
        << logOf(program).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedWindowPid() == program.processId(); }, 10000));
    const QRect area = workArea();
    std::optional<QRect> card;
    // Placed at the corner, 28 pixels in from the area's edges, whatever xfwm4 makes of the request.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            card = windowRect(focusedWindow());
            return card && card->right() == area.right() - 28 && card->bottom() == area.bottom() - 28;
        },
        10000))
        << "card " << (card ? card->x() : -1) << "," << (card ? card->y() : -1) << " " << (card ? card->width() : -1) << "x"
        << (card ? card->height() : -1) << " in the work area " << area.x() << "," << area.y() << " " << area.width() << "x"
        << area.height();
    ASSERT_TRUE(typeNote(program, QStringLiteral("Ship the release notes"))) << logOf(program).toStdString();
    EXPECT_EQ(storedItems(), QStringList{QStringLiteral("note|Ship the release notes|project:my-app")});
}
