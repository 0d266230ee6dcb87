#include "platform/linux/DesktopKeyFile.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

class XdgAutostartLoginItemTest : public testing::Test {
protected:
    // An executable file standing for the program, named as given.
    QString program(const QString &name = QStringLiteral("tallowmark"))
    {
        return executable(QStringLiteral("bin/") + name);
    }
    // An executable file at the path inside the test's home.
    QString executable(const QString &relativePath)
    {
        const QString path = m_home.filePath(relativePath);
        writeFile(path, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    QString autostart() const { return m_home.filePath(QStringLiteral("config/autostart")); }

    // What desktop-file-validate says of the file; empty when it finds nothing wrong.
    static QString validationProblems(const QString &path)
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            return QStringLiteral("desktop-file-validate is missing (scripts/setup installs desktop-file-utils)");
        QProcess process;
        process.start(validator, {path});
        if (!process.waitForFinished(30000))
            return QStringLiteral("desktop-file-validate did not finish");
        const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return process.exitCode() == 0 && output.trimmed().isEmpty() ? QString() : output;
    }

    QTemporaryDir m_home;
};

} // namespace

TEST_F(XdgAutostartLoginItemTest, TheEntryAppearsValidStartsTheProgramAndDisappears)
{
    XdgAutostartLoginItem item(autostart(), program());
    ASSERT_TRUE(item.isAvailable());
    EXPECT_EQ(item.entryPath(), autostart() + QStringLiteral("/com.tallowmark.app.desktop"));
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);

    item.registerLoginItem();
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    EXPECT_EQ(validationProblems(item.entryPath()), QString());
    const QByteArray text = readFile(item.entryPath());
    EXPECT_TRUE(text.contains("\nExec=\"" + QFile::encodeName(item.programPath()) + "\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nX-GNOME-Autostart-Delay=3\n"));
    // Nothing but the entry is left in the folder.
    EXPECT_EQ(QDir(autostart()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("com.tallowmark.app.desktop")});

    // Registering again rewrites the same entry.
    item.registerLoginItem();
    EXPECT_EQ(readFile(item.entryPath()), text);

    item.unregisterLoginItem();
    EXPECT_FALSE(QFileInfo::exists(item.entryPath()));
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    // Nothing there is no failure.
    item.unregisterLoginItem();
}

TEST_F(XdgAutostartLoginItemTest, AProgramPathWithBlanksQuotesDollarsAndPercentSurvivesTheExecLine)
{
    for (const QString &name : {QStringLiteral("Tallow Mark"), QStringLiteral("a\"b`c$d\\e%f"), QStringLiteral("ünï 100%")}) {
        SCOPED_TRACE(name.toStdString());
        XdgAutostartLoginItem item(autostart(), program(name));
        item.registerLoginItem();
        EXPECT_EQ(item.status(), LoginItem::Status::enabled);
        EXPECT_EQ(validationProblems(item.entryPath()), QString());
        const QString exec = DesktopKeyFile::readGroup(item.entryPath(), QStringLiteral("Desktop Entry")).value(QStringLiteral("Exec"));
        EXPECT_EQ(DesktopKeyFile::execProgram(exec), item.programPath());
    }
}

