#include "TransferFixtures.h"

#include "store/TallowMarkDatabaseError.h"
#include "support/FakeFileDialogs.h"
#include "support/RecordingSystemLog.h"
#include "support/ScopedLanguage.h"
#include "support/ScriptedFileManager.h"
#include "transfer/ExportService.h"
#include "transfer/TallowMarkExportBundle.h"
#include "transfer/TransferDestination.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace tallowmark;
using namespace tallowmark::transfertest;

namespace {

// Fails the copy of one source file; copies run on several threads.
class ExportBackupTest : public testing::Test {
protected:
    QString out(const QString &relative = {}) const
    {
        return m_out.path() + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }

    // A small store with every optional field both present and absent.
    void fillSmallStore()
    {
        ProjectRecord myApp = project(QStringLiteral("P1"), QStringLiteral("My App"), QStringLiteral("my-app"),
                                      at(1, 9, 0, 0, 250));
        myApp.color = QStringLiteral("#ff0000");
        m_store.insert(myApp);

        ContextRecord full = context(QStringLiteral("C1"), QStringLiteral("project"), QStringLiteral("project:my-app"),
                                     QStringLiteral("My App"), at(1, 9, 0, 1));
        full.subtitle = QStringLiteral("Project");
        full.iconPath = QStringLiteral("/icons/x.png");
        full.sourceAppBundleId = QStringLiteral("com.microsoft.VSCode");
        full.sourceAppName = QStringLiteral("Code");
        full.updatedAt = at(1, 9, 30);
        full.lastSeenAt = at(1, 10, 15, 30, 750);
        m_store.insert(full);
        m_store.insert(context(QStringLiteral("C2"), QStringLiteral("browser_domain"), QStringLiteral("domain:example.com"),
                               QStringLiteral("example.com"), at(1, 9, 0, 2)));
        m_store.insert(TallowMarkContextProjectLinkRecord{QStringLiteral("L1"), QStringLiteral("C1"), QStringLiteral("P1"),
                                                          at(1, 9, 0, 3)});

        NoteRecord shipIt = note(QStringLiteral("N1"), QStringLiteral("C1"), NoteType::note,
                                 QStringLiteral("Ship it / today \"now\""), at(1, 9, 1));
        shipIt.projectId = QStringLiteral("P1");
        m_store.insert(shipIt);
        NoteRecord done = note(QStringLiteral("N2"), QStringLiteral("C1"), NoteType::task, QStringLiteral("Done"), at(1, 9, 2));
        done.completed = true;
        done.pinned = true;
        done.archivedAt = at(1, 12, 0);
        m_store.insert(done);
        NoteRecord link = note(QStringLiteral("N3"), QStringLiteral("C2"), NoteType::link, QStringLiteral("https://example.com/a?b=1"),
                               at(1, 9, 3));
        link.url = QStringLiteral("https://example.com/a?b=1");
        link.domain = QStringLiteral("example.com");
        link.linkTitle = QStringLiteral("Example");
        link.faviconPath = QStringLiteral("/fav/e.png");
        m_store.insert(link);
        m_store.insert(note(QStringLiteral("N4"), QStringLiteral("C1"), NoteType::media, QStringLiteral("Screenshot"), at(1, 9, 4)));
        m_store.insert(note(QStringLiteral("N5"), QStringLiteral("C2"), NoteType::media, QString(), at(1, 9, 5)));
        m_store.insert(note(QStringLiteral("N6"), QStringLiteral("C2"), NoteType::media, QString(), at(1, 9, 6)));

        writeFile(m_store.support(QStringLiteral("Attachments/ABC.JPG")), "jpeg bytes");
        writeFile(m_store.support(QStringLiteral("Thumbnails/a1.png")), "thumb bytes");
        writeFile(m_store.support(QStringLiteral("Attachments/noext")), "heic bytes");
        AttachmentRecord first = attachment(QStringLiteral("A1"), QStringLiteral("N4"), QStringLiteral("C1"),
                                            m_store.support(QStringLiteral("Attachments/ABC.JPG")),
                                            m_store.support(QStringLiteral("Thumbnails/a1.png")), QStringLiteral("image/jpeg"),
                                            at(1, 9, 4));
        first.width = 640;
        first.height = 480;
        first.fileSize = 10;
        m_store.insert(first);
        m_store.insert(attachment(QStringLiteral("A2"), QStringLiteral("N5"), QStringLiteral("C2"),
                                  m_store.support(QStringLiteral("Attachments/noext")),
                                  m_store.support(QStringLiteral("Thumbnails/gone.png")), QStringLiteral("IMAGE/HEIC"),
                                  at(1, 9, 5)));
        m_store.insert(attachment(QStringLiteral("A3"), QStringLiteral("N6"), QStringLiteral("C2"),
                                  m_store.support(QStringLiteral("Attachments/gone.png")), std::nullopt,
                                  QStringLiteral("image/png"), at(1, 9, 6)));
    }

