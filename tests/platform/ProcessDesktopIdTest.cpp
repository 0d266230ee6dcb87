#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/ProcessDesktopId.h"
#include "platform/linux/X11AppIdentity.h"
#include "platform/linux/wayland/WaylandWorkspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// An environment as /proc/<pid>/environ holds it.
QByteArray environOf(std::initializer_list<QByteArray> variables)
{
    QByteArray text;
    for (const QByteArray &variable : variables)
        text += variable + '\0';
    return text;
}

TEST(ProcessDesktopIdTest, UnitNamesGiveTheDesktopIdsTheyStandFor)
{
    struct Case {
        const char *unit;
        QStringList ids;
    };
    const Case cases[] = {
        {"app-gnome-org.gnome.TextEditor-1234.scope", {QStringLiteral("org.gnome.TextEditor"), QStringLiteral("gnome-org.gnome.TextEditor")}},
        {"app-org.kde.konsole-5678.scope", {QStringLiteral("org.kde.konsole")}},
        {"app-gnome-firefox\\x2desr-1234.scope", {QStringLiteral("firefox-esr"), QStringLiteral("gnome-firefox-esr")}},
        // Launchers that did not escape the id's own dashes: both readings, the caller knows which is installed.
        {"app-firefox-esr-99.scope", {QStringLiteral("esr"), QStringLiteral("firefox-esr")}},
        {"app-gnome-org.gnome.Nautilus@3f2a.service", {QStringLiteral("org.gnome.Nautilus"), QStringLiteral("gnome-org.gnome.Nautilus")}},
        {"app-flatpak-org.mozilla.firefox-4321.scope", {QStringLiteral("org.mozilla.firefox"), QStringLiteral("flatpak-org.mozilla.firefox")}},
        {"dbus-:1.2-org.gnome.TextEditor@0.service", {QStringLiteral("org.gnome.TextEditor")}},
        {"vte-spawn-6d8f1c2e-1b2a-4c3d-9e8f-0a1b2c3d4e5f.scope", {}},
        {"session-2.scope", {}},
        {"user@1000.service", {}},
        {"app.slice", {}},
        {"app--1.scope", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(ProcessDesktopId::idsOfUnit(QString::fromLatin1(c.unit)), c.ids);
    }

    EXPECT_EQ(ProcessDesktopId::snapIdOfUnit(QStringLiteral("snap.firefox.firefox-5b3c2e1a-7f4d-4a2b-9c8d-1e2f3a4b5c6d.scope")),
              QStringLiteral("firefox_firefox"));
    EXPECT_EQ(ProcessDesktopId::snapIdOfUnit(QStringLiteral("snap.vivaldi.vivaldi-stable.service")),
              QStringLiteral("vivaldi_vivaldi-stable"));
    EXPECT_FALSE(ProcessDesktopId::snapIdOfUnit(QStringLiteral("app-gnome-firefox-1.scope")).has_value());
}

TEST(ProcessDesktopIdTest, TheInnermostUnitOfTheSystemdHierarchyIsRead)
{
    EXPECT_EQ(ProcessDesktopId::unitOfCgroup(
                  "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-org.gnome.TextEditor-1234.scope\n"),
              QStringLiteral("app-gnome-org.gnome.TextEditor-1234.scope"));
    // A terminal's shells run in scopes of their own below the terminal's slice: not the terminal's.
    EXPECT_EQ(ProcessDesktopId::unitOfCgroup("0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                                             "app-org.gnome.Terminal.slice/vte-spawn-6d8f.scope\n"),
              QStringLiteral("vte-spawn-6d8f.scope"));
    // A cgroup of the app's own below its unit.
    EXPECT_EQ(ProcessDesktopId::unitOfCgroup("0::/user.slice/user@1000.service/app.slice/app-kde-x-1.scope/child\n"),
              QStringLiteral("app-kde-x-1.scope"));
    EXPECT_EQ(ProcessDesktopId::unitOfCgroup("12:cpu:/x\n1:name=systemd:/user.slice/user@1000.service/app-org.kde.kate-7.scope\n"),
              QStringLiteral("app-org.kde.kate-7.scope"));
    EXPECT_EQ(ProcessDesktopId::unitOfCgroup("garbage"), QString());

    EXPECT_EQ(ProcessDesktopId::flatpakId("[Application]\nname=org.mozilla.firefox\nruntime=runtime/x\n"),
              QStringLiteral("org.mozilla.firefox"));
    EXPECT_EQ(ProcessDesktopId::flatpakId("[Runtime]\nname=org.gnome.Platform\n[Application]\nname=org.gnome.Epiphany\n"),
              QStringLiteral("org.gnome.Epiphany"));
    EXPECT_FALSE(ProcessDesktopId::flatpakId("[Runtime]\nname=org.gnome.Platform\n").has_value());
    EXPECT_FALSE(ProcessDesktopId::flatpakId("[Application]\nname=../../etc/passwd x\n").has_value());

    const QByteArray environ = environOf({"HOME=/home/u", "GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/org.gnome.gedit.desktop",
                                          "GIO_LAUNCHED_DESKTOP_FILE_PID=77"});
    EXPECT_EQ(ProcessDesktopId::launchedDesktopFile(environ, 77), QStringLiteral("/usr/share/applications/org.gnome.gedit.desktop"));
    // A child inherits the variables and is another program.
    EXPECT_FALSE(ProcessDesktopId::launchedDesktopFile(environ, 78).has_value());
}

// Installed entries and processes as /proc shows them, made by the test.
class OneKeyEverywhereTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        entry("org.gnome.TextEditor", "Text Editor", "gnome-text-editor %U");
        entry("org.kde.konsole", "Konsole", "konsole");
        entry("org.gnome.gedit", "gedit", "gedit %U");
        entry("firefox-esr", "Firefox ESR", "/usr/lib/firefox-esr/firefox-esr %u", "Firefox-esr");
        entry("org.mozilla.firefox", "Firefox", "/usr/bin/flatpak run --branch=stable org.mozilla.firefox @@u %u @@");
        entry("org.gnome.Epiphany", "Web", "/usr/bin/flatpak run org.gnome.Epiphany");
        entry("firefox_firefox", "Firefox", "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop /snap/bin/firefox %u");
        entry("org.kde.kate", "Kate", "kate -b %U");
        entry("python-tool", "Python Tool", "python3 /opt/tool/main.py");
        entry("python-other", "Other Python Tool", "python3 /opt/other/main.py");
        // A system unit: pid 1, in no unit of the user's.
        process(1, "systemd", "/lib/systemd/systemd", 0, "0::/init.scope\n");
    }

    void write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void entry(const char *id, const char *name, const char *exec, const char *wmClass = nullptr)
    {
        QByteArray text = QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + exec + "\n";
        if (wmClass)
            text += QByteArray("StartupWMClass=") + wmClass + "\n";
        write(m_dir.filePath(QStringLiteral("applications/") + QString::fromLatin1(id) + QStringLiteral(".desktop")), text);
    }

    void process(qint32 pid, const char *comm, const char *executable, qint32 parent, const QByteArray &cgroup,
                 const QByteArray &environ = {}, const QByteArray &flatpakInfo = {})
    {
        const QString folder = m_dir.filePath(QStringLiteral("proc/") + QString::number(pid));
        write(folder + QStringLiteral("/stat"), QByteArray::number(pid) + " (" + comm + ") S " + QByteArray::number(parent) + " 1 1 0\n");
        write(folder + QStringLiteral("/cgroup"), cgroup);
        write(folder + QStringLiteral("/environ"), environ);
        if (!flatpakInfo.isEmpty())
            write(folder + QStringLiteral("/root/.flatpak-info"), flatpakInfo);
        ASSERT_TRUE(QFile::link(QString::fromLatin1(executable), folder + QStringLiteral("/exe")));
    }

    QString procRoot() const { return m_dir.filePath(QStringLiteral("proc")); }

    DesktopEntryIndex index() const { return DesktopEntryIndex({m_dir.filePath(QStringLiteral("applications"))}, {}); }

    QTemporaryDir m_dir;
};

