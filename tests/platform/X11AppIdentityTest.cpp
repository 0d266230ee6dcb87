#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/X11AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

class X11AppIdentityTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        write(QStringLiteral("user/code.desktop"),
              "[Desktop Entry]\nType=Application\nName=Visual Studio Code\nIcon=vscode\nStartupWMClass=Code\n");
        write(QStringLiteral("user/org.gnome.Nautilus.desktop"), "[Desktop Entry]\nType=Application\nName=Files\n");
        write(QStringLiteral("user/jetbrains/idea.desktop"), "[Desktop Entry]\nType=Application\nName=IntelliJ IDEA\n");
        write(QStringLiteral("user/firefox-esr.desktop"), "[Desktop Entry]\nType=Application\nName=Firefox ESR\n");
        write(QStringLiteral("user/hidden.desktop"), "[Desktop Entry]\nType=Application\nName=Hidden\nHidden=true\n");
        write(QStringLiteral("user/link.desktop"), "[Desktop Entry]\nType=Link\nName=A link\n");
        // A system entry of the same id is hidden by the user's.
        write(QStringLiteral("system/code.desktop"), "[Desktop Entry]\nType=Application\nName=System Code\n");
        write(QStringLiteral("system/hidden.desktop"), "[Desktop Entry]\nType=Application\nName=Shown\n");
        write(QStringLiteral("mimeapps.list"),
              "[Added Associations]\ninode/directory=code.desktop;\n"
              "[Default Applications]\ninode/directory=missing.desktop;org.gnome.Nautilus.desktop\n");
    }

    void write(const QString &relative, const QByteArray &content)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    DesktopEntryIndex index()
    {
        return DesktopEntryIndex({m_dir.filePath(QStringLiteral("user")), m_dir.filePath(QStringLiteral("system"))},
                                 {m_dir.filePath(QStringLiteral("absent.list")), m_dir.filePath(QStringLiteral("mimeapps.list"))});
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(X11AppIdentityTest, IdentityComesFromTheDesktopEntryThenTheWindowClass)
{
    const X11AppIdentity::OwnProcess own{999999, QStringLiteral("com.tallowmark.app"), QStringLiteral("TallowMark"), {}};
    struct Case {
        const char *label;
        X11WindowFacts facts;
        std::optional<QString> bundleIdentifier;
        QString name;
        bool desktopPath;
    };
    const Case cases[] = {
        {"StartupWMClass matches the class", {std::nullopt, QStringLiteral("code"), QStringLiteral("Code"), {}, {}},
         QStringLiteral("code"), QStringLiteral("Visual Studio Code"), true},
        {"GTK application id names the entry", {std::nullopt, QStringLiteral("nautilus"), QStringLiteral("Nautilus"), QStringLiteral("org.gnome.Nautilus"), {}},
         QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files"), true},
        {"KDE desktop file, with its suffix", {std::nullopt, {}, {}, {}, QStringLiteral("jetbrains-idea.desktop")},
         QStringLiteral("jetbrains-idea"), QStringLiteral("IntelliJ IDEA"), true},
        {"lower-cased class is a desktop id", {std::nullopt, QStringLiteral("Navigator"), QStringLiteral("Firefox-esr"), {}, {}},
         QStringLiteral("firefox-esr"), QStringLiteral("Firefox ESR"), true},
        {"hidden entry hides the system one", {std::nullopt, QStringLiteral("hidden"), QStringLiteral("Hidden"), {}, {}},
         QStringLiteral("Hidden"), QStringLiteral("Hidden"), false},
        {"unknown GTK id is still the identity", {std::nullopt, {}, QStringLiteral("Foo"), QStringLiteral("org.example.Foo"), {}},
         QStringLiteral("org.example.Foo"), QStringLiteral("Foo"), false},
        {"nothing but a class", {std::nullopt, QStringLiteral("scratch"), QStringLiteral("Scratchpad"), {}, {}},
         QStringLiteral("Scratchpad"), QStringLiteral("Scratchpad"), false},
        {"no class at all", {std::nullopt, {}, {}, {}, {}}, std::nullopt, QString(), false},
    };
    DesktopEntryIndex entries = index();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const RunningApplication application = X11AppIdentity::resolve(c.facts, entries, own);
        EXPECT_EQ(application.bundleIdentifier, c.bundleIdentifier);
        EXPECT_EQ(application.localizedName, c.name);
        EXPECT_EQ(application.bundlePath.has_value() && application.bundlePath->endsWith(QLatin1String(".desktop")), c.desktopPath);
        EXPECT_EQ(application.processIdentifier, 0);
    }
}

TEST_F(X11AppIdentityTest, OurOwnWindowsCarryOurIdentityWhateverTheirClass)
{
    const X11AppIdentity::OwnProcess own{4242, QStringLiteral("com.tallowmark.app"), QStringLiteral("TallowMark"),
                                         QStringLiteral("/usr/bin/tallowmark")};
    DesktopEntryIndex entries = index();
    const RunningApplication application =
        X11AppIdentity::resolve({4242, QStringLiteral("code"), QStringLiteral("Code"), {}, {}}, entries, own);
    EXPECT_EQ(application.bundleIdentifier, QStringLiteral("com.tallowmark.app"));
    EXPECT_EQ(application.localizedName, QStringLiteral("TallowMark"));
    EXPECT_EQ(application.processIdentifier, 4242);
    EXPECT_EQ(application.bundlePath, QStringLiteral("/usr/bin/tallowmark"));
}

TEST(X11AppIdentityWindowTest, OnlyAManagedWindowThatNamesAnAppIsAnAppInFront)
{
    struct Case {
        const char *label;
        X11WindowFacts facts;
        bool managed;
        bool application;
    };
    const Case cases[] = {
        {"managed, class and process", {1234, QStringLiteral("gedit"), QStringLiteral("Gedit"), {}, {}}, true, true},
        {"managed, class only (an old client)", {std::nullopt, QStringLiteral("oldclient"), QStringLiteral("OldClient"), {}, {}}, true, true},
        {"managed, process only", {1234, {}, {}, {}, {}}, true, true},
        {"managed, GTK application id only", {std::nullopt, {}, {}, QStringLiteral("org.gnome.TextEditor"), {}}, true, true},
        {"managed, KDE desktop file only", {std::nullopt, {}, {}, {}, QStringLiteral("org.kde.kate.desktop")}, true, true},
        // What Xwayland's own 1x1 no-focus window looks like while a native Wayland window has the keyboard.
        {"unlisted, nothing named", {std::nullopt, {}, {}, {}, {}}, false, false},
        {"listed but names nothing", {std::nullopt, {}, {}, {}, {}}, true, false},
        {"unlisted though it names a process", {1234, QStringLiteral("helper"), QStringLiteral("Helper"), {}, {}}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(X11AppIdentity::namesApplication(c.facts, c.managed), c.application);
    }
}

TEST_F(X11AppIdentityTest, ProcessFallbacksNameAndLocateTheExecutable)
{
    DesktopEntryIndex entries = index();
    const qint32 self = qint32(QCoreApplication::applicationPid());
    const RunningApplication application =
        X11AppIdentity::resolve({self, {}, {}, {}, {}}, entries, X11AppIdentity::OwnProcess{});
    EXPECT_FALSE(application.bundleIdentifier.has_value());
    EXPECT_FALSE(application.localizedName.isEmpty());
    EXPECT_EQ(application.bundlePath, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

TEST_F(X11AppIdentityTest, FileManagerIsTheFirstInstalledDefaultForFolders)
{
    DesktopEntryIndex entries = index();
    const auto entry = entries.defaultApplication(QStringLiteral("inode/directory"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->id, QStringLiteral("org.gnome.Nautilus"));
    EXPECT_FALSE(entries.defaultApplication(QStringLiteral("text/x-unknown")).has_value());
}

TEST_F(X11AppIdentityTest, NewEntriesAreFoundOnALaterMiss)
{
    DesktopEntryIndex entries = index();
    EXPECT_TRUE(entries.entryForId(QStringLiteral("code")).has_value());
    write(QStringLiteral("user/late.desktop"), "[Desktop Entry]\nType=Application\nName=Late\n");
    // Not read again at once: the index is reloaded on a miss at most every few seconds.
    EXPECT_FALSE(entries.entryForId(QStringLiteral("late")).has_value());
    EXPECT_TRUE(index().entryForId(QStringLiteral("late")).has_value());
}
