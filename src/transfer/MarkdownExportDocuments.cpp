#include "transfer/MarkdownExportDocuments.h"

#include "store/AttachmentFileLocation.h"
#include "store/MediaStorageService.h"
#include "transfer/BackupPackagePaths.h"
#include "transfer/MarkdownExportFormat.h"
#include "transfer/TransferDestination.h"
#include "transfer/TransferFileNames.h"

namespace tallowmark {

namespace {

void appendLine(QByteArray &text, const QString &line)
{
    text += MarkdownExportFormat::encoded(line);
    text += '\n';
}

// A section of the file: its heading, its lines, and the empty line after it.
void appendSection(QByteArray &text, const char *heading, const QByteArray &lines)
{
    if (lines.isEmpty())
        return;
    text += heading;
    text += lines;
    text += '\n';
}

} // namespace

void MarkdownExportDocuments::addContext(const ContextRecord &context)
{
    m_documentByContext.insert(context.id, static_cast<qsizetype>(m_documents.size()));
    m_documents.push_back({context, false, {}, {}, {}, {}, {}});
}

bool MarkdownExportDocuments::addAttachment(const AttachmentRecord &attachment)
{
    if (!m_documentByContext.contains(attachment.contextId))
        return false;
    m_imagesByItem[attachment.noteId].push_back({attachment.id, attachment.filePath, attachment.mimeType, std::nullopt});
    return true;
}

bool MarkdownExportDocuments::addItem(const NoteRecord &item)
{
    const auto found = m_documentByContext.constFind(item.contextId);
    if (found == m_documentByContext.constEnd())
        return false;
    Document &document = m_documents[static_cast<size_t>(*found)];
    if (!document.hasItems) {
        document.hasItems = true;
        ++m_documentCount;
    }
    // The item's images are its own from here on, whether or not it shows them.
    std::vector<Image> images = m_imagesByItem.take(item.id);
    if (item.archivedAt)
        return true;
    switch (item.type) {
    case NoteType::note:
        appendLine(document.notes, MarkdownExportFormat::noteLine(item));
        break;
    case NoteType::task:
        appendLine(document.tasks, MarkdownExportFormat::taskLine(item));
        break;
    case NoteType::link:
        appendLine(document.links, MarkdownExportFormat::linkLine(item));
        break;
    case NoteType::media:
        if (images.empty()) {
            appendLine(document.media, MarkdownExportFormat::unavailableMediaLine(item.content));
            ++m_missingWithoutImage;
        } else {
            m_imagesToLocate += static_cast<qint64>(images.size());
            document.pending.push_back({document.media.size(), item.content, std::move(images)});
        }
        break;
    }
    return true;
}

qint64 MarkdownExportDocuments::dropUnclaimedImages()
{
    qint64 unclaimed = 0;
    for (const std::vector<Image> &images : std::as_const(m_imagesByItem))
        unclaimed += static_cast<qint64>(images.size());
    m_imagesByItem.clear();
    return unclaimed;
}

void MarkdownExportDocuments::locateImages(const QString &dataFolder, const std::function<void()> &located)
{
    for (Document &document : m_documents) {
        for (PendingMedia &item : document.pending) {
            for (Image &image : item.images) {
                image.located = AttachmentFileLocation::located(image.filePath, dataFolder,
                                                                MediaStorageService::attachmentsFolderName);
                located();
            }
        }
    }
}

void MarkdownExportDocuments::forEachDocument(const QString &mediaDirectory, const FileManager &fileManager,
                                              MediaCounts &counts,
                                              const std::function<void(const ContextRecord &, const QByteArray &)> &write)
{
    counts.missing += std::exchange(m_missingWithoutImage, 0);
    for (Document &document : m_documents) {
        if (!document.hasItems)
            continue;
        write(document.context, text(document, mediaDirectory, fileManager, counts));
        document = Document{};
    }
}

QByteArray MarkdownExportDocuments::text(Document &document, const QString &mediaDirectory,
                                         const FileManager &fileManager, MediaCounts &counts) const
{
    const ContextRecord &context = document.context;
    // The media lines with the images' lines put in where their items came.
    QByteArray media;
    qsizetype copiedUpTo = 0;
    for (const PendingMedia &item : document.pending) {
        media += QByteArrayView(document.media).sliced(copiedUpTo, item.offset - copiedUpTo);
        copiedUpTo = item.offset;
        for (const Image &image : item.images) {
            const QString name = TransferFileNames::bundleAssetName(context.id + QLatin1Char('-') + image.attachmentId,
                                                                    image.filePath,
                                                                    TransferFileNames::mimeExtension(image.mimeType));
            // Ids from an older backup that are no plain file names, or make too long a name, get no copy.
            if (!BackupPackagePaths::isSafeIdentifier(context.id) || !BackupPackagePaths::isSafeIdentifier(image.attachmentId)
                || !TransferFileNames::fitsFileName(name) || !image.located || !TransferDestination::isFile(*image.located)) {
                appendLine(media, MarkdownExportFormat::unavailableMediaLine(item.content));
                ++counts.missing;
                continue;
            }
            TransferDestination::copyItemIfPresent(*image.located, mediaDirectory + QLatin1Char('/') + name, fileManager);
            appendLine(media, MarkdownExportFormat::imageLine(item.content, context.title, name));
            ++counts.copied;
        }
    }
    media += QByteArrayView(document.media).sliced(copiedUpTo);

    // Every block ends in an empty line; the file ends with the line break of the last line of text.
    QByteArray text = MarkdownExportFormat::encoded(MarkdownExportFormat::header(context));
    text += '\n';
    appendSection(text, "## Notes\n", document.notes);
    appendSection(text, "## Tasks\n", document.tasks);
    appendSection(text, "## Links\n", document.links);
    appendSection(text, "## Media\n", media);
    text.chop(1);
    return text;
}

} // namespace tallowmark