const QByteArray userApps = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/";

TEST_F(OneKeyEverywhereTest, TheSameAppSeenByEachDesktopHasOneKey)
{
    // Each app as X11 (its window's class and id), sway and KDE (the app id the compositor gives) and
    // GNOME (only the process, from the accessibility service) see it.
    process(4001, "gnome-text-edit", "/usr/bin/gnome-text-editor", 900, userApps + "app-gnome-org.gnome.TextEditor-4001.scope\n");
    process(900, "gnome-shell", "/usr/bin/gnome-shell", 1, userApps + "org.gnome.Shell@wayland.service\n");
    // D-Bus activated: the bus starts it in a unit named after its bus name.
    process(4002, "gnome-text-edit", "/usr/bin/gnome-text-editor", 1, userApps + "dbus-:1.2-org.gnome.TextEditor@0.service\n");
    // Started from a terminal: no unit of its own, found by its program.
    process(4003, "gnome-text-edit", "/usr/bin/gnome-text-editor", 4100, userApps + "vte-spawn-1a2b.scope\n");
    process(4100, "bash", "/usr/bin/bash", 1, userApps + "vte-spawn-1a2b.scope\n");
    process(5001, "konsole", "/usr/bin/konsole", 1, userApps + "app-org.kde.konsole-5001.scope\n");
    // Firefox ESR through its wrapper, which the unit names ("-" escaped).
    process(6001, "firefox-esr", "/usr/lib/firefox-esr/firefox-esr", 1, userApps + "app-gnome-firefox\\x2desr-6001.scope\n");
    process(7001, "firefox", "/app/lib/firefox/firefox", 7000, userApps + "app-flatpak-org.mozilla.firefox-7000.scope\n", {},
            "[Application]\nname=org.mozilla.firefox\n");
    process(8001, "firefox", "/snap/firefox/4848/usr/lib/firefox/firefox", 1,
            userApps + "snap.firefox.firefox-5b3c2e1a-7f4d-4a2b-9c8d-1e2f3a4b5c6d.scope\n");
    process(9001, "kate", "/usr/bin/kate", 1, userApps + "app-org.kde.kate@a1.service\n");
    // Started by a GLib launcher, in no unit of its own.
    process(9101, "gedit", "/usr/bin/gedit", 1, "0::/user.slice/user-1000.slice/session-2.scope\n",
            environOf({"GIO_LAUNCHED_DESKTOP_FILE=" + m_dir.filePath(QStringLiteral("applications/org.gnome.gedit.desktop")).toUtf8(),
                       "GIO_LAUNCHED_DESKTOP_FILE_PID=9101"}));

    struct Case {
        const char *label;
        X11WindowFacts x11;
        QString waylandAppId;
        qint32 gnomeProcess;
        QString key;
    };
    const Case cases[] = {
        {"GNOME Text Editor from the shell", {4001, QStringLiteral("gnome-text-editor"), QStringLiteral("Gnome-text-editor"), QStringLiteral("org.gnome.TextEditor"), {}},
         QStringLiteral("org.gnome.TextEditor"), 4001, QStringLiteral("org.gnome.TextEditor")},
        {"GNOME Text Editor started by the bus", {4002, QStringLiteral("gnome-text-editor"), QStringLiteral("Gnome-text-editor"), {}, {}},
         QStringLiteral("org.gnome.TextEditor"), 4002, QStringLiteral("org.gnome.TextEditor")},
        {"GNOME Text Editor from a terminal", {4003, QStringLiteral("gnome-text-editor"), QStringLiteral("Gnome-text-editor"), {}, {}},
         QStringLiteral("org.gnome.TextEditor"), 4003, QStringLiteral("org.gnome.TextEditor")},
        {"Konsole", {5001, QStringLiteral("konsole"), QStringLiteral("konsole"), {}, QStringLiteral("org.kde.konsole")},
         QStringLiteral("org.kde.konsole"), 5001, QStringLiteral("org.kde.konsole")},
        {"Firefox ESR", {6001, QStringLiteral("Navigator"), QStringLiteral("Firefox-esr"), {}, {}}, QStringLiteral("firefox-esr"), 6001,
         QStringLiteral("firefox-esr")},
        {"Firefox from Flatpak", {7001, QStringLiteral("Navigator"), QStringLiteral("firefox"), {}, {}},
         QStringLiteral("org.mozilla.firefox"), 7001, QStringLiteral("org.mozilla.firefox")},
        {"Firefox from Snap", {8001, QStringLiteral("Navigator"), QStringLiteral("firefox"), {}, {}}, QStringLiteral("firefox_firefox"),
         8001, QStringLiteral("firefox_firefox")},
        {"Kate", {9001, QStringLiteral("kate"), QStringLiteral("kate"), {}, QStringLiteral("org.kde.kate")}, QStringLiteral("org.kde.kate"),
         9001, QStringLiteral("org.kde.kate")},
        {"gedit from a GLib launcher", {9101, QStringLiteral("gedit"), QStringLiteral("Gedit"), {}, {}}, QStringLiteral("org.gnome.gedit"),
         9101, QStringLiteral("org.gnome.gedit")},
    };
    DesktopEntryIndex entries = index();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(X11AppIdentity::resolve(c.x11, entries, {}, nullptr, procRoot()).bundleIdentifier, c.key) << "X11";
        EXPECT_EQ(WaylandWorkspace::applicationForAppId(c.waylandAppId, entries).bundleIdentifier, c.key) << "sway, KDE";
        const RunningApplication gnome = WaylandWorkspace::applicationForProcess(c.gnomeProcess, entries, nullptr, procRoot());
        EXPECT_EQ(gnome.bundleIdentifier, c.key) << "GNOME";
        EXPECT_FALSE(gnome.localizedName.isEmpty());
    }
}

