#include "support/TemporaryStore.h"

#include <QDir>

namespace tallowmark {

namespace {

DatabaseManager *openManager(const QString &base, FileManager &fileManager, const Clock &clock)
{
    if (auto prepare = std::exchange(TemporaryStore::prepareNextOpening, nullptr)) {
        const QString folder = QDir(base).filePath(QStringLiteral("TallowMark"));
        QDir().mkpath(folder);
        prepare(folder);
    }
    return new DatabaseManager(fileManager, clock);
}

} // namespace

TemporaryStore::TemporaryStore()
    : manager(openManager(m_base.path(), fileManager, clock))
    , contexts(std::make_unique<ContextRepository>(*manager, clock))
    , notes(std::make_unique<NoteRepository>(*manager, changes, clock))
    , attachments(std::make_unique<AttachmentRepository>(*manager, clock))
    , projects(std::make_unique<ProjectRepository>(*manager, clock))
{
}

QString TemporaryStore::databasePath() const
{
    return support(QStringLiteral("tallowmark.sqlite"));
}

QString TemporaryStore::support(const QString &relative) const
{
    const QString folder = QDir(m_base.path()).filePath(QStringLiteral("TallowMark"));
    return relative.isEmpty() ? folder : folder + QLatin1Char('/') + relative;
}

ResolvedContext TemporaryStore::resolved(const QString &key, const QString &title, AppContextType type,
                                         const std::optional<QString> &bundleIdentifier, const QString &appName)
{
    ResolvedContext context;
    context.contextType = type;
    context.contextKey = key;
    context.displayTitle = title;
    context.displaySubtitle = QStringLiteral("App notes");
    context.activeApp.appName = appName;
    context.activeApp.bundleIdentifier = bundleIdentifier;
    context.activeApp.processIdentifier = 42;
    return context;
}

ContextRecord TemporaryStore::makeContext(const QString &key)
{
    return contexts->getOrCreateContext(resolved(key, key.section(QLatin1Char(':'), 1)));
}

UnavailableStore::UnavailableStore()
{
    QDir(m_base.path()).mkpath(QStringLiteral("TallowMark/tallowmark.sqlite"));
    manager = std::make_unique<DatabaseManager>(fileManager, clock);
    contexts = std::make_unique<ContextRepository>(*manager, clock);
    notes = std::make_unique<NoteRepository>(*manager, changes, clock);
    attachments = std::make_unique<AttachmentRepository>(*manager, clock);
    projects = std::make_unique<ProjectRepository>(*manager, clock);
}

} // namespace tallowmark