    FixedInfoDictionary m_info;
    QTemporaryDir m_out;
    TemporaryStore m_store;
    ManualClock m_clock{at(2, 8, 30, 5, 999)};
    FakeFileDialogs m_dialogs;
    TransferPool m_pool;
    ExportService m_service{*m_store.manager, m_store.fileManager, m_dialogs, m_pool, m_clock};
    ProgressRecorder m_progress;
    QObject m_receiver;
};

} // namespace

TEST_F(ExportBackupTest, WritesTheGoldenDocumentAndCopiesWhatExists)
{
    fillSmallStore();
    const QString destination = out(QStringLiteral("b.tallowmarkbackup"));

    const TallowMarkExportResult result = m_service.exportJSONBackupSync(destination, m_progress.handler());

    // A3's image is gone: its entry stays, it is not counted among the images written.
    EXPECT_EQ(result, (TallowMarkExportResult{destination, 2, 6, 2, 0, 1}));
    EXPECT_EQ(tree(destination), (QStringList{QStringLiteral("attachments/"), QStringLiteral("attachments/A1.JPG"),
                                              QStringLiteral("attachments/A2.heic"), QStringLiteral("data.json"),
                                              QStringLiteral("thumbnails/"),
                                              QStringLiteral("thumbnails/A1-thumbnail.png")}));
    EXPECT_EQ(readFile(destination + QStringLiteral("/attachments/A1.JPG")), QByteArray("jpeg bytes"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/thumbnails/A1-thumbnail.png")), QByteArray("thumb bytes"));
    EXPECT_EQ(tree(out()), QStringList{QStringLiteral("b.tallowmarkbackup/")} + [&] {
        QStringList inside;
        for (const QString &entry : tree(destination))
            inside.append(QStringLiteral("b.tallowmarkbackup/") + entry);
        return inside;
    }()) << "no staging folder left beside it";

    const QByteArray golden = R"({
  "app" : {
    "build" : "45",
    "name" : "TallowMark",
    "version" : "1.2.3"
  },
  "attachments" : [
    {
      "bundleFilePath" : "attachments\/A1.JPG",
      "bundleThumbnailPath" : "thumbnails\/A1-thumbnail.png",
      "contextId" : "C1",
      "createdAt" : "2025-03-01T09:04:00Z",
      "fileSize" : 10,
      "height" : 480,
      "id" : "A1",
      "mimeType" : "image\/jpeg",
      "noteId" : "N4",
      "originalFilename" : "ABC.JPG",
      "updatedAt" : "2025-03-01T09:04:00Z",
      "width" : 640
    },
    {
      "bundleFilePath" : "attachments\/A2.heic",
      "contextId" : "C2",
      "createdAt" : "2025-03-01T09:05:00Z",
      "id" : "A2",
      "mimeType" : "IMAGE\/HEIC",
      "noteId" : "N5",
      "originalFilename" : "noext",
      "updatedAt" : "2025-03-01T09:05:00Z"
    },
    {
      "contextId" : "C2",
      "createdAt" : "2025-03-01T09:06:00Z",
      "id" : "A3",
      "mimeType" : "image\/png",
      "noteId" : "N6",
      "originalFilename" : "gone.png",
      "updatedAt" : "2025-03-01T09:06:00Z"
    }
  ],
  "contextProjectLinks" : [
    {
      "context_id" : "C1",
      "created_at" : "2025-03-01T09:00:03Z",
      "id" : "L1",
      "project_id" : "P1"
    }
  ],
  "contexts" : [
    {
      "created_at" : "2025-03-01T09:00:01Z",
      "id" : "C1",
      "key" : "project:my-app",
      "last_seen_at" : "2025-03-01T10:15:30Z",
      "source_app_bundle_id" : "com.microsoft.VSCode",
      "source_app_name" : "Code",
      "subtitle" : "Project",
      "title" : "My App",
      "type" : "project",
      "updated_at" : "2025-03-01T09:30:00Z"
    },
    {
      "created_at" : "2025-03-01T09:00:02Z",
      "id" : "C2",
      "key" : "domain:example.com",
      "title" : "example.com",
      "type" : "browser_domain",
      "updated_at" : "2025-03-01T09:00:02Z"
    }
  ],
  "exportedAt" : "2025-03-02T08:30:05Z",
  "notes" : [
    {
      "completed" : false,
      "content" : "Ship it \/ today \"now\"",
      "context_id" : "C1",
      "created_at" : "2025-03-01T09:01:00Z",
      "format" : "plain",
      "id" : "N1",
      "pinned" : false,
      "project_id" : "P1",
      "type" : "note",
      "updated_at" : "2025-03-01T09:01:00Z"
    },
    {
      "archived_at" : "2025-03-01T12:00:00Z",
      "completed" : true,
      "content" : "Done",
      "context_id" : "C1",
      "created_at" : "2025-03-01T09:02:00Z",
      "format" : "plain",
      "id" : "N2",
      "pinned" : true,
      "type" : "task",
      "updated_at" : "2025-03-01T09:02:00Z"
    },
    {
      "completed" : false,
      "content" : "https:\/\/example.com\/a?b=1",
      "context_id" : "C2",
      "created_at" : "2025-03-01T09:03:00Z",
      "domain" : "example.com",
      "format" : "plain",
      "id" : "N3",
      "link_title" : "Example",
      "pinned" : false,
      "type" : "link",
      "updated_at" : "2025-03-01T09:03:00Z",
      "url" : "https:\/\/example.com\/a?b=1"
    },
    {
      "completed" : false,
      "content" : "Screenshot",
      "context_id" : "C1",
      "created_at" : "2025-03-01T09:04:00Z",
      "format" : "plain",
      "id" : "N4",
      "pinned" : false,
      "type" : "media",
      "updated_at" : "2025-03-01T09:04:00Z"
    },
    {
      "completed" : false,
      "content" : "",
      "context_id" : "C2",
      "created_at" : "2025-03-01T09:05:00Z",
      "format" : "plain",
      "id" : "N5",
      "pinned" : false,
      "type" : "media",
      "updated_at" : "2025-03-01T09:05:00Z"
    },
    {
      "completed" : false,
      "content" : "",
      "context_id" : "C2",
      "created_at" : "2025-03-01T09:06:00Z",
      "format" : "plain",
      "id" : "N6",
      "pinned" : false,
      "type" : "media",
      "updated_at" : "2025-03-01T09:06:00Z"
    }
  ],
  "projects" : [
    {
      "color" : "#ff0000",
      "created_at" : "2025-03-01T09:00:00Z",
      "id" : "P1",
      "name" : "My App",
      "normalized_name" : "my-app",
      "updated_at" : "2025-03-01T09:00:00Z"
    }
  ],
  "schemaVersion" : 1
})";
    EXPECT_EQ(readFile(destination + QStringLiteral("/data.json")), golden);

    // Three attachments, two thumbnail paths, each record (the attachments' too), one document:
    // T = 6 + the records. The missing thumbnail sends no step, so the last one stops one short of T.
    const TallowMarkExportBundle bundle = TallowMarkExportBundle::decoded(golden);
    const qint64 records = qint64(bundle.contexts.size() + bundle.notes.size() + bundle.attachments.size()
                                  + bundle.projects.size() + bundle.contextProjectLinks.size());
    ASSERT_GT(records, 0);
    const qint64 total = 6 + records;
    const auto &steps = m_progress.delivered();
    ASSERT_EQ(qint64(steps.size()), 6 + records);
    const QString title = QStringLiteral("Exporting JSON backup");
    const auto kind = TallowMarkDataTransferProgress::Kind::exportJSONBackup;
    const QString copying = QStringLiteral("Copying media and thumbnails…");
    const QString writing = QStringLiteral("Writing backup bundle…");
    // The records are written as they are read, before any image is copied.
    EXPECT_EQ(steps[0], (TallowMarkDataTransferProgress{kind, title, QStringLiteral("Preparing your local TallowMark backup…"), 0, total}));
    for (qint64 record = 1; record <= records; ++record)
        EXPECT_EQ(steps[size_t(record)], (TallowMarkDataTransferProgress{kind, title, writing, record, total}));
    for (qint64 file = 1; file <= 4; ++file)
        EXPECT_EQ(steps[size_t(records + file)], (TallowMarkDataTransferProgress{kind, title, copying, records + file, total}));
    EXPECT_EQ(steps.back(), (TallowMarkDataTransferProgress{kind, title, writing, 5 + records, total}));
}

