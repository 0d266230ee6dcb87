#include "platform/linux/DesktopEntryIndex.h"

#include "platform/linux/DesktopKeyFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

namespace tallowmark {

namespace {

// A new application installed while we run is found on the next miss, at most this often.
constexpr auto reloadInterval = std::chrono::seconds(10);

QStringList dataDirectories()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList dirs{home};
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    dirs += system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs;
}

QString localizedValue(const QHash<QString, QString> &values, const QString &key)
{
    const QString locale = QLocale().name(); // ll_CC
    for (const QString &candidate : {locale, locale.section(QLatin1Char('_'), 0, 0)}) {
        const QString localized = values.value(key + QLatin1Char('[') + candidate + QLatin1Char(']'));
        if (!localized.isEmpty())
            return localized;
    }
    return values.value(key);
}

// The program's file name, past an "env" with its assignments.
QString execExecutable(const QString &exec)
{
    QString rest = exec.trimmed();
    for (int word = 0; word < 16 && !rest.isEmpty(); ++word) {
        const std::optional<QString> program = DesktopKeyFile::execProgram(rest);
        if (!program || program->isEmpty())
            return {};
        const QString name = QFileInfo(*program).fileName();
        const qsizetype equals = program->indexOf(QLatin1Char('='));
        const bool assignment = equals > 0 && !program->left(equals).contains(QLatin1Char('/'));
        if (name != QLatin1String("env") && !assignment)
            return name;
        // The first argument goes; a quoted one is no "env" nor an assignment worth a second look.
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank < 0)
            return {};
        rest = rest.mid(blank + 1).trimmed();
    }
    return {};
}

} // namespace

DesktopEntryIndex::DesktopEntryIndex(QStringList applicationDirectories, QStringList mimeAppsFiles)
    : m_applicationDirectories(std::move(applicationDirectories))
    , m_mimeAppsFiles(std::move(mimeAppsFiles))
{
}

QStringList DesktopEntryIndex::standardApplicationDirectories()
{
    QStringList dirs;
    for (const QString &dir : dataDirectories())
        dirs.append(dir + QStringLiteral("/applications"));
    return dirs;
}

QStringList DesktopEntryIndex::standardMimeAppsFiles()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    QStringList configDirs{configHome};
    QString system = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/etc/xdg");
    configDirs += system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    configDirs += standardApplicationDirectories();
    QStringList files;
    for (const QString &dir : configDirs)
        files.append(dir + QStringLiteral("/mimeapps.list"));
    return files;
}

std::optional<DesktopEntry> DesktopEntryIndex::parse(const QString &path, const QString &id)
{
    const QHash<QString, QString> values = DesktopKeyFile::readGroup(path, QStringLiteral("Desktop Entry"));
    if (values.isEmpty() || values.value(QStringLiteral("Type")) != QLatin1String("Application"))
        return std::nullopt;
    if (values.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;
    return DesktopEntry{id,
                        path,
                        localizedValue(values, QStringLiteral("Name")),
                        values.value(QStringLiteral("Icon")),
                        values.value(QStringLiteral("StartupWMClass")),
                        execExecutable(values.value(QStringLiteral("Exec")))};
}

void DesktopEntryIndex::load()
{
    m_byId.clear();
    m_idByWMClass.clear();
    m_idByPath.clear();
    m_idsByExecutable.clear();
    QSet<QString> seen;
    for (const QString &root : std::as_const(m_applicationDirectories)) {
        const QDir rootDir(root);
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = rootDir.relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            seen.insert(id); // a hidden entry still hides the same id further down
            const auto entry = parse(path, id);
            if (!entry)
                continue;
            m_byId.insert(id, *entry);
            m_idByPath.insert(path, id);
            if (!entry->startupWMClass.isEmpty() && !m_idByWMClass.contains(entry->startupWMClass))
                m_idByWMClass.insert(entry->startupWMClass, id);
            if (!entry->executable.isEmpty())
                m_idsByExecutable[entry->executable].append(id);
        }
    }
    m_loaded = true;
}

QList<qint64> DesktopEntryIndex::directoryStamps() const
{
    QList<qint64> stamps;
    for (const QString &dir : m_applicationDirectories) {
        const QFileInfo info(dir);
        stamps.append(info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1);
    }
    return stamps;
}

void DesktopEntryIndex::ensureLoaded(bool missed)
{
    const auto now = std::chrono::steady_clock::now();
    if (m_loaded && (!missed || now - m_checkedAt < reloadInterval))
        return;
    // An application that has no entry misses on every lookup: read the folders again only when
    // one of them changed, so such a lookup stays a few stat calls.
    m_checkedAt = now;
    const QList<qint64> stamps = directoryStamps();
    if (m_loaded && stamps == m_stamps)
        return;
    m_stamps = stamps;
    load();
}

std::optional<DesktopEntry> DesktopEntryIndex::entryForId(const QString &id)
{
    if (id.isEmpty())
        return std::nullopt;
    ensureLoaded(false);
    auto it = m_byId.constFind(id);
    if (it == m_byId.cend()) {
        ensureLoaded(true);
        it = m_byId.constFind(id);
        if (it == m_byId.cend())
            return std::nullopt;
    }
    return *it;
}

std::optional<DesktopEntry> DesktopEntryIndex::entryForStartupWMClass(const QString &wmClass)
{
    if (wmClass.isEmpty())
        return std::nullopt;
    ensureLoaded(false);
    if (!m_idByWMClass.contains(wmClass))
        ensureLoaded(true);
    const QString id = m_idByWMClass.value(wmClass);
    return id.isEmpty() ? std::nullopt : entryForId(id);
}

std::optional<DesktopEntry> DesktopEntryIndex::entryForPath(const QString &path)
{
    ensureLoaded(false);
    const QString id = m_idByPath.value(path);
    if (!id.isEmpty())
        return entryForId(id);
    return parse(path, QFileInfo(path).completeBaseName());
}

std::optional<DesktopEntry> DesktopEntryIndex::entryForExecutable(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    ensureLoaded(false);
    if (!m_idsByExecutable.contains(fileName))
        ensureLoaded(true);
    const QStringList ids = m_idsByExecutable.value(fileName);
    return ids.size() == 1 ? entryForId(ids.first()) : std::nullopt;
}

std::optional<DesktopEntry> DesktopEntryIndex::defaultApplication(const QString &mimeType)
{
    for (const QString &file : std::as_const(m_mimeAppsFiles)) {
        const QHash<QString, QString> defaults = DesktopKeyFile::readGroup(file, QStringLiteral("Default Applications"));
        const QStringList candidates = defaults.value(mimeType).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString candidate : candidates) {
            candidate = candidate.trimmed();
            if (candidate.endsWith(QLatin1String(".desktop")))
                candidate.chop(int(qstrlen(".desktop")));
            if (auto entry = entryForId(candidate))
                return entry;
        }
    }
    return std::nullopt;
}

} // namespace tallowmark
