#include "platform/linux/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace tallowmark;

namespace {

// A file manager on the test's own bus, remembering what it was asked to show.
class RecordingFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shownItems;
    QString startupId;

public slots:
    void ShowItems(const QStringList &uris, const QString &startup)
    {
        shownItems = uris;
        startupId = startup;
    }
};

// A private session bus for one test; stopped with the test.
class FileManagerRevealTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, 10000));
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }

    void TearDown() override
    {
        for (const QString &name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished();
        }
    }

    QDBusConnection connect(const QString &name)
    {
        m_connections.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace

TEST_F(FileManagerRevealTest, AskingTheFileManagerToShowTheFileSelected)
{
    QDBusConnection service = connect(QStringLiteral("file-manager"));
    RecordingFileManager fileManager;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    std::optional<QUrl> openedFolder;
    const FileManagerReveal reveal(connect(QStringLiteral("client")), [&](const QUrl &folder) { openedFolder = folder; });
    reveal.reveal(QStringLiteral("/data/Attachments/a b#1.png"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shownItems.isEmpty(); }));
    EXPECT_EQ(fileManager.shownItems, QStringList{QStringLiteral("file:///data/Attachments/a%20b%231.png")});
    EXPECT_EQ(fileManager.startupId, QString());
    EXPECT_FALSE(openedFolder);
}

TEST_F(FileManagerRevealTest, WithoutAFileManagerOnTheBusTheFolderIsOpened)
{
    std::optional<QUrl> openedFolder;
    const FileManagerReveal reveal(connect(QStringLiteral("client")), [&](const QUrl &folder) { openedFolder = folder; });
    reveal.reveal(QStringLiteral("/data/Attachments/a.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openedFolder.has_value(); }));
    EXPECT_EQ(*openedFolder, QUrl::fromLocalFile(QStringLiteral("/data/Attachments")));

    openedFolder.reset();
    const FileManagerReveal withoutBus(QDBusConnection(QStringLiteral("never connected")),
                                       [&](const QUrl &folder) { openedFolder = folder; });
    withoutBus.reveal(QStringLiteral("/data/Attachments/a.png"));
    EXPECT_EQ(openedFolder, QUrl::fromLocalFile(QStringLiteral("/data/Attachments")));
}

#include "FileManagerRevealTest.moc"