TEST_F(ExportBackupTest, EmptyStoreGivesEmptyFoldersAndTwoSteps)
{
    const QString destination = out(QStringLiteral("empty.tallowmarkbackup"));
    const TallowMarkExportResult result = m_service.exportJSONBackupSync(destination, m_progress.handler());

    EXPECT_EQ(result, (TallowMarkExportResult{destination, 0, 0, 0}));
    EXPECT_EQ(tree(destination), (QStringList{QStringLiteral("attachments/"), QStringLiteral("data.json"),
                                              QStringLiteral("thumbnails/")}));
    const TallowMarkExportBundle bundle = TallowMarkExportBundle::decoded(readFile(destination + QStringLiteral("/data.json")));
    EXPECT_EQ(bundle.schemaVersion, 1);
    EXPECT_EQ(bundle.app, (TallowMarkExportBundle::AppMetadata{QStringLiteral("TallowMark"), QStringLiteral("1.2.3"),
                                                               QStringLiteral("45")}));
    EXPECT_TRUE(bundle.contexts.empty() && bundle.notes.empty() && bundle.attachments.empty() && bundle.projects.empty()
                && bundle.contextProjectLinks.empty());
    EXPECT_EQ(m_progress.completedCounts(), (std::vector<qint64>{0, 1}));
    EXPECT_EQ(m_progress.delivered().back().totalUnitCount, 1);
}

