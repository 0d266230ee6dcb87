#include "transfer/TallowMarkExportBundle.h"

#include "store/RecordHashing.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "transfer/BackupDocumentWriter.h"
#include "transfer/BackupJson.h"
#include "transfer/BackupPackagePaths.h"
#include "transfer/TallowMarkImportError.h"

#include "store/KeyedDocument.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace tallowmark {

namespace {

[[noreturn]] void unreadable()
{
    throw TallowMarkImportError::unreadableBackupPayload();
}

QJsonValue requiredMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        unreadable();
    return value;
}

// What a record of the array under `key` is, in the user's words.
QString recordKind(const char *key)
{
    const QLatin1String array(key);
    if (array == QLatin1String("contexts"))
        return QStringLiteral("context");
    if (array == QLatin1String("notes"))
        return QStringLiteral("item");
    if (array == QLatin1String("attachments"))
        return QStringLiteral("attachment");
    if (array == QLatin1String("projects"))
        return QStringLiteral("project");
    return QStringLiteral("project link");
}

template <typename R>
std::vector<R> decodedArray(const QJsonObject &document, const char *key, const KeyedDateCoding &dates,
                            const std::function<void()> &recordDecoded)
{
    const QJsonValue value = requiredMember(document, key);
    if (!value.isArray())
        unreadable();
    std::vector<R> records;
    const QJsonArray array = value.toArray();
    records.reserve(static_cast<size_t>(array.size()));
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            unreadable();
        const QJsonObject object = element.toObject();
        try {
            records.push_back(R::decode(object, dates));
        } catch (const RecordDecodingError &error) {
            // One bad record refuses the whole backup; the user is told which and why.
            const QJsonValue id = object.value(QLatin1String("id"));
            throw TallowMarkImportError::unreadableRecord(recordKind(key), id.isString() ? id.toString() : QString(),
                                                          records.size() + 1, QString::fromUtf8(error.what()));
        }
        recordDecoded();
    }
    return records;
}

bool allIdentifiersSafe(const TallowMarkExportBundle &bundle)
{
    using BackupPackagePaths::isSafeIdentifier;
    const auto safeOptional = [](const std::optional<QString> &id) { return !id || isSafeIdentifier(*id); };
    for (const ContextRecord &context : bundle.contexts) {
        if (!isSafeIdentifier(context.id))
            return false;
    }
    for (const NoteRecord &note : bundle.notes) {
        if (!isSafeIdentifier(note.id) || !isSafeIdentifier(note.contextId) || !safeOptional(note.projectId))
            return false;
    }
    for (const TallowMarkBackupAttachmentRecord &attachment : bundle.attachments) {
        if (!isSafeIdentifier(attachment.id) || !isSafeIdentifier(attachment.noteId)
            || !isSafeIdentifier(attachment.contextId))
            return false;
    }
    for (const ProjectRecord &project : bundle.projects) {
        if (!isSafeIdentifier(project.id))
            return false;
    }
    for (const TallowMarkContextProjectLinkRecord &link : bundle.contextProjectLinks) {
        if (!isSafeIdentifier(link.id) || !isSafeIdentifier(link.contextId) || !isSafeIdentifier(link.projectId))
            return false;
    }
    return true;
}

} // namespace

TallowMarkExportBundle::AppMetadata TallowMarkExportBundle::AppMetadata::current()
{
    return {TallowMarkReleaseConfiguration::resolvedDisplayName(), TallowMarkReleaseConfiguration::resolvedShortVersion(),
            TallowMarkReleaseConfiguration::resolvedString(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("1"))};
}

KeyedDateCoding TallowMarkExportBundle::dateCoding()
{
    return {[](const QDateTime &date) { return QJsonValue(BackupJson::formatDate(date)); },
            [](const QJsonValue &value) -> std::optional<QDateTime> {
                if (!value.isString())
                    return std::nullopt;
                return BackupJson::parseDate(value.toString());
            }};
}

QByteArray TallowMarkExportBundle::encoded() const
{
    return encodedPieces(encodedRecordArrays()).join();
}