// The entry runs the `tallowmark` command, as the desktop file does, so that the program's windows
// carry the class the desktop file names; the program itself only where there is no command.
TEST_F(XdgAutostartLoginItemTest, TheEntryRunsTheCommandThatStartsTheProgram)
{
    struct Case {
        const char *intent;
        QString program;
        QStringList executables; // beside the program
        QStringList plainFiles;
        QString command;
    };
    const Case cases[] = {
        {"installed", QStringLiteral("usr/libexec/tallowmark/tallowmark-app"), {QStringLiteral("usr/bin/tallowmark")}, {},
         QStringLiteral("usr/bin/tallowmark")},
        {"a build tree", QStringLiteral("build/src/app/tallowmark-app"), {QStringLiteral("build/src/app/tallowmark")}, {},
         QStringLiteral("build/src/app/tallowmark")},
        {"no command", QStringLiteral("alone/libexec/tallowmark/tallowmark-app"), {}, {},
         QStringLiteral("alone/libexec/tallowmark/tallowmark-app")},
        {"a command that is no program file", QStringLiteral("plain/libexec/tallowmark/tallowmark-app"), {},
         {QStringLiteral("plain/bin/tallowmark")}, QStringLiteral("plain/libexec/tallowmark/tallowmark-app")},
        {"a bin folder beside another folder than libexec/tallowmark", QStringLiteral("opt/other/tallowmark-app"),
         {QStringLiteral("bin/tallowmark")}, {}, QStringLiteral("opt/other/tallowmark-app")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        const QString running = executable(c.program);
        for (const QString &path : c.executables)
            executable(path);
        for (const QString &path : c.plainFiles)
            writeFile(m_home.filePath(path));
        const QString command = XdgAutostartLoginItem::commandFor(running);
        EXPECT_EQ(command, m_home.filePath(c.command));

        XdgAutostartLoginItem item(autostart(), command, running);
        item.registerLoginItem();
        const QString exec = DesktopKeyFile::readGroup(item.entryPath(), QStringLiteral("Desktop Entry")).value(QStringLiteral("Exec"));
        EXPECT_EQ(DesktopKeyFile::execProgram(exec), m_home.filePath(c.command));
        EXPECT_EQ(item.status(), LoginItem::Status::enabled);
        item.unregisterLoginItem();
    }
}

// An entry written before the command was run starts the program itself: it is on all the same.
TEST_F(XdgAutostartLoginItemTest, AnEntryThatRunsTheProgramItselfIsOn)
{
    const QString running = executable(QStringLiteral("usr/libexec/tallowmark/tallowmark-app"));
    const QString command = executable(QStringLiteral("usr/bin/tallowmark"));
    XdgAutostartLoginItem item(autostart(), command, running);
    writeFile(item.entryPath(), XdgAutostartLoginItem::entryText(running));
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    EXPECT_EQ(XdgAutostartLoginItem(autostart(), command).status(), LoginItem::Status::notRegistered)
        << "without the running program it is another program's";
}

TEST_F(XdgAutostartLoginItemTest, AnEntryTheDesktopTurnedOffOrThatStartsAnotherProgramIsOff)
{
    XdgAutostartLoginItem item(autostart(), program());
    const QString entry = item.entryPath();
    struct Case {
        const char *name;
        QByteArray text;
        LoginItem::Status status;
    };
    const QByteArray ours = "Exec=\"" + QFile::encodeName(item.programPath()) + "\"\n";
    const Case cases[] = {
        {"hidden", "[Desktop Entry]\nType=Application\nName=TallowMark\n" + ours + "Hidden=true\n",
         LoginItem::Status::notRegistered},
        {"switched off", "[Desktop Entry]\nType=Application\nName=TallowMark\n" + ours + "X-GNOME-Autostart-enabled=false\n",
         LoginItem::Status::notRegistered},
        {"another program", "[Desktop Entry]\nType=Application\nName=TallowMark\nExec=/usr/bin/other\n",
         LoginItem::Status::notRegistered},
        {"unquoted with arguments",
         "[Desktop Entry]\nType=Application\nName=TallowMark\nExec=" + QFile::encodeName(item.programPath()) + " --x\n",
         LoginItem::Status::enabled},
        {"no entry group", "garbage\n", LoginItem::Status::unknown},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        writeFile(entry, testCase.text);
        EXPECT_EQ(item.status(), testCase.status);
    }
    // Turning it on replaces what was there.
    item.registerLoginItem();
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
}

TEST_F(XdgAutostartLoginItemTest, ALinkIsReplacedOrRemovedItselfAndAFolderIsNeverRemoved)
{
    XdgAutostartLoginItem item(autostart(), program());
    const QString target = m_home.filePath(QStringLiteral("elsewhere.desktop"));
    writeFile(target, "kept");
    QDir().mkpath(autostart());
    ASSERT_TRUE(QFile::link(target, item.entryPath()));

    item.registerLoginItem();
    EXPECT_FALSE(QFileInfo(item.entryPath()).isSymLink());
    EXPECT_EQ(readFile(target), QByteArray("kept"));

    QFile::remove(item.entryPath());
    ASSERT_TRUE(QFile::link(target, item.entryPath()));
    item.unregisterLoginItem();
    EXPECT_FALSE(QFileInfo::exists(item.entryPath()));
    EXPECT_EQ(readFile(target), QByteArray("kept"));

    QDir().mkpath(item.entryPath() + QStringLiteral("/inside"));
    EXPECT_EQ(item.status(), LoginItem::Status::unknown);
    EXPECT_THROW(item.unregisterLoginItem(), LoginItemError);
    EXPECT_TRUE(QFileInfo(item.entryPath() + QStringLiteral("/inside")).isDir());
}

TEST_F(XdgAutostartLoginItemTest, OnlyAProgramFileCanStartAtLogin)
{
    const QString notExecutable = m_home.filePath(QStringLiteral("plain"));
    writeFile(notExecutable);
    for (const QString &path : {QString(), QStringLiteral("relative/tallowmark"), notExecutable,
                                m_home.filePath(QStringLiteral("missing")), program(QStringLiteral("line\nbreak"))}) {
        SCOPED_TRACE(path.toStdString());
        XdgAutostartLoginItem item(autostart(), path);
        EXPECT_FALSE(item.isAvailable());
        EXPECT_THROW(item.registerLoginItem(), LoginItemError);
        EXPECT_FALSE(QFileInfo::exists(item.entryPath()));
    }
}
