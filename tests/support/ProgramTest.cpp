#include "support/ProgramTest.h"

#include "overlay/OnboardingStateService.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "store/DatabaseQueue.h"
#include "store/DatabaseRow.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "support/XdoTool.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <future>

namespace tallowmark {

ProgramTest::ProgramTest(QString programPath, int lineTimeoutMs)
    : programPath(std::move(programPath))
    , m_lineTimeoutMs(lineTimeoutMs)
{
}

void ProgramTest::TearDown()
{
    for (const auto &process : m_processes) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
}

void ProgramTest::prepareHome(bool onboardingCompleted)
{
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir().mkpath(runtimeFolder()));
    QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    JsonFileUserDefaults defaults(configFolder(), QStringLiteral("com.tallowmark.app"));
    TallowMarkDiagnostics::developerModeEnabledKey.write(defaults, true);
    if (onboardingCompleted) {
        OnboardingStateService(defaults, QStringLiteral("com.tallowmark.app"), QStringLiteral("1.0"), programPath)
            .markCompleted();
    }
}

QString ProgramTest::configFolder() const
{
    return home.filePath(QStringLiteral("config"));
}

QString ProgramTest::runtimeFolder() const
{
    return home.filePath(QStringLiteral("runtime"));
}

QProcessEnvironment ProgramTest::homeEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    return environment;
}

QProcessEnvironment ProgramTest::sessionEnvironment() const
{
    QProcessEnvironment environment = homeEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

int ProgramTest::toggleCard(const QProcessEnvironment &environment)
{
    QProcess command;
    command.setProcessEnvironment(environment);
    command.start(programPath, {QStringLiteral("--toggle-card")});
    if (!command.waitForFinished(60000))
        return -1;
    return command.exitCode();
}

QProcess &ProgramTest::start(const QProcessEnvironment &environment)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(programPath, {});
    m_processes.push_back(std::move(process));
    return *m_processes.back();
}

bool ProgramTest::waitForLine(QProcess &process, const QString &text, int count)
{
    QString &log = m_logs[&process];
    return QTest::qWaitFor(
        [&] {
            log += QString::fromUtf8(process.readAll());
            return log.count(text) >= count;
        },
        m_lineTimeoutMs);
}

QString ProgramTest::logOf(QProcess &process)
{
    m_logs[&process] += QString::fromUtf8(process.readAll());
    return m_logs[&process];
}

bool ProgramTest::typeNote(QProcess &process, const QString &text, int savedCount)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text})
        && xdotool({QStringLiteral("key"), QStringLiteral("Return")})
        && waitForLine(process, QStringLiteral("[TallowMarkOverlay] saved item id="), savedCount);
}

QString ProgramTest::databasePath() const
{
    return QDir(home.filePath(QStringLiteral("data")))
        .filePath(QString::fromLatin1(TallowMarkReleaseConfiguration::applicationSupportFolderName) + QLatin1Char('/')
                  + QString::fromLatin1(TallowMarkReleaseConfiguration::databaseFileName));
}

QStringList ProgramTest::storedItems() const
{
    const QString path = databasePath();
    if (!QFile::exists(path))
        return {};
    // Read on a thread of its own, as another program reads: it waits out the program's commit,
    // which on a loaded machine outlasts the few milliseconds a window's thread waits for a lock.
    return std::async(std::launch::async, [path] {
               DatabaseQueue queue(path);
               QStringList items;
               queue.read([&](DatabaseConnection &db) {
                   db.forEachRow("SELECT notes.type, notes.content, contexts.key FROM notes JOIN contexts"
                                 " ON contexts.id = notes.context_id ORDER BY notes.created_at",
                                 {}, [&](const DatabaseRow &row) {
                                     items.append(row.text(0) + QLatin1Char('|') + row.text(1) + QLatin1Char('|')
                                                  + row.text(2));
                                     return true;
                                 });
               });
               return items;
           })
        .get();
}

X11TestClient::WindowOptions ProgramTest::editorWindow(const QString &title)
{
    X11TestClient::WindowOptions options;
    options.title = title;
    options.wmInstance = QStringLiteral("code");
    options.wmClass = QStringLiteral("Code");
    return options;
}

} // namespace tallowmark