TEST_F(ExportBackupTest, NamesTooLongForAFileKeepTheirEntryButNotTheirFiles)
{
    // Taken in by an import that did not yet bound the length of ids, or from a package whose
    // file names end in long extensions.
    const QString longId(300, QLatin1Char('a'));
    const QString longExtension = QStringLiteral("t.") + QString(250, QLatin1Char('x'));
    m_store.insert(context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0)));
    m_store.insert(note(QStringLiteral("N1"), QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 1)));
    writeFile(m_store.support(QStringLiteral("Attachments/a.png")), "png");
    writeFile(m_store.support(QStringLiteral("Thumbnails/") + longExtension), "thumb");
    m_store.insert(attachment(longId, QStringLiteral("N1"), QStringLiteral("C1"), m_store.support(QStringLiteral("Attachments/a.png")),
                              std::nullopt, QStringLiteral("image/png"), at(1, 9, 2)));
    m_store.insert(attachment(QStringLiteral("A2"), QStringLiteral("N1"), QStringLiteral("C1"),
                              m_store.support(QStringLiteral("Attachments/a.png")),
                              m_store.support(QStringLiteral("Thumbnails/") + longExtension), QStringLiteral("image/png"),
                              at(1, 9, 3)));

    const QString destination = out(QStringLiteral("b.tallowmarkbackup"));
    m_service.exportJSONBackupSync(destination, {});

    EXPECT_EQ(tree(destination), (QStringList{QStringLiteral("attachments/"), QStringLiteral("attachments/A2.png"),
                                              QStringLiteral("data.json"), QStringLiteral("thumbnails/")}));
    const QJsonArray entries = QJsonDocument::fromJson(readFile(destination + QStringLiteral("/data.json")))
                                   .object()
                                   .value(QStringLiteral("attachments"))
                                   .toArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).toObject().value(QStringLiteral("id")).toString(), longId);
    EXPECT_FALSE(entries.at(0).toObject().contains(QStringLiteral("bundleFilePath")));
    EXPECT_EQ(entries.at(1).toObject().value(QStringLiteral("bundleFilePath")).toString(), QStringLiteral("attachments/A2.png"));
    EXPECT_FALSE(entries.at(1).toObject().contains(QStringLiteral("bundleThumbnailPath")));
}

