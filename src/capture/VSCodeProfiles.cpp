#include "capture/VSCodeProfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

namespace tallowmark {

namespace {

struct EditorFolder {
    const char *editorSlug;
    const char *folder;
};

constexpr EditorFolder editorFolders[] = {
    {"vscode", "Code"},   {"vscode", "Code - Insiders"}, {"vscode", "VSCodium"}, {"vscode", "Code - OSS"},
    {"cursor", "Cursor"}, {"windsurf", "Windsurf"},
};

// The file also keeps window and workspace state; one far larger than that is not read.
constexpr qint64 maximumStorageSize = 32 * 1024 * 1024;

} // namespace

VSCodeProfiles::VSCodeProfiles(QString configurationFolder, std::chrono::milliseconds interval)
    : m_configurationFolder(std::move(configurationFolder))
    , m_interval(interval)
{
    m_pool.setMaxThreadCount(1);
    m_reading = true;
    m_lastReading = std::chrono::steady_clock::now();
    startReading();
}

VSCodeProfiles::~VSCodeProfiles()
{
    m_pool.waitForDone();
}

bool VSCodeProfiles::hasProfile(const QString &editorSlug, const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    const bool found = m_profiles.value(editorSlug).contains(name.trimmed());
    const auto now = std::chrono::steady_clock::now();
    if (!m_reading && (!m_lastReading || now - *m_lastReading >= m_interval)) {
        m_reading = true;
        m_lastReading = now;
        lock.unlock();
        startReading();
    }
    return found;
}

void VSCodeProfiles::waitForReading() const
{
    m_pool.waitForDone();
}

QStringList VSCodeProfiles::profileNames(const QByteArray &storage)
{
    QStringList names;
    const QJsonValue profiles = QJsonDocument::fromJson(storage).object().value(QLatin1String("userDataProfiles"));
    for (const QJsonValue &profile : profiles.toArray()) {
        const QString name = profile.toObject().value(QLatin1String("name")).toString().trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

VSCodeProfiles::ProfilesBySlug VSCodeProfiles::read(const QString &configurationFolder)
{
    ProfilesBySlug profiles;
    const QDir folder(configurationFolder);
    for (const EditorFolder &editor : editorFolders) {
        QFile storage(folder.filePath(QString::fromLatin1(editor.folder) + QStringLiteral("/User/globalStorage/storage.json")));
        if (!storage.open(QIODevice::ReadOnly))
            continue;
        // As many bytes as the file holds: a buffer of the largest size read, every reading, cost
        // seconds under a loaded machine's memory checks.
        const qint64 size = storage.size();
        if (size > maximumStorageSize)
            continue;
        const QStringList names = profileNames(storage.read(size));
        QSet<QString> &known = profiles[QString::fromLatin1(editor.editorSlug)];
        for (const QString &name : names)
            known.insert(name);
    }
    return profiles;
}

void VSCodeProfiles::startReading() const
{
    (void)QtConcurrent::run(&m_pool, [this] {
        ProfilesBySlug profiles = read(m_configurationFolder);
        const QMutexLocker lock(&m_mutex);
        m_profiles = std::move(profiles);
        m_reading = false;
    });
}

} // namespace tallowmark