TEST_F(OneKeyEverywhereTest, AProgramStartedInsideAnotherAppsUnitIsNotThatApp)
{
    // gedit typed into Konsole's shell runs in Konsole's unit, and is gedit.
    process(5001, "konsole", "/usr/bin/konsole", 1, userApps + "app-org.kde.konsole-5001.scope\n");
    process(5002, "bash", "/usr/bin/bash", 5001, userApps + "app-org.kde.konsole-5001.scope\n");
    process(5003, "gedit", "/usr/bin/gedit", 5002, userApps + "app-org.kde.konsole-5001.scope\n",
            // The launcher's variables are inherited too, and name another process.
            environOf({"GIO_LAUNCHED_DESKTOP_FILE=" + m_dir.filePath(QStringLiteral("applications/org.kde.konsole.desktop")).toUtf8(),
                       "GIO_LAUNCHED_DESKTOP_FILE_PID=5001"}));
    // A tool of an interpreter that starts several installed apps is known by none of them.
    process(5004, "python3", "/usr/bin/python3.11", 5002, userApps + "app-org.kde.konsole-5001.scope\n");
    DesktopEntryIndex entries = index();
    EXPECT_EQ(WaylandWorkspace::applicationForProcess(5003, entries, nullptr, procRoot()).bundleIdentifier,
              QStringLiteral("org.gnome.gedit"));
    EXPECT_EQ(WaylandWorkspace::applicationForProcess(5004, entries, nullptr, procRoot()).bundleIdentifier,
              QStringLiteral("python3.11"));
    EXPECT_EQ(WaylandWorkspace::applicationForProcess(5001, entries, nullptr, procRoot()).bundleIdentifier,
              QStringLiteral("org.kde.konsole"));
}

