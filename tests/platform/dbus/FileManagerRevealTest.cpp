#include "platform/linux/FileManagerReveal.h"

#include <QDBusConnection>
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

// Each test runs on a private session bus of its own (dbus-run-session); the file manager, when
// there is one, answers on a connection of its own.
class FileManagerRevealTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()); }
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("file-manager")); }

    static QDBusConnection fileManagerConnection()
    {
        return QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                                             QStringLiteral("file-manager"));
    }
};

} // namespace

TEST_F(FileManagerRevealTest, AskingTheFileManagerToShowTheFileSelected)
{
    QDBusConnection service = fileManagerConnection();
    RecordingFileManager fileManager;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    std::optional<QUrl> openedFolder;
    const FileManagerReveal reveal(QDBusConnection::sessionBus(), [&](const QUrl &folder) { openedFolder = folder; });
    reveal.reveal(QStringLiteral("/data/Attachments/a b#1.png"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shownItems.isEmpty(); }));
    EXPECT_EQ(fileManager.shownItems, QStringList{QStringLiteral("file:///data/Attachments/a%20b%231.png")});
    EXPECT_EQ(fileManager.startupId, QString());
    EXPECT_FALSE(openedFolder);
}

TEST_F(FileManagerRevealTest, WithoutAFileManagerOnTheBusTheFolderIsOpened)
{
    std::optional<QUrl> openedFolder;
    const FileManagerReveal reveal(QDBusConnection::sessionBus(), [&](const QUrl &folder) { openedFolder = folder; });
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
