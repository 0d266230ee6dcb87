#include "transfer/MarkdownExportFormat.h"

#include "transfer/BackupPackagePaths.h"
#include "transfer/TransferDestination.h"
#include "transfer/TransferFileNames.h"

#include "store/TallowMarkDatabaseError.h"

#include <QStringEncoder>
#include <QStringList>

namespace tallowmark::MarkdownExportFormat {

namespace {

bool isWebsite(std::optional<AppContextType> kind)
{
    return kind == AppContextType::browserDomain || kind == AppContextType::browserURL;
}

} // namespace

QString readableContextType(const QString &storedType)
{
    const std::optional<AppContextType> kind = storedContextTypeText.parse(storedType);
    if (kind == AppContextType::project)
        return QStringLiteral("Project");
    if (isWebsite(kind))
        return QStringLiteral("Website");
    if (kind == AppContextType::global)
        return QStringLiteral("Global");
    return QStringLiteral("App");
}

QString folderName(const QString &storedType)
{
    const std::optional<AppContextType> kind = storedContextTypeText.parse(storedType);
    if (kind == AppContextType::project)
        return QStringLiteral("Projects");
    if (isWebsite(kind))
        return QStringLiteral("Websites");
    return QStringLiteral("Apps");
}

std::optional<QString> domainForContext(const ContextRecord &context)
{
    if (context.key.startsWith(QLatin1String("domain:")))
        return context.key.mid(7);
    if (context.key.startsWith(QLatin1String("url:")))
        return context.key.mid(4);
    return std::nullopt;
}

QString markdownDocument(const ContextRecord &context, const std::vector<NoteRecord> &notes,
                         const QHash<QString, std::vector<AttachmentRecord>> &attachmentsByNoteID,
                         const QString &mediaDirectory, const FileManager &fileManager, MediaCounts *counts)
{
    std::vector<const NoteRecord *> plainNotes, tasks, links, media;
    for (const NoteRecord &note : notes) {
        if (note.archivedAt)
            continue;
        switch (note.type) {
        case NoteType::note:
            plainNotes.push_back(&note);
            break;
        case NoteType::task:
            tasks.push_back(&note);
            break;
        case NoteType::link:
            links.push_back(&note);
            break;
        case NoteType::media:
            media.push_back(&note);
            break;
        }
    }

    QStringList lines;
    lines << QStringLiteral("# ") + context.title;
    lines << QStringLiteral("Type: ") + readableContextType(context.type);
    if (isWebsite(context.contextType())) {
        if (const auto domain = domainForContext(context))
            lines << QStringLiteral("Domain: ") + *domain;
    }
    if (context.subtitle && !context.subtitle->isEmpty())
        lines << QStringLiteral("Subtitle: ") + *context.subtitle;
    lines << QString();

    if (!plainNotes.empty()) {
        lines << QStringLiteral("## Notes");
        for (const NoteRecord *note : plainNotes)
            lines << QStringLiteral("- ") + note->content;
        lines << QString();
    }
    if (!tasks.empty()) {
        lines << QStringLiteral("## Tasks");
        for (const NoteRecord *task : tasks)
            lines << QStringLiteral("- [") + (task->completed ? QStringLiteral("x") : QStringLiteral(" "))
                    + QStringLiteral("] ") + task->content;
        lines << QString();
    }
    if (!links.empty()) {
        lines << QStringLiteral("## Links");
        for (const NoteRecord *link : links) {
            const QString label = link->linkTitle ? *link->linkTitle
                : link->domain                    ? *link->domain
                : link->url                       ? *link->url
                                                  : link->content;
            if (link->url && !link->url->isEmpty())
                lines << QStringLiteral("- [") + label + QStringLiteral("](") + *link->url + QStringLiteral(")");
            else
                lines << QStringLiteral("- ") + label;
        }
        lines << QString();
    }
    if (!media.empty()) {
        lines << QStringLiteral("## Media");
        for (const NoteRecord *item : media) {
            const std::vector<AttachmentRecord> attachments = attachmentsByNoteID.value(item->id);
            const auto unavailable = [&] {
                if (counts)
                    ++counts->missing;
                lines << (item->content.isEmpty() ? QStringLiteral("- Media file unavailable")
                                                  : QStringLiteral("- ") + item->content
                                                        + QStringLiteral(" (media file unavailable)"));
            };
            if (attachments.empty())
                unavailable();
            for (const AttachmentRecord &attachment : attachments) {
                const QString name = TransferFileNames::bundleAssetName(
                    context.id + QLatin1Char('-') + attachment.id, attachment.filePath,
                    TransferFileNames::mimeExtension(attachment.mimeType));
                // Ids from an older backup that are no plain file names, or make too long a name, get no copy.
                if (!BackupPackagePaths::isSafeIdentifier(context.id) || !BackupPackagePaths::isSafeIdentifier(attachment.id)
                    || !TransferFileNames::fitsFileName(name) || !TransferDestination::isFile(attachment.filePath)) {
                    unavailable();
                    continue;
                }
                TransferDestination::copyItemIfPresent(attachment.filePath, mediaDirectory + QLatin1Char('/') + name,
                                                       fileManager);
                QString alternative = item->content.isEmpty() ? context.title : item->content;
                alternative.replace(QLatin1String("]"), QLatin1String("\\]"));
                lines << QStringLiteral("![") + alternative + QStringLiteral("](../Media/") + name + QStringLiteral(")");
                if (counts)
                    ++counts->copied;
            }
        }
        lines << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

QByteArray encoded(const QString &document)
{
    // Stateless: a half pair at the very end is an error too, not kept back for text that never comes.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray bytes = utf8(document);
    if (utf8.hasError())
        throw TallowMarkDatabaseError::unavailable(QStringLiteral("Markdown export could not be encoded."));
    return bytes;
}

} // namespace tallowmark::MarkdownExportFormat
