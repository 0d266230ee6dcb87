// The desktop's file chooser through the portal, on a private session bus with a chooser of the
// test's own behind org.freedesktop.portal.Desktop; Qt's chooser only where no portal answers.
#include "platform/linux/PortalFileDialogs.h"
#include "support/FakeFileDialogs.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString connectionName = QStringLiteral("fake-file-chooser");

// Answers each request a little later, as a chooser does once the user has picked.
class FakeFileChooser final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    FakeFileChooser()
    {
        QDBusConnection bus =
            QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), connectionName);
        valid = bus.isConnected() && bus.registerObject(path, this, QDBusConnection::ExportAllSlots)
            && bus.interface()->registerService(service).value() == QDBusConnectionInterface::ServiceRegistered;
    }
    ~FakeFileChooser() override { QDBusConnection::disconnectFromBus(connectionName); }

    bool valid = false;
    uint response = 0;
    QStringList uris;
    QList<QVariantMap> requests;
    QStringList methods;

public slots:
    QDBusObjectPath OpenFile(const QString &, const QString &, const QVariantMap &options)
    {
        return answer(QStringLiteral("OpenFile"), options);
    }
    QDBusObjectPath SaveFile(const QString &, const QString &, const QVariantMap &options)
    {
        return answer(QStringLiteral("SaveFile"), options);
    }

private:
    QDBusObjectPath answer(const QString &method, const QVariantMap &options)
    {
        methods.append(method);
        requests.append(options);
        QString sender = message().service();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString handle =
            path + QStringLiteral("/request/") + sender + QLatin1Char('/') + options.value(QStringLiteral("handle_token")).toString();
        QTimer::singleShot(20, this, [this, handle] {
            QDBusMessage signal =
                QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            QVariantMap results;
            results.insert(QStringLiteral("uris"), uris);
            signal << response << results;
            QDBusConnection(connectionName).send(signal);
        });
        return QDBusObjectPath(handle);
    }
};

} // namespace

TEST(PortalFileDialogsTest, TheDesktopsChooserStartsAtHomeAndGivesTheChosenPath)
{
    FakeFileChooser chooser;
    ASSERT_TRUE(chooser.valid);
    FakeFileDialogs fallback;
    PortalFileDialogs dialogs(QDBusConnection::sessionBus(), fallback);
    const QByteArray home = QFile::encodeName(QDir::homePath()) + '\0';

    chooser.uris = {QStringLiteral("file:///tmp/Backups/TallowMark%20Backup")};
    EXPECT_EQ(dialogs.chooseItemToOpen({QStringLiteral("Import"), true, false, false, {}}),
              QStringLiteral("/tmp/Backups/TallowMark Backup"));
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.methods.last(), QStringLiteral("OpenFile"));
    EXPECT_TRUE(chooser.requests.last().value(QStringLiteral("directory")).toBool()) << "a backup package is a folder";
    EXPECT_EQ(chooser.requests.last().value(QStringLiteral("current_folder")).toByteArray(), home);

    chooser.uris = {QStringLiteral("file:///tmp/export")};
    EXPECT_EQ(dialogs.chooseSaveLocation({QStringLiteral("Export"), QStringLiteral("TallowMark Export"), QStringLiteral("md"),
                                          QString(), true}),
              QStringLiteral("/tmp/export.md"));
    EXPECT_EQ(chooser.methods.last(), QStringLiteral("SaveFile"));
    EXPECT_EQ(chooser.requests.last().value(QStringLiteral("current_name")).toString(), QStringLiteral("TallowMark Export.md"));

    // A cancel, and answers that name no local file, choose nothing.
    const struct {
        uint response;
        QStringList uris;
    } refusals[] = {{1, {QStringLiteral("file:///tmp/x")}},
                    {0, {}},
                    {0, {QStringLiteral("https://example.org/x")}},
                    {2, {QStringLiteral("file:///tmp/x")}}};
    for (const auto &refusal : refusals) {
        chooser.response = refusal.response;
        chooser.uris = refusal.uris;
        EXPECT_EQ(dialogs.chooseItemToOpen({}), std::nullopt) << refusal.response;
    }
    EXPECT_TRUE(fallback.openRequests.isEmpty() && fallback.saveRequests.isEmpty()) << "the portal answered each";
}

TEST(PortalFileDialogsTest, WithoutAPortalQtsChooserAsks)
{
    FakeFileDialogs fallback;
    fallback.openAnswer = QStringLiteral("/tmp/chosen");
    PortalFileDialogs dialogs(QDBusConnection::sessionBus(), fallback);
    EXPECT_EQ(dialogs.chooseItemToOpen({QStringLiteral("Import"), true, false, false, {}}), QStringLiteral("/tmp/chosen"));
    EXPECT_EQ(fallback.openRequests.size(), 1);
}

#include "PortalFileDialogsTest.moc"
