#include "platform/DesktopSession.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace tallowmark;

namespace {

QProcessEnvironment environmentOf(std::initializer_list<std::pair<const char *, const char *>> variables)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return environment;
}

TEST(DesktopSessionTest, KindComesFromTheSessionsOwnWordFirst)
{
    using Kind = DesktopSession::Kind;
    const struct {
        const char *intent;
        QProcessEnvironment environment;
        Kind kind;
        bool hasXDisplay;
        QString desktop;
    } cases[] = {
        {"sway with Xwayland", environmentOf({{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-1"},
                                              {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "sway"}}),
         Kind::wayland, true, QStringLiteral("sway")},
        {"GNOME names two desktops", environmentOf({{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}),
         Kind::wayland, false, QStringLiteral("ubuntu")},
        {"X11 session with a nested compositor", environmentOf({{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"},
                                                                {"WAYLAND_DISPLAY", "wayland-9"}}),
         Kind::x11, true, QString()},
        {"no session word, a compositor", environmentOf({{"WAYLAND_DISPLAY", "wayland-0"}}), Kind::wayland, false, QString()},
        {"no session word, an X display", environmentOf({{"DISPLAY", ":1"}}), Kind::x11, true, QString()},
        {"session word in capitals", environmentOf({{"XDG_SESSION_TYPE", "Wayland"}, {"DISPLAY", ":0"}}), Kind::wayland,
         true, QString()},
        {"a terminal without a desktop", environmentOf({{"XDG_SESSION_TYPE", "tty"}}), Kind::none, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        const DesktopSession session = DesktopSession::fromEnvironment(c.environment);
        EXPECT_EQ(session.kind, c.kind);
        EXPECT_EQ(session.hasXDisplay, c.hasXDisplay);
        EXPECT_EQ(session.desktopName, c.desktop);
    }
}

TEST(DesktopSessionTest, QtRunsOnXwaylandAndAMissingDisplayIsOneSentenceInsteadOfAnAbort)
{
    const struct {
        const char *intent;
        QProcessEnvironment environment;
        bool xAnswers;
        QByteArray platform;
        QString missingMentions; // empty: nothing missing
    } cases[] = {
        {"Wayland with Xwayland runs on xcb", environmentOf({{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}}), true,
         "xcb", QString()},
        {"the user's own plugin stands", environmentOf({{"XDG_SESSION_TYPE", "wayland"}, {"QT_QPA_PLATFORM", "vnc"}}),
         false, QByteArray(), QString()},
        {"a session-wide Wayland plugin gives way to Xwayland",
         environmentOf({{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}), true, "xcb",
         QString()},
        {"so does a list that starts with it",
         environmentOf({{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland-egl;xcb"}}),
         true, "xcb", QString()},
        {"a Wayland plugin without Xwayland is one sentence",
         environmentOf({{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}),
         true, QByteArray(), QStringLiteral("Xwayland")},
        {"Wayland without Xwayland", environmentOf({{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}),
         true, QByteArray(), QStringLiteral("Xwayland")},
        {"Xwayland that does not answer", environmentOf({{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":7"}}), false,
         QByteArray(), QStringLiteral(":7")},
        {"X11 is left to Qt", environmentOf({{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}), true, QByteArray(),
         QString()},
        {"an X display that does not answer", environmentOf({{"DISPLAY", ":3"}}), false, QByteArray(), QStringLiteral(":3")},
        {"no display at all", environmentOf({}), true, QByteArray(), QStringLiteral("DISPLAY nor WAYLAND_DISPLAY")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        int asked = 0;
        const DesktopSession::PlatformChoice choice = DesktopSession::choosePlatform(c.environment, [&] {
            ++asked;
            return c.xAnswers;
        });
        EXPECT_EQ(choice.qtPlatform, c.platform);
        if (c.missingMentions.isEmpty()) {
            EXPECT_TRUE(choice.missing.isEmpty()) << choice.missing.toStdString();
        } else {
            EXPECT_TRUE(choice.missing.contains(c.missingMentions)) << choice.missing.toStdString();
            // One sentence: no line breaks in what goes to the terminal and the log.
            EXPECT_FALSE(choice.missing.contains(QLatin1Char('\n')));
        }
        EXPECT_LE(asked, 1);
    }
}

} // namespace