TEST_F(ExportBackupTest, ReplacesAFormerPackageAndAPlainFile)
{
    const QString package = out(QStringLiteral("old.tallowmarkbackup"));
    writeFile(package + QStringLiteral("/data.json"), "old");
    writeFile(package + QStringLiteral("/attachments/stale.png"), "stale");
    const QString plainFile = out(QStringLiteral("file.tallowmarkbackup"));
    writeFile(plainFile, "plain");

    for (const QString &destination : {package, plainFile}) {
        SCOPED_TRACE(destination.toStdString());
        m_service.exportJSONBackupSync(destination, {});
        EXPECT_EQ(tree(destination), (QStringList{QStringLiteral("attachments/"), QStringLiteral("data.json"),
                                                  QStringLiteral("thumbnails/")}));
    }
    EXPECT_EQ(QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(ExportBackupTest, AFailureHalfwayLeavesTheDestinationAsItWas)
{
    fillSmallStore();
    const QString destination = out(QStringLiteral("b.tallowmarkbackup"));
    writeFile(destination + QStringLiteral("/data.json"), "old");
    ScriptedFileManager failing(m_store.applicationSupportBase());
    failing.failCopyFrom = ScriptedFileManager::named(QStringLiteral("noext")); // the second image
    ExportService service(*m_store.manager, failing, m_dialogs, m_pool, m_clock);
    RecordingSystemLog log;

    EXPECT_THROW(service.exportJSONBackupSync(destination, m_progress.handler()), FileManagerError);

    EXPECT_EQ(tree(out()), (QStringList{QStringLiteral("b.tallowmarkbackup/"), QStringLiteral("b.tallowmarkbackup/data.json")}))
        << "no staging left behind";
    EXPECT_EQ(readFile(destination + QStringLiteral("/data.json")), QByteArray("old"));
    EXPECT_EQ(log.standardOutput(), QStringList{QStringLiteral("[TallowMarkExport] export failed format=json error=disk full")});
    // Each of the ten records and the three images' rows, then the first image and its thumbnail.
    std::vector<qint64> sent(16);
    std::iota(sent.begin(), sent.end(), 0);
    EXPECT_EQ(m_progress.completedCounts(), sent) << "steps sent stay sent, no closing step";
}

TEST_F(ExportBackupTest, RefusesToReplaceAFolderThatIsNotOurs)
{
    // The second folder looks like a Markdown export at its top only.
    const QString destinations[] = {out(QStringLiteral("Documents")), out(QStringLiteral("Thesis"))};
    writeFile(destinations[0] + QStringLiteral("/thesis.tex"), "years of work");
    writeFile(destinations[1] + QStringLiteral("/Projects/thesis/ch1.tex"), "years of work");
    writeFile(destinations[1] + QStringLiteral("/Media/figure.png"), "figure");
    const QStringList before = tree(out());

    for (const QString &destination : destinations) {
        for (const bool markdown : {false, true}) {
            SCOPED_TRACE((markdown ? "markdown into " : "backup into ") + destination.toStdString());
            try {
                markdown ? m_service.exportMarkdownSync(destination, {}) : m_service.exportJSONBackupSync(destination, {});
                ADD_FAILURE() << "replaced";
            } catch (const TallowMarkDestinationError &error) {
                EXPECT_EQ(QString::fromUtf8(error.what()),
                          QStringLiteral("“%1” is a folder that is not a TallowMark backup or Markdown export, so it was not "
                                         "replaced. Choose another name.")
                              .arg(QFileInfo(destination).fileName()));
            }
            EXPECT_EQ(tree(out()), before);
        }
    }
}

TEST_F(ExportBackupTest, StagingLeftByACrashedExportIsSweptBeforeTheNext)
{
    const QString uuid = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    const QStringList stale{QStringLiteral(".TallowMarkBackup-") + uuid, QStringLiteral(".TallowMarkMarkdownExport-") + uuid,
                            QStringLiteral(".TallowMarkReplaced-") + uuid};
    for (const QString &name : stale)
        writeFile(out(name + QStringLiteral("/attachments/big.png")), "hundreds of MB");
    // Names that are not exactly ours, and a link that has our name, stay.
    const QStringList kept{QStringLiteral(".TallowMarkBackup-") + uuid.toLower(), QStringLiteral(".TallowMarkBackup-old"),
                           QStringLiteral("TallowMarkBackup-") + uuid, QStringLiteral(".TallowMarkBackup-") + uuid + QLatin1Char('x')};
    for (const QString &name : kept)
        writeFile(out(name + QStringLiteral("/mine.txt")), "mine");
    writeFile(out(QStringLiteral("target/mine.txt")), "mine");
    const QString link = QStringLiteral(".TallowMarkReplaced-0F8FAD5B-D9CB-469F-A165-70867728950F");
    ASSERT_TRUE(QFile::link(out(QStringLiteral("target")), out(link)));

    for (const bool markdown : {false, true}) {
        SCOPED_TRACE(markdown ? "markdown" : "backup");
        if (markdown)
            m_service.exportMarkdownSync(out(QStringLiteral("md")), {});
        else
            m_service.exportJSONBackupSync(out(QStringLiteral("b.tallowmarkbackup")), {});
        QStringList expected = kept + QStringList{QStringLiteral("target"), link, QStringLiteral("b.tallowmarkbackup")};
        if (markdown)
            expected.append(QStringLiteral("md"));
        expected.sort();
        EXPECT_EQ(QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name), expected);
        for (const QString &name : stale)
            writeFile(out(name + QStringLiteral("/attachments/big.png")), "hundreds of MB");
    }
    EXPECT_EQ(readFile(out(QStringLiteral("target/mine.txt"))), QByteArray("mine")) << "the link was not followed";
}

TEST_F(ExportBackupTest, AFormerPackageLeftAsideIsPutBackBeforeAnythingIsSwept)
{
    const QString destination = out(QStringLiteral("b.tallowmarkbackup"));
    m_service.exportJSONBackupSync(destination, {});
    const QByteArray former = readFile(destination + QStringLiteral("/data.json"));
    // A file system that cannot swap two folders (FAT, network shares): the former package goes
    // aside first. Here neither the new package nor the former one can then move to the
    // destination, which leaves what a crash between the two moves leaves.
    ScriptedFileManager noSwap(m_store.applicationSupportBase());
    noSwap.swapsItems = false;
    noSwap.failMoveFrom = [](const QString &path) {
        const QString name = QFileInfo(path).fileName();
        return name.startsWith(QLatin1String(".TallowMarkBackup-")) || name.startsWith(QLatin1String(".TallowMarkReplaced-"));
    };
    ExportService failing(*m_store.manager, noSwap, m_dialogs, m_pool, m_clock);
    EXPECT_THROW(failing.exportJSONBackupSync(destination, {}), FileManagerError);
    ASSERT_FALSE(QFileInfo::exists(destination));

    // The next export into that folder, under another name, sweeps it.
    m_service.exportJSONBackupSync(out(QStringLiteral("other.tallowmarkbackup")), {});

    EXPECT_EQ(readFile(destination + QStringLiteral("/data.json")), former);
    EXPECT_EQ(QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("b.tallowmarkbackup"), QStringLiteral("other.tallowmarkbackup")}))
        << "nothing hidden is left beside them";
}