TEST_F(OneKeyEverywhereTest, AnAppKnownBeforeByItsProgramCarriesItsFormerIdentifier)
{
    process(4001, "gnome-text-edit", "/usr/bin/gnome-text-editor", 900, userApps + "app-gnome-org.gnome.TextEditor-4001.scope\n");
    process(900, "gnome-shell", "/usr/bin/gnome-shell", 1, userApps + "org.gnome.Shell@wayland.service\n");
    process(6001, "firefox-esr", "/usr/lib/firefox-esr/firefox-esr", 1, userApps + "app-gnome-firefox\\x2desr-6001.scope\n");
    process(7001, "firefox", "/app/lib/firefox/firefox", 7000, userApps + "app-flatpak-org.mozilla.firefox-7000.scope\n", {},
            "[Application]\nname=org.mozilla.firefox\n");
    DesktopEntryIndex entries = index();
    // Known by its program's name on GNOME before: the notes there are Text Editor's.
    const RunningApplication editor = WaylandWorkspace::applicationForProcess(4001, entries, nullptr, procRoot());
    EXPECT_EQ(editor.bundleIdentifier, QStringLiteral("org.gnome.TextEditor"));
    EXPECT_EQ(editor.formerBundleIdentifier, QStringLiteral("gnome-text-editor"));
    // Known by the same id before: nothing former.
    EXPECT_FALSE(WaylandWorkspace::applicationForProcess(6001, entries, nullptr, procRoot()).formerBundleIdentifier.has_value());
    // Flatpak's entry starts flatpak, not the program that ran: its former name is no other key of it.
    EXPECT_FALSE(WaylandWorkspace::applicationForProcess(7001, entries, nullptr, procRoot()).formerBundleIdentifier.has_value());
    // An X11 window that names its app carries nothing former either.
    EXPECT_FALSE(X11AppIdentity::resolve({4001, QStringLiteral("gnome-text-editor"), QStringLiteral("Gnome-text-editor"),
                                          QStringLiteral("org.gnome.TextEditor"), {}},
                                         entries, {}, nullptr, procRoot())
                     .formerBundleIdentifier.has_value());
}

} // namespace