TallowMarkExportBundle::EncodedRecordArrays
TallowMarkExportBundle::encodedRecordArrays(const BackupDocumentWriter::RecordWritten &written) const
{
    constexpr int memberDepth = 1;
    EncodedRecordArrays parts;
    // In this order, so that the records are counted in the order they are written.
    parts.contexts = {BackupDocumentWriter::contexts(contexts, memberDepth, written)};
    parts.notes = {BackupDocumentWriter::notes(notes, memberDepth, written)};
    parts.attachments = {BackupDocumentWriter::attachments(attachments, memberDepth, written)};
    parts.projects = {BackupDocumentWriter::projects(projects, memberDepth, written)};
    parts.contextProjectLinks = {BackupDocumentWriter::contextProjectLinks(contextProjectLinks, memberDepth, written)};
    return parts;
}

QByteArrayList TallowMarkExportBundle::encodedPieces(const EncodedRecordArrays &parts) const
{
    const KeyedDateCoding dates = dateCoding();
    constexpr int memberDepth = 1;
    const QJsonObject appObject{{QStringLiteral("name"), app.name},
                                {QStringLiteral("version"), app.version},
                                {QStringLiteral("build"), app.build}};
    return BackupJson::writeObject(
        {{QStringLiteral("schemaVersion"), {BackupJson::writeValue(schemaVersion, memberDepth)}},
         {QStringLiteral("exportedAt"), {BackupJson::writeValue(dates.encode(exportedAt), memberDepth)}},
         {QStringLiteral("app"), {BackupJson::writeValue(appObject, memberDepth)}},
         {QStringLiteral("contexts"), parts.contexts},
         {QStringLiteral("notes"), parts.notes},
         {QStringLiteral("attachments"), parts.attachments},
         {QStringLiteral("projects"), parts.projects},
         {QStringLiteral("contextProjectLinks"), parts.contextProjectLinks}},
        0);
}

TallowMarkExportBundle TallowMarkExportBundle::decoded(const QByteArray &data, const RecordDecoded &recordDecoded)
{
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        unreadable();
    const QJsonObject document = json.object();
    const KeyedDateCoding dates = dateCoding();

    TallowMarkExportBundle bundle;
    qint64 recordsDone = 0;
    qint64 recordsWhole = 0;
    for (const char *key : {"contexts", "notes", "attachments", "projects", "contextProjectLinks"})
        recordsWhole += document.value(QLatin1String(key)).toArray().size();
    const std::function<void()> counted = [&] {
        if (recordDecoded)
            recordDecoded(++recordsDone, recordsWhole);
    };
    try {
        const QJsonValue version = requiredMember(document, "schemaVersion");
        const double number = version.toDouble();
        if (!version.isDouble() || std::trunc(number) != number)
            unreadable();
        bundle.schemaVersion = version.toInteger();
        bundle.exportedAt = KeyedDocument::requireDate(document, "exportedAt", dates);
        const QJsonValue app = requiredMember(document, "app");
        if (!app.isObject())
            unreadable();
        const QJsonObject appObject = app.toObject();
        bundle.app = {KeyedDocument::requireText(appObject, "name"), KeyedDocument::requireText(appObject, "version"),
                      KeyedDocument::requireText(appObject, "build")};
        bundle.contexts = decodedArray<ContextRecord>(document, "contexts", dates, counted);
        bundle.notes = decodedArray<NoteRecord>(document, "notes", dates, counted);
        bundle.attachments = decodedArray<TallowMarkBackupAttachmentRecord>(document, "attachments", dates, counted);
        bundle.projects = decodedArray<ProjectRecord>(document, "projects", dates, counted);
        bundle.contextProjectLinks = decodedArray<TallowMarkContextProjectLinkRecord>(document, "contextProjectLinks", dates, counted);
    } catch (const TallowMarkImportError &) {
        throw;
    } catch (const std::exception &) {
        unreadable();
    }
    if (!allIdentifiersSafe(bundle))
        unreadable();
    return bundle;
}

size_t qHash(const TallowMarkExportBundle::AppMetadata &app, size_t seed)
{
    return RecordHashing::Hasher(seed).add(app.name).add(app.version).add(app.build).result();
}

size_t qHash(const TallowMarkExportBundle &bundle, size_t seed)
{
    RecordHashing::Hasher hasher(seed);
    hasher.add(bundle.schemaVersion).add(bundle.exportedAt);
    hasher.add(qHash(bundle.app));
    const auto addAll = [&hasher](const auto &records) {
        hasher.add(records.size());
        for (const auto &record : records)
            hasher.add(qHash(record));
    };
    addAll(bundle.contexts);
    addAll(bundle.notes);
    addAll(bundle.attachments);
    addAll(bundle.projects);
    addAll(bundle.contextProjectLinks);
    return hasher.result();
}

} // namespace tallowmark