TEST_F(ExportBackupTest, UnavailableStoreFailsBeforeWritingOrLogging)
{
    QTemporaryDir brokenBase;
    writeFile(brokenBase.filePath(QStringLiteral("TallowMark/tallowmark.sqlite")), "not a database at all, not at all");
    FileManager fileManager(brokenBase.path());
    DatabaseManager broken(fileManager, m_clock);
    ASSERT_FALSE(broken.queue());
    ExportService service(broken, fileManager, m_dialogs, m_pool, m_clock);
    RecordingSystemLog log;

    EXPECT_THROW(service.exportJSONBackupSync(out(QStringLiteral("b.tallowmarkbackup")), m_progress.handler()),
                 TallowMarkDatabaseError);
    EXPECT_THROW(service.exportMarkdownSync(out(QStringLiteral("md")), m_progress.handler()), TallowMarkDatabaseError);
    EXPECT_TRUE(tree(out()).isEmpty());
    EXPECT_TRUE(log.standardOutput().isEmpty());
    EXPECT_TRUE(m_progress.delivered().empty());
}

TEST_F(ExportBackupTest, SavePanelProposesANameAndCancelWritesNothing)
{
    std::optional<TransferOutcome<std::optional<TallowMarkExportResult>>> outcome;
    m_service.exportJSONBackup(&m_receiver, m_progress.handler(), [&](auto result) { outcome = std::move(result); });

    ASSERT_EQ(m_dialogs.saveRequests.size(), 1);
    const FileDialogs::SaveRequest &request = m_dialogs.saveRequests.constFirst();
    EXPECT_EQ(request.title, QStringLiteral("Export TallowMark Backup"));
    const QString date = m_clock.now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(request.proposedName, QStringLiteral("TallowMark Backup - ") + date + QStringLiteral(".tallowmarkbackup"));
    EXPECT_EQ(request.requiredExtension, QStringLiteral("tallowmarkbackup"));
    EXPECT_TRUE(request.canCreateDirectories);
    ASSERT_TRUE(outcome && outcome->has_value());
    EXPECT_FALSE(outcome->value().has_value()) << "cancel is no error";
    EXPECT_TRUE(m_progress.delivered().empty());
    EXPECT_TRUE(tree(out()).isEmpty());

    m_service.exportMarkdown(&m_receiver, m_progress.handler(), [&](auto result) { outcome = std::move(result); });
    EXPECT_EQ(m_dialogs.saveRequests.constLast().title, QStringLiteral("Export TallowMark Markdown"));
    EXPECT_EQ(m_dialogs.saveRequests.constLast().proposedName, QStringLiteral("TallowMark Markdown Export - ") + date);
    EXPECT_TRUE(m_dialogs.saveRequests.constLast().requiredExtension.isEmpty());
}

TEST_F(ExportBackupTest, TheSavePanelSpeaksTheUsersLanguage)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    m_service.exportJSONBackup(&m_receiver, m_progress.handler(), [](auto) {});
    m_service.exportMarkdown(&m_receiver, m_progress.handler(), [](auto) {});
    ASSERT_EQ(m_dialogs.saveRequests.size(), 2);
    const QString date = m_clock.now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    const FileDialogs::SaveRequest &backup = m_dialogs.saveRequests.constFirst();
    EXPECT_EQ(backup.title, QStringLiteral("TallowMark-Sicherung exportieren"));
    EXPECT_EQ(backup.proposedName, QStringLiteral("TallowMark-Sicherung - ") + date + QStringLiteral(".tallowmarkbackup"));
    EXPECT_EQ(backup.typeDescription, QStringLiteral("TallowMark-Sicherung"));
    EXPECT_EQ(m_dialogs.saveRequests.constLast().proposedName, QStringLiteral("TallowMark-Markdown-Export - ") + date);
    // The dialog's own fields and buttons: Qt's catalogue, which setup installs (qt6-translations-l10n).
    // Words whose English stayed the same from Qt 6.4 to 6.11 ("Look in:" became "&Look in:").
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "New Folder"), QStringLiteral("Neues Verzeichnis"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

TEST_F(ExportBackupTest, ChosenDestinationIsWrittenOnAWorkerAndReportedOnTheMainThread)
{
    fillSmallStore();
    m_dialogs.saveAnswer = out(QStringLiteral("chosen.tallowmarkbackup"));
    std::optional<TransferOutcome<std::optional<TallowMarkExportResult>>> outcome;
    std::size_t stepsBeforeResult = 0;
    m_service.exportJSONBackup(&m_receiver, m_progress.handler(), [&](auto result) {
        stepsBeforeResult = m_progress.steps->size();
        outcome = std::move(result);
    });
    EXPECT_FALSE(outcome) << "the work runs on a worker";
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));

    ASSERT_TRUE(outcome->has_value()) << TransferWork::description(outcome->error()).toStdString();
    ASSERT_TRUE(outcome->value().has_value());
    EXPECT_EQ(outcome->value()->destinationURL, *m_dialogs.saveAnswer);
    EXPECT_EQ(stepsBeforeResult, m_progress.delivered().size()) << "every step arrives before the result";
    EXPECT_GE(stepsBeforeResult, 6u);
    EXPECT_TRUE(QFileInfo(*m_dialogs.saveAnswer + QStringLiteral("/data.json")).isFile());
}

TEST_F(ExportBackupTest, NothingReachesAReceiverThatIsGone)
{
    fillSmallStore();
    const QString destination = out(QStringLiteral("late.tallowmarkbackup"));
    int calls = 0;
    auto receiver = std::make_unique<QObject>();
    m_service.exportJSONBackup(destination, receiver.get(), [&](const TallowMarkDataTransferProgress &) { ++calls; },
                               [&](TransferOutcome<TallowMarkExportResult>) { ++calls; });
    receiver.reset();

    // The export still runs to its end; only what it reports is dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(destination + QStringLiteral("/data.json")); }, 20000));
    m_pool.stopAndWait(); // past its last stop check, it ends normally and posts its outcome
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(ExportBackupTest, AStoppedExportLeavesNothingBehind)
{
    fillSmallStore();
    writeFile(out(QStringLiteral("b.tallowmarkbackup/data.json")), "old");
    std::stop_source stop;
    stop.request_stop();

    EXPECT_THROW(m_service.exportJSONBackupSync(out(QStringLiteral("b.tallowmarkbackup")), {}, stop.get_token()),
                 TransferCancelled);
    EXPECT_THROW(m_service.exportMarkdownSync(out(QStringLiteral("md")), {}, stop.get_token()), TransferCancelled);

    EXPECT_EQ(tree(out()), (QStringList{QStringLiteral("b.tallowmarkbackup/"), QStringLiteral("b.tallowmarkbackup/data.json")}))
        << "no staging left, the former package kept";
    EXPECT_EQ(readFile(out(QStringLiteral("b.tallowmarkbackup/data.json"))), QByteArray("old"));
}

// Another tool wrote a date past year 9999 into a context and an item: both exports go on without
// them (and without what belongs to the context), and say how many stored rows they left out.
TEST_F(ExportBackupTest, RowsThatCannotBeDecodedAreLeftOutAndCounted)
{
    fillSmallStore();
    m_store.manager->requireQueue()->write([](DatabaseConnection &db) {
        db.execute("UPDATE contexts SET created_at = '10000-01-01 00:00:00.000' WHERE id = 'C2'");
        db.execute("UPDATE notes SET updated_at = '10000-01-01 00:00:00.000' WHERE id = 'N4'");
    });

    for (const bool markdown : {false, true}) {
        SCOPED_TRACE(markdown ? "markdown" : "json");
        const QString destination = out(markdown ? QStringLiteral("md") : QStringLiteral("b.tallowmarkbackup"));
        TallowMarkExportResult result;
        ASSERT_NO_THROW(result = markdown ? m_service.exportMarkdownSync(destination, {})
                                          : m_service.exportJSONBackupSync(destination, {}));
        // The context C2 and the item N4 themselves; C2's items N3, N5, N6; N4's attachment A1, and
        // the attachments A2, A3 of N5, N6.
        EXPECT_EQ(result.skippedRowCount, 8);
        if (!markdown) {
            const TallowMarkExportBundle bundle =
                TallowMarkExportBundle::decoded(readFile(destination + QStringLiteral("/data.json")));
            EXPECT_EQ(bundle.contexts.size(), 1u);
            EXPECT_EQ(bundle.notes.size(), 2u);
            EXPECT_TRUE(bundle.attachments.empty());
            EXPECT_EQ(bundle.contextProjectLinks.size(), 1u);
        }
    }
}

// A store of many items without images shows its progress item by item, paced to what a person can
// follow: never more than a hundredth of the whole between two steps told, and not a step per item.
TEST_F(ExportBackupTest, ManyItemsAreToldAsTheyAreWrittenAHundredthAtATime)
{
    m_store.insert(context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"),
                           at(1, 9, 0)));
    constexpr int items = 3000;
    for (int i = 0; i < items; ++i)
        m_store.insert(note(QStringLiteral("N%1").arg(i), QStringLiteral("C1"), NoteType::note, QStringLiteral("item"),
                            at(1, 9, 1)));
    m_service.exportJSONBackupSync(out(QStringLiteral("many.tallowmarkbackup")), m_progress.handler());

    const std::vector<qint64> counts = m_progress.completedCounts();
    const qint64 total = m_progress.delivered().back().totalUnitCount;
    EXPECT_EQ(total, items + 2) << "each item, its context and the document";
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), total);
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_LE((counts[i] - counts[i - 1]) * 100, total) << "between step " << i - 1 << " and " << i;
    EXPECT_LE(counts.size(), 110u) << "paced, not a step per item";
}

// A document of many MB takes seconds to write to a busy disk: its writing is a phase of its own,
// told as its bytes go out, before the export's last step.
TEST_F(ExportBackupTest, ALargeDocumentIsToldAsItIsWritten)
{
    m_store.insert(context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"),
                           at(1, 9, 0)));
    constexpr int items = 40;
    const QString text(600'000, QLatin1Char('x'));
    for (int i = 0; i < items; ++i)
        m_store.insert(note(QStringLiteral("N%1").arg(i), QStringLiteral("C1"), NoteType::note, text, at(1, 9, 1)));
    const QString destination = out(QStringLiteral("large.tallowmarkbackup"));
    m_service.exportJSONBackupSync(destination, m_progress.handler());

    const auto &steps = m_progress.delivered();
    ASSERT_FALSE(steps.empty());
    const qint64 total = steps.back().totalUnitCount;
    EXPECT_EQ(total, items + 2);
    EXPECT_EQ(steps.back().completedUnitCount, total);
    std::vector<qint64> writing;
    for (const TallowMarkDataTransferProgress &step : steps) {
        if (step.totalUnitCount != total) {
            EXPECT_EQ(step.detail, QStringLiteral("Writing backup bundle…"));
            writing.push_back(step.completedUnitCount);
        }
    }
    ASSERT_GE(writing.size(), 10u) << "told as the document goes out";
    EXPECT_EQ(writing.front(), 0);
    EXPECT_EQ(writing.back(), steps[steps.size() - 2].totalUnitCount) << "the whole written before the last step";
    EXPECT_TRUE(std::ranges::is_sorted(writing));
    EXPECT_EQ(TallowMarkExportBundle::decoded(readFile(destination + QStringLiteral("/data.json"))).notes.size(), size_t(items));
}
