#include "TransferFixtures.h"

#include "store/MediaLeftoverSweep.h"

#include "store/TallowMarkDatabaseError.h"
#include "support/FakeFileDialogs.h"
#include "support/RecordingSystemLog.h"
#include "support/ScriptedFileManager.h"
#include "transfer/ExportService.h"
#include "transfer/ImportService.h"
#include "transfer/PackageFile.h"
#include "transfer/TallowMarkExportBundle.h"
#include "transfer/TallowMarkImportError.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <iostream>

using namespace tallowmark;
using namespace tallowmark::transfertest;

namespace {

TallowMarkBackupAttachmentRecord backupAttachment(const QString &id, const QString &noteId, const QString &contextId,
                                                  std::optional<QString> file, std::optional<QString> thumbnail = {})
{
    return {id, noteId, contextId, QStringLiteral("image/png"), 4, 3, 5, QStringLiteral("orig.png"),
            std::move(file), std::move(thumbnail), at(1, 12, 0), at(1, 12, 0)};
}

void expectInvalidBundle(const std::function<void()> &work)
{
    try {
        work();
        ADD_FAILURE() << "no error";
    } catch (const TallowMarkImportError &error) {
        EXPECT_EQ(error.errorCase(), TallowMarkImportError::Case::invalidBackupBundle);
        EXPECT_EQ(error.errorDescription(),
                  QStringLiteral("That backup could not be opened. Choose a valid TallowMark backup bundle."));
    }
}

class ImportServiceTest : public testing::Test {
protected:
    QString path(const QString &relative) const { return m_work.filePath(relative); }

    // Writes a package by hand: the document plus the given files (relative path -> bytes).
    QString writePackage(const QString &name, const TallowMarkExportBundle &bundle,
                         const std::vector<std::pair<QString, QByteArray>> &files = {})
    {
        const QString root = path(name);
        QDir().mkpath(root + QStringLiteral("/attachments"));
        QDir().mkpath(root + QStringLiteral("/thumbnails"));
        writeFile(root + QStringLiteral("/data.json"), bundle.encoded());
        for (const auto &[relative, bytes] : files)
            writeFile(root + QLatin1Char('/') + relative, bytes);
        return root;
    }

    TallowMarkImportSummary import(const QString &source) { return m_service.importBackupSync(source, m_progress.handler()); }

    QStringList storedFiles() { return tree(m_target.support(QStringLiteral("Attachments"))) + tree(m_target.support(QStringLiteral("Thumbnails"))); }
    QStringList stagedFiles() const { return tree(m_target.support(QStringLiteral(".ImportStaging"))); }

    // One context with `count` media items whose attachments name the given package files.
    static TallowMarkExportBundle mediaBundle(int count, const QString &file, const std::optional<QString> &thumbnail)
    {
        TallowMarkExportBundle bundle;
        bundle.exportedAt = at(2, 0, 0);
        bundle.contexts = {context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0))};
        for (int i = 0; i < count; ++i) {
            const QString noteId = QStringLiteral("N%1").arg(i);
            bundle.notes.push_back(note(noteId, QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 1)));
            bundle.attachments.push_back(backupAttachment(QStringLiteral("A%1").arg(i), noteId, QStringLiteral("C1"), file, thumbnail));
        }
        return bundle;
    }

    qint64 rowCount()
    {
        qint64 rows = 0;
        for (const char *table : {"contexts", "notes", "attachments", "projects", "context_project_links"})
            rows += m_target.count(table);
        return rows;
    }

    QTemporaryDir m_work;
    TemporaryStore m_target;
    FakeFileDialogs m_dialogs;
    TransferPool m_pool;
    ImportService m_service{*m_target.manager, m_target.fileManager, m_dialogs, m_pool};
    ProgressRecorder m_progress;
    QObject m_receiver;
};

} // namespace

TEST_F(ImportServiceTest, ExportedStoreComesBackWholeAndASecondImportSkipsEverything)
{
    TemporaryStore source;
    source.insert(project(QStringLiteral("P1"), QStringLiteral("Work"), QStringLiteral("work"), at(1, 9, 0, 0, 500)));
    ContextRecord mail = context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:mail"), QStringLiteral("Mail"),
                                 at(1, 9, 1));
    mail.iconPath = QStringLiteral("/somewhere/icon.png");
    mail.lastSeenAt = at(1, 10, 15, 30, 750);
    source.insert(mail);
    source.insert(TallowMarkContextProjectLinkRecord{QStringLiteral("L1"), QStringLiteral("C1"), QStringLiteral("P1"), at(1, 9, 2)});
    NoteRecord link = note(QStringLiteral("N1"), QStringLiteral("C1"), NoteType::link, QStringLiteral("x"), at(1, 9, 3));
    link.projectId = QStringLiteral("P1");
    link.faviconPath = QStringLiteral("/somewhere/favicon.png");
    source.insert(link);
    source.insert(note(QStringLiteral("N2"), QStringLiteral("C1"), NoteType::media, QStringLiteral("shot"), at(1, 9, 4)));
    writeFile(source.support(QStringLiteral("Attachments/A1.png")), image("image"));
    writeFile(source.support(QStringLiteral("Thumbnails/A1.png")), image("thumb"));
    source.insert(attachment(QStringLiteral("A1"), QStringLiteral("N2"), QStringLiteral("C1"),
                             source.support(QStringLiteral("Attachments/A1.png")),
                             source.support(QStringLiteral("Thumbnails/A1.png")), QStringLiteral("image/png"), at(1, 9, 5)));
    FakeFileDialogs dialogs;
    ExportService exporter(*source.manager, source.fileManager, dialogs, m_pool, source.clock);
    const QString package = path(QStringLiteral("b.tallowmarkbackup"));
    exporter.exportJSONBackupSync(package, {});

    const TallowMarkImportSummary first = import(package);

    EXPECT_EQ(first, (TallowMarkImportSummary{1, 2, 1, 1, 1, 0}));
    const auto contexts = m_target.all<ContextRecord>("SELECT * FROM contexts");
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_FALSE(contexts.front().iconPath) << "never exported, never imported";
    EXPECT_EQ(contexts.front().lastSeenAt, at(1, 10, 15, 30)) << "whole seconds";
    const auto notes = m_target.all<NoteRecord>("SELECT * FROM notes ORDER BY created_at");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes.front().projectId, QStringLiteral("P1"));
    EXPECT_FALSE(notes.front().faviconPath);
    const auto attachments = m_target.all<AttachmentRecord>("SELECT * FROM attachments");
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments.front().filePath, m_target.support(QStringLiteral("Attachments/A1.png")));
    EXPECT_EQ(attachments.front().thumbnailPath, m_target.support(QStringLiteral("Thumbnails/A1-thumbnail.png")));
    EXPECT_EQ(readFile(attachments.front().filePath), image("image"));
    EXPECT_EQ(readFile(*attachments.front().thumbnailPath), image("thumb"));

    // A document this small reads and saves in a blink: one reading step, then one per record.
    const auto &steps = m_progress.delivered();
    ASSERT_EQ(steps.size(), 7u);
    std::vector<QString> details;
    std::vector<qint64> totals;
    for (const auto &step : steps) {
        EXPECT_EQ(step.kind, TallowMarkDataTransferProgress::Kind::importBackup);
        EXPECT_EQ(step.title, QStringLiteral("Importing backup"));
        totals.push_back(step.totalUnitCount);
        details.push_back(step.detail);
    }
    EXPECT_EQ(details, (std::vector<QString>{QStringLiteral("Reading your TallowMark backup…"), QStringLiteral("Importing projects…"),
                                             QStringLiteral("Importing contexts…"), QStringLiteral("Importing notes…"),
                                             QStringLiteral("Importing notes…"), QStringLiteral("Importing media…"),
                                             QStringLiteral("Linking projects…")}));
    EXPECT_EQ(totals, (std::vector<qint64>(7, 6)));
    EXPECT_EQ(m_progress.completedCounts(), (std::vector<qint64>{0, 1, 2, 3, 4, 5, 6}));

    const QStringList filesAfterFirst = storedFiles();
    const TallowMarkImportSummary second = import(package);
    EXPECT_EQ(second, (TallowMarkImportSummary{0, 0, 0, 0, 0, 6}));
    EXPECT_EQ(storedFiles(), filesAfterFirst) << "nothing copied again";
    EXPECT_EQ(rowCount(), 6);
}

TEST_F(ImportServiceTest, KeyAndNormalizedNameMatchesTakeTheChildren)
{
    m_target.insert(project(QStringLiteral("SP"), QStringLiteral("Work"), QStringLiteral("work"), at(1, 8, 0)));
    m_target.insert(context(QStringLiteral("SC"), QStringLiteral("app"), QStringLiteral("app:mail"), QStringLiteral("Mail (mine)"),
                            at(1, 8, 1)));
    m_target.insert(TallowMarkContextProjectLinkRecord{QStringLiteral("SL"), QStringLiteral("SC"), QStringLiteral("SP"), at(1, 8, 2)});
    m_target.insert(note(QStringLiteral("SN"), QStringLiteral("SC"), NoteType::media, QStringLiteral("mine"), at(1, 8, 3)));
    writeFile(m_target.support(QStringLiteral("Attachments/BA1.png")), "already here");

    TallowMarkExportBundle bundle;
    bundle.exportedAt = at(2, 0, 0);
    bundle.projects = {project(QStringLiteral("BP1"), QStringLiteral("WORK"), QStringLiteral("work"), at(1, 9, 0)),
                       project(QStringLiteral("BP3"), QStringLiteral("Home"), QStringLiteral("home"), at(1, 9, 1)),
                       project(QStringLiteral("BP4"), QStringLiteral("home"), QStringLiteral("home"), at(1, 9, 2))};
    bundle.contexts = {context(QStringLiteral("BC1"), QStringLiteral("app"), QStringLiteral("app:mail"), QStringLiteral("Mail"),
                               at(1, 9, 3)),
                       context(QStringLiteral("BC2"), QStringLiteral("app"), QStringLiteral("app:notes"), QStringLiteral("Notes"),
                               at(1, 9, 4))};
    NoteRecord workNote = note(QStringLiteral("BN1"), QStringLiteral("BC1"), NoteType::note, QStringLiteral("w"), at(1, 9, 5));
    workNote.projectId = QStringLiteral("BP1");
    NoteRecord homeNote = note(QStringLiteral("BN3"), QStringLiteral("BC2"), NoteType::note, QStringLiteral("h"), at(1, 9, 6));
    homeNote.projectId = QStringLiteral("BP4");
    NoteRecord storedTwin = note(QStringLiteral("SN"), QStringLiteral("BC1"), NoteType::media, QStringLiteral("theirs"), at(1, 9, 7));
    bundle.notes = {workNote, note(QStringLiteral("BN2"), QStringLiteral("BC1"), NoteType::media, QString(), at(1, 9, 8)), homeNote,
                    storedTwin};
    bundle.attachments = {backupAttachment(QStringLiteral("BA1"), QStringLiteral("BN2"), QStringLiteral("BC1"),
                                           QStringLiteral("attachments/BA1.png")),
                          backupAttachment(QStringLiteral("BA2"), QStringLiteral("SN"), QStringLiteral("BC1"),
                                           QStringLiteral("attachments/plain"))};
    bundle.contextProjectLinks = {{QStringLiteral("BL1"), QStringLiteral("BC1"), QStringLiteral("BP1"), at(1, 9, 9)},
                                  {QStringLiteral("BL2"), QStringLiteral("BC2"), QStringLiteral("BP3"), at(1, 9, 10)}};
    const QString package = writePackage(QStringLiteral("p"), bundle,
                                         {{QStringLiteral("attachments/BA1.png"), image("new image")},
                                          {QStringLiteral("attachments/plain"), image("no extension")}});

    // The stored item under the backup's "SN" holds other text: kept, and no duplicate.
    EXPECT_EQ(import(package), (TallowMarkImportSummary{1, 3, 2, 1, 1, 4, 0, 1}));

    const auto notes = m_target.all<NoteRecord>("SELECT * FROM notes ORDER BY created_at");
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].content, QStringLiteral("mine")) << "a matched row is never changed";
    EXPECT_EQ(notes[1].contextId, QStringLiteral("SC"));
    EXPECT_EQ(notes[1].projectId, QStringLiteral("SP"));
    EXPECT_EQ(notes[2].contextId, QStringLiteral("BC2"));
    EXPECT_EQ(notes[2].projectId, QStringLiteral("BP3")) << "the second 'home' maps to the first";
    EXPECT_EQ(m_target.all<ContextRecord>("SELECT * FROM contexts WHERE id = 'SC'").front().title, QStringLiteral("Mail (mine)"));

    const auto attachments = m_target.all<AttachmentRecord>("SELECT * FROM attachments ORDER BY id");
    ASSERT_EQ(attachments.size(), 2u);
    EXPECT_EQ(attachments[0].contextId, QStringLiteral("SC"));
    const QString uuid = QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/Attachments/BA1-") + uuid + QStringLiteral("\\.png$"))
                    .match(attachments[0].filePath).hasMatch())
        << attachments[0].filePath.toStdString();
    EXPECT_EQ(readFile(m_target.support(QStringLiteral("Attachments/BA1.png"))), QByteArray("already here"));
    EXPECT_EQ(readFile(attachments[0].filePath), image("new image"));
    EXPECT_EQ(attachments[1].noteId, QStringLiteral("SN")) << "a further attachment of the stored item";
    EXPECT_EQ(attachments[1].filePath, m_target.support(QStringLiteral("Attachments/plain")));

    const auto links = m_target.all<TallowMarkContextProjectLinkRecord>("SELECT * FROM context_project_links ORDER BY id");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], (TallowMarkContextProjectLinkRecord{QStringLiteral("BL2"), QStringLiteral("BC2"), QStringLiteral("BP3"),
                                                            at(1, 9, 10)}));
    EXPECT_EQ(links[1].id, QStringLiteral("SL"));
}

TEST_F(ImportServiceTest, ContextTitlesAreCutToTheTitleLength)
{
    QString marks = QStringLiteral("a");
    for (int i = 0; i < 32'000; ++i)
        marks += QStringLiteral("\u0301\u0316");
    const struct Case {
        const char *name;
        QString title;
        QString stored;
    } cases[] = {
        {"short", QStringLiteral("Mail"), QStringLiteral("Mail")},
        {"as long as a title may be", QString(300, QLatin1Char('t')), QString(300, QLatin1Char('t'))},
        {"longer", QString(100'000, QLatin1Char('t')), QString(300, QLatin1Char('t'))},
        {"cut between whole characters", QString(299, QLatin1Char('t')) + QStringLiteral("e\u0301x"),
         QString(299, QLatin1Char('t'))},
        {"one character of many marks", marks, QString()},
    };
    TallowMarkExportBundle bundle;
    bundle.exportedAt = at(2, 0, 0);
    int number = 0;
    for (const Case &c : cases) {
        const QString id = QStringLiteral("C%1").arg(++number);
        bundle.contexts.push_back(context(id, QStringLiteral("app"), QStringLiteral("app:") + id, c.title, at(1, 9, number)));
    }
    EXPECT_EQ(import(writePackage(QStringLiteral("p"), bundle)).contextsImported, qint64(std::size(cases)));
    const auto stored = m_target.all<ContextRecord>("SELECT * FROM contexts ORDER BY created_at");
    ASSERT_EQ(stored.size(), std::size(cases));
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(stored[i].title, cases[i].stored);
    }
}

TEST_F(ImportServiceTest, AFailingRecordRollsBackEverythingAndRemovesCopiedFiles)
{
    struct Case {
        const char *name;
        QString noteContext;
        QString secondAttachmentNote;
    };
    const Case cases[] = {
        {"note whose context exists nowhere", QStringLiteral("NOWHERE"), QStringLiteral("N1")},
        {"attachment whose item exists nowhere", QStringLiteral("C1"), QStringLiteral("NOWHERE")},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TallowMarkExportBundle bundle;
        bundle.exportedAt = at(2, 0, 0);
        bundle.projects = {project(QStringLiteral("P1"), QStringLiteral("Work"), QStringLiteral("work"), at(1, 9, 0))};
        bundle.contexts = {context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 1))};
        bundle.notes = {note(QStringLiteral("N0"), QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 2)),
                        note(QStringLiteral("N1"), testCase.noteContext, NoteType::media, QString(), at(1, 9, 3))};
        bundle.attachments = {backupAttachment(QStringLiteral("A0"), QStringLiteral("N0"), QStringLiteral("C1"),
                                               QStringLiteral("attachments/a0.png"), QStringLiteral("thumbnails/t0.png")),
                              backupAttachment(QStringLiteral("A1"), testCase.secondAttachmentNote, QStringLiteral("C1"),
                                               QStringLiteral("attachments/a1.png"))};
        const QString package = writePackage(QString::fromLatin1(testCase.name), bundle,
                                             {{QStringLiteral("attachments/a0.png"), image("0")},
                                              {QStringLiteral("thumbnails/t0.png"), image("t")},
                                              {QStringLiteral("attachments/a1.png"), image("1")}});
        RecordingSystemLog log;

        EXPECT_ANY_THROW(import(package));

        EXPECT_EQ(rowCount(), 0);
        EXPECT_EQ(storedFiles(), QStringList()) << "every copied file removed";
        EXPECT_EQ(stagedFiles(), QStringList());
        ASSERT_EQ(log.standardOutput().size(), 1);
        EXPECT_TRUE(log.standardOutput().constFirst().startsWith(QStringLiteral("[TallowMarkImport] import failed source=") + package
                                                                 + QStringLiteral(" error=")));
    }
}

// A large import writes with a larger page cache; the connection, shared by the whole program, has
// its usual one again afterwards, whether the import is stored or refused.
TEST_F(ImportServiceTest, ALargeImportLeavesThePageCacheAsItWas)
{
    const auto cacheSize = [&] {
        return m_target.manager->requireQueue()->read(
            [](DatabaseConnection &db) { return db.fetchInteger("PRAGMA cache_size"); });
    };
    const std::optional<qint64> before = cacheSize();
    ASSERT_TRUE(before);
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "stored");
        TallowMarkExportBundle bundle;
        bundle.exportedAt = at(2, 0, 0);
        bundle.contexts = {context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0))};
        // Some megabytes, so that the import asks for more than the usual cache.
        bundle.notes = {note(refused ? QStringLiteral("N2") : QStringLiteral("N1"),
                             refused ? QStringLiteral("NOWHERE") : QStringLiteral("C1"), NoteType::note,
                             QString(6 * 1024 * 1024, QLatin1Char('x')), at(1, 9, 1))};
        const QString package = writePackage(refused ? QStringLiteral("refused") : QStringLiteral("stored"), bundle, {});

        if (refused)
            EXPECT_ANY_THROW(import(package));
        else
            EXPECT_EQ(import(package).notesImported, 1);

        EXPECT_EQ(cacheSize(), before);
    }
}

// A large backup shows how far it is from its first step to its last: while its document is read
// and checked, and while its items are saved after the last record (the commit, the copy of its log
// into the file, its images moved into place). One that is refused saves nothing and does not claim to.
TEST_F(ImportServiceTest, ALargeImportTellsItsReadingAndItsSavingAsTheyGo)
{
    const QString reading = QStringLiteral("Reading your TallowMark backup…");
    const QString saving = QStringLiteral("Saving the imported memories…");
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "stored");
        m_progress.steps->clear();
        TallowMarkExportBundle bundle;
        bundle.exportedAt = at(2, 0, 0);
        bundle.contexts = {context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0))};
        // About 2 MB in 4,000 items: each of the two phases more than a few steps.
        constexpr int itemCount = 4000;
        for (int i = 0; i < itemCount; ++i) {
            const bool last = i == itemCount - 1;
            bundle.notes.push_back(note((refused ? QStringLiteral("R%1") : QStringLiteral("N%1")).arg(i), refused && last ? QStringLiteral("NOWHERE") : QStringLiteral("C1"),
                                        NoteType::note, QStringLiteral("item %1 ").arg(i) + QString(500, QLatin1Char('x')),
                                        at(1, 9, 1).addSecs(i)));
        }
        // Three images, each with its thumbnail: moved into place after the commit, as part of the saving.
        std::vector<std::pair<QString, QByteArray>> files;
        for (int i = 0; i < 3 && !refused; ++i) {
            const QString noteId = QStringLiteral("M%1").arg(i);
            bundle.notes.push_back(note(noteId, QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 1)));
            bundle.attachments.push_back(backupAttachment(QStringLiteral("A%1").arg(i), noteId, QStringLiteral("C1"),
                                                          QStringLiteral("attachments/a%1.png").arg(i),
                                                          QStringLiteral("thumbnails/t%1.png").arg(i)));
            files.emplace_back(*bundle.attachments.back().bundleFilePath, image("image"));
            files.emplace_back(*bundle.attachments.back().bundleThumbnailPath, image("thumb"));
        }
        const QString package = writePackage(refused ? QStringLiteral("refused") : QStringLiteral("stored"), bundle, files);

        if (refused)
            EXPECT_ANY_THROW(import(package));
        else
            EXPECT_EQ(import(package).notesImported, itemCount + 3);

        // Each phase starts again from 0: reading, the records, saving, and the images moved in.
        std::vector<std::vector<TallowMarkDataTransferProgress>> phases;
        for (const TallowMarkDataTransferProgress &step : m_progress.delivered()) {
            if (step.completedUnitCount == 0)
                phases.emplace_back();
            ASSERT_FALSE(phases.empty());
            phases.back().push_back(step);
        }
        ASSERT_EQ(phases.size(), refused ? 2u : 4u);
        for (size_t phase = 0; phase < phases.size(); ++phase) {
            SCOPED_TRACE(phase);
            qint64 previous = -1;
            for (const auto &step : phases[phase]) {
                EXPECT_EQ(step.totalUnitCount, phases[phase].front().totalUnitCount);
                EXPECT_GT(step.completedUnitCount, previous);
                previous = step.completedUnitCount;
            }
        }
        EXPECT_EQ(phases[0].front().detail, reading);
        EXPECT_EQ(phases[0].back().completedUnitCount, phases[0].back().totalUnitCount) << "read to its end";
        EXPECT_GT(phases[0].size(), 10u);
        if (refused) {
            EXPECT_EQ(m_target.count("notes"), itemCount + 3) << "the first run's alone";
            continue;
        }
        const auto &saved = phases[2];
        EXPECT_EQ(saved.front().detail, saving);
        EXPECT_EQ(saved.back().completedUnitCount, saved.back().totalUnitCount);
        const auto &moved = phases[3];
        EXPECT_EQ(moved.front().detail, saving);
        EXPECT_EQ(moved.back().totalUnitCount, 6 + 2) << "each file moved in, then the staging's two emptied folders removed";
        EXPECT_EQ(moved.back().completedUnitCount, 6 + 2);
        EXPECT_EQ(storedFiles().size(), 6);
        // The first and the last are told before and after the commit; the rest came from its writes.
        EXPECT_GT(saved.size(), 10u);
    }
}

// Many images are looked at and copied before any record is written: that takes minutes for tens of
// thousands of them, so it is a phase of its own, told by the attachment and by the file.
TEST_F(ImportServiceTest, ManyImagesAreToldAsTheyAreLookedAtAndCopied)
{
    constexpr int images = 120;
    TallowMarkExportBundle bundle = mediaBundle(images, QString(), std::nullopt);
    std::vector<std::pair<QString, QByteArray>> files;
    for (int i = 0; i < images; ++i) {
        TallowMarkBackupAttachmentRecord &attachment = bundle.attachments[size_t(i)];
        attachment.bundleFilePath = QStringLiteral("attachments/a%1.png").arg(i);
        attachment.bundleThumbnailPath = QStringLiteral("thumbnails/t%1.png").arg(i);
        files.emplace_back(*attachment.bundleFilePath, image("image " + QByteArray::number(i)));
        files.emplace_back(*attachment.bundleThumbnailPath, image("thumb " + QByteArray::number(i)));
    }
    // One image is no image: it is looked at, and its two files are passed, uncopied.
    files[0].second = "not an image";

    EXPECT_EQ(import(writePackage(QStringLiteral("many"), bundle, files)).attachmentsImported, images - 1);

    // Each attachment looked at, then each file copied.
    constexpr qint64 mediaTotal = images + 2 * images;
    const auto &steps = m_progress.delivered();
    ASSERT_GT(steps.size(), 2u);
    EXPECT_EQ(steps.front().detail, QStringLiteral("Reading your TallowMark backup…"));
    std::vector<qint64> media;
    size_t next = 1;
    for (; next < steps.size() && steps[next].totalUnitCount == mediaTotal; ++next) {
        EXPECT_EQ(steps[next].detail, QStringLiteral("Importing media…"));
        media.push_back(steps[next].completedUnitCount);
    }
    ASSERT_FALSE(media.empty());
    EXPECT_EQ(media.front(), 0);
    EXPECT_EQ(media.back(), mediaTotal);
    for (size_t i = 1; i < media.size(); ++i)
        EXPECT_LE((media[i] - media[i - 1]) * 100, mediaTotal) << "between step " << i - 1 << " and " << i;
    // Then the records, counted from their own start: the first record's step is paced out when it
    // follows the last file within a second, so the first told is the first or the second record's.
    ASSERT_LT(next, steps.size());
    EXPECT_TRUE(steps[next].detail == QStringLiteral("Importing contexts…") || steps[next].detail == QStringLiteral("Importing notes…"))
        << steps[next].detail.toStdString();
    EXPECT_GE(steps[next].completedUnitCount, 1);
    EXPECT_LE(steps[next].completedUnitCount, std::max<qint64>(1, steps[next].totalUnitCount / 100));
    EXPECT_EQ(readFile(m_target.support(QStringLiteral("Thumbnails/t7.png"))), image("thumb 7"));
}

TEST_F(ImportServiceTest, APackageFileNamedByManyEntriesIsCopiedOnce)
{
    const QString package = writePackage(QStringLiteral("one-file"),
                                         mediaBundle(5, QStringLiteral("attachments/one.png"), QStringLiteral("thumbnails/one.png")),
                                         {{QStringLiteral("attachments/one.png"), image("image")}, {QStringLiteral("thumbnails/one.png"), image("thumb")}});

    // The other four entries find no image of their own: missing, not duplicates.
    EXPECT_EQ(import(package), (TallowMarkImportSummary{1, 5, 1, 0, 0, 0, 0, 0, 4}));

    EXPECT_EQ(storedFiles(), (QStringList{QStringLiteral("one.png"), QStringLiteral("one.png")})) << "one image, one thumbnail";
    const auto attachments = m_target.all<AttachmentRecord>("SELECT * FROM attachments");
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments.front().id, QStringLiteral("A0"));
    EXPECT_EQ(attachments.front().filePath, m_target.support(QStringLiteral("Attachments/one.png")));
    EXPECT_EQ(attachments.front().thumbnailPath, m_target.support(QStringLiteral("Thumbnails/one.png")));
    EXPECT_EQ(stagedFiles(), QStringList());
}

TEST_F(ImportServiceTest, NotEnoughFreeSpaceRefusesBeforeAnythingIsCopied)
{
    const QString package = writePackage(QStringLiteral("big"), mediaBundle(2, QStringLiteral("attachments/a.png"), std::nullopt),
                                         {{QStringLiteral("attachments/a.png"), image(QByteArray(2040, 'x'))}});
    ScriptedFileManager smallDisk(m_target.applicationSupportBase());
    // A tenth of this disk must stay free: 1000 bytes besides the 2048 the image needs.
    smallDisk.diskSize = 10000;
    smallDisk.capacity = 3047;
    ImportService service(*m_target.manager, smallDisk, m_dialogs, m_pool);

    try {
        service.importBackupSync(package, {});
        ADD_FAILURE() << "imported";
    } catch (const TallowMarkImportError &error) {
        EXPECT_EQ(error.errorCase(), TallowMarkImportError::Case::notEnoughSpace);
        EXPECT_TRUE(error.errorDescription().startsWith(
            QStringLiteral("There is not enough free disk space to import this backup. Its images need ")))
            << error.what();
        EXPECT_TRUE(error.errorDescription().contains(QStringLiteral("must stay free"))) << error.what();
    }
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(storedFiles(), QStringList());
    EXPECT_EQ(stagedFiles(), QStringList());

    smallDisk.capacity = 3048;
    EXPECT_EQ(service.importBackupSync(package, {}).attachmentsImported, 1) << "one copy of the file fits, with room to spare";
}

TEST_F(ImportServiceTest, TheStoreStaysFreeWhileImagesCopyAndTheyArriveOnlyWithTheirRows)
{
    const QString package = writePackage(QStringLiteral("media"), mediaBundle(2, QStringLiteral("attachments/a.png"), QStringLiteral("thumbnails/t.png")),
                                         {{QStringLiteral("attachments/a.png"), image("image")}, {QStringLiteral("thumbnails/t.png"), image("thumb")}});
    ScriptedFileManager watching(m_target.applicationSupportBase());
    QStringList seenDuringCopies;
    watching.failCopyFrom = [&](const QString &) {
        // Another writer gets the store at once: the import holds no transaction while it copies.
        m_target.makeContext(QStringLiteral("app:meanwhile"));
        seenDuringCopies += storedFiles();
        return false;
    };
    ImportService service(*m_target.manager, watching, m_dialogs, m_pool);

    EXPECT_EQ(service.importBackupSync(package, {}).attachmentsImported, 1);

    EXPECT_EQ(seenDuringCopies, QStringList()) << "nothing lands in the data folder before its row is committed";
    EXPECT_EQ(storedFiles(), (QStringList{QStringLiteral("a.png"), QStringLiteral("t.png")}));
    EXPECT_EQ(m_target.count("contexts"), 2);
}

TEST_F(ImportServiceTest, AStopRollsBackWhereverItComes)
{
    const QString package = writePackage(QStringLiteral("media"), mediaBundle(3, QStringLiteral("attachments/a.png"), QStringLiteral("thumbnails/t.png")),
                                         {{QStringLiteral("attachments/a.png"), image("image")}, {QStringLiteral("thumbnails/t.png"), image("thumb")}});
    // Stopped while copying, and while writing the rows (after the third step).
    for (const bool whileCopying : {true, false}) {
        SCOPED_TRACE(whileCopying ? "while copying" : "while writing rows");
        std::stop_source stop;
        ScriptedFileManager fileManager(m_target.applicationSupportBase());
        if (whileCopying)
            fileManager.failCopyFrom = [&](const QString &) { return !stop.request_stop(); };
        int steps = 0;
        const TransferProgressHandler progress = [&](const TallowMarkDataTransferProgress &) {
            if (++steps == 3 && !whileCopying)
                stop.request_stop();
        };
        ImportService service(*m_target.manager, fileManager, m_dialogs, m_pool);

        EXPECT_THROW(service.importBackupSync(package, progress, stop.get_token()), TransferCancelled);

        EXPECT_EQ(rowCount(), 0);
        EXPECT_EQ(storedFiles(), QStringList());
        EXPECT_EQ(stagedFiles(), QStringList());
    }
}

TEST_F(ImportServiceTest, LeftoversOfAnEndedRunAreSweptAndACommittedImageMovedIn)
{
    // A run ended after committing the row of "kept.png" but before moving it in; "orphan.png"
    // belonged to rows that were never committed.
    m_target.insert(context(QStringLiteral("C9"), QStringLiteral("app"), QStringLiteral("app:y"), QStringLiteral("Y"), at(1, 8, 0)));
    m_target.insert(note(QStringLiteral("N9"), QStringLiteral("C9"), NoteType::media, QString(), at(1, 8, 1)));
    m_target.insert(attachment(QStringLiteral("A9"), QStringLiteral("N9"), QStringLiteral("C9"),
                               m_target.support(QStringLiteral("Attachments/kept.png")), std::nullopt,
                               QStringLiteral("image/png"), at(1, 8, 2)));
    writeFile(m_target.support(QStringLiteral(".ImportStaging/OLD/Attachments/kept.png")), "kept");
    writeFile(m_target.support(QStringLiteral(".ImportStaging/OLD/Thumbnails/orphan.png")), "orphan");
    TallowMarkExportBundle empty;
    empty.exportedAt = at(2, 0, 0);

    import(writePackage(QStringLiteral("empty"), empty));

    EXPECT_EQ(storedFiles(), QStringList{QStringLiteral("kept.png")});
    EXPECT_EQ(readFile(m_target.support(QStringLiteral("Attachments/kept.png"))), QByteArray("kept"));
    EXPECT_EQ(stagedFiles(), QStringList());
}

TEST_F(ImportServiceTest, CraftedPathsImportNothingFromOutsideThePackage)
{
    writeFile(path(QStringLiteral("outside/secret.png")), "secret");
    TallowMarkExportBundle bundle;
    bundle.exportedAt = at(2, 0, 0);
    ContextRecord withIcon = context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0));
    withIcon.iconPath = path(QStringLiteral("outside/secret.png"));
    bundle.contexts = {withIcon};
    NoteRecord withFavicon = note(QStringLiteral("N1"), QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 1));
    withFavicon.faviconPath = path(QStringLiteral("outside/secret.png"));
    bundle.notes = {withFavicon};
    const std::vector<std::optional<QString>> badPaths = {
        QStringLiteral("attachments/../../outside/secret.png"),
        path(QStringLiteral("outside/secret.png")),
        QStringLiteral("attachments/link.png"),
        QStringLiteral("attachments/"),
        QStringLiteral("thumbnails/good.png"),
        QStringLiteral("attachments/sub/deeper.png"),
        QStringLiteral("attachments/fifo.png"),
    };
    int index = 0;
    for (const auto &bad : badPaths)
        bundle.attachments.push_back(backupAttachment(QStringLiteral("BAD%1").arg(index++), QStringLiteral("N1"), QStringLiteral("C1"), bad));
    // A good image whose thumbnail is a link out of the package: the image comes, the thumbnail does not.
    bundle.attachments.push_back(backupAttachment(QStringLiteral("GOOD"), QStringLiteral("N1"), QStringLiteral("C1"),
                                                  QStringLiteral("attachments/good.png"), QStringLiteral("thumbnails/link.png")));
    const QString package = writePackage(QStringLiteral("crafted"), bundle,
                                         {{QStringLiteral("attachments/good.png"), image("good")},
                                          {QStringLiteral("thumbnails/good.png"), image("thumb")},
                                          {QStringLiteral("attachments/sub/deeper.png"), image("deep")}});
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/secret.png")), package + QStringLiteral("/attachments/link.png")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/secret.png")), package + QStringLiteral("/thumbnails/link.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(package + QStringLiteral("/attachments/fifo.png")).constData(), 0600), 0);
    RecordingSystemLog log;

    // Left out for what the package holds there, each with its reason: none of them is a duplicate.
    EXPECT_EQ(import(package), (TallowMarkImportSummary{1, 1, 1, 0, 0, 0, 7}));
    const QString lines = log.standardOutput().join(u'\n');
    for (const char *line : {"attachmentId=BAD0 reason=its path leads out of the package's attachments folder",
                             "attachmentId=BAD1 reason=its path leads out of the package's attachments folder",
                             "attachmentId=BAD2 reason=a link, not a file of the package",
                             "attachmentId=BAD3 reason=its path leads out of the package's attachments folder",
                             "attachmentId=BAD4 reason=its path leads out of the package's attachments folder",
                             "attachmentId=BAD5 reason=its path leads out of the package's attachments folder",
                             "attachmentId=BAD6 reason=not a regular file",
                             "thumbnail attachmentId=GOOD reason=a link, not a file of the package"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << "\n" << lines.toStdString();

    EXPECT_EQ(storedFiles(), QStringList{QStringLiteral("good.png")});
    const auto attachments = m_target.all<AttachmentRecord>("SELECT * FROM attachments");
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_FALSE(attachments.front().thumbnailPath);
    EXPECT_FALSE(m_target.all<ContextRecord>("SELECT * FROM contexts").front().iconPath);
    EXPECT_FALSE(m_target.all<NoteRecord>("SELECT * FROM notes").front().faviconPath);
}

TEST_F(ImportServiceTest, PackagesThatCannotBeReadFailWithoutALogLine)
{
    writeFile(path(QStringLiteral("plain-file")), "{}");
    QDir().mkpath(path(QStringLiteral("no-document")));
    QDir().mkpath(path(QStringLiteral("linked-document")));
    writeFile(path(QStringLiteral("elsewhere/data.json")), TallowMarkExportBundle{}.encoded());
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere/data.json")), path(QStringLiteral("linked-document/data.json"))));
    TallowMarkExportBundle badIds;
    badIds.exportedAt = at(2, 0, 0);
    badIds.contexts = {context(QStringLiteral("../../x"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0))};
    const QString badIdPackage = writePackage(QStringLiteral("bad-ids"), badIds);
    RecordingSystemLog log;

    for (const char *source : {"plain-file", "no-document", "linked-document", "missing"}) {
        SCOPED_TRACE(source);
        expectInvalidBundle([&] { import(path(QString::fromLatin1(source))); });
    }
    try {
        import(badIdPackage);
        ADD_FAILURE() << "imported";
    } catch (const TallowMarkImportError &error) {
        EXPECT_EQ(error.errorCase(), TallowMarkImportError::Case::unreadableBackupPayload);
    }
    EXPECT_TRUE(log.standardOutput().isEmpty());
    EXPECT_TRUE(m_progress.delivered().empty());
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(ImportServiceTest, ADocumentThatIsNoRegularFileIsRefusedWithoutWaitingOnIt)
{
    // A FIFO blocks a plain open until a writer comes; a device such as /dev/zero never ends.
    QDir().mkpath(path(QStringLiteral("fifo")));
    const QByteArray fifo = QFile::encodeName(path(QStringLiteral("fifo/data.json")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QStringList sources{path(QStringLiteral("fifo"))};
    QDir().mkpath(path(QStringLiteral("device")));
    if (::mknod(QFile::encodeName(path(QStringLiteral("device/data.json"))).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        sources.append(path(QStringLiteral("device")));
    else
        std::cerr << "no device node made (needs privileges); only the FIFO is tried\n";

    for (const QString &source : sources) {
        SCOPED_TRACE(source.toStdString());
        std::optional<TransferOutcome<TallowMarkImportSummary>> outcome;
        m_service.importBackup(source, &m_receiver, m_progress.handler(),
                               [&](TransferOutcome<TallowMarkImportSummary> result) { outcome = std::move(result); });
        const bool finished = QTest::qWaitFor([&] { return outcome.has_value(); }, 20000);
        if (!finished) {
            // Let a reader blocked on the FIFO go, so that the test can end.
            ::close(::open(fifo.constData(), O_WRONLY | O_NONBLOCK));
            static_cast<void>(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
        }
        ASSERT_TRUE(finished) << "the import waited on the document";
        ASSERT_FALSE(outcome->has_value());
        expectInvalidBundle([&] { std::rethrow_exception(outcome->error()); });
    }
    EXPECT_TRUE(m_progress.delivered().empty());
}

TEST_F(ImportServiceTest, ADocumentLargerThanAnyBackupIsRefusedUnread)
{
    QDir().mkpath(path(QStringLiteral("huge")));
    QFile document(path(QStringLiteral("huge/data.json")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    ASSERT_TRUE(document.resize((qint64(1) << 30) + 1)) << "a sparse file, it takes no room";
    document.close();

    try {
        import(path(QStringLiteral("huge")));
        ADD_FAILURE() << "imported";
    } catch (const FileManagerError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Couldn't read “%1”: it is larger than 1 GiB.")
                      .arg(path(QStringLiteral("huge/data.json"))));
    }
    EXPECT_TRUE(m_progress.delivered().empty());
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(ImportServiceTest, AnEmptyDocumentSendsOneStepAndZeros)
{
    TallowMarkExportBundle empty;
    empty.exportedAt = at(2, 0, 0);
    EXPECT_EQ(import(writePackage(QStringLiteral("empty"), empty)), TallowMarkImportSummary{});
    ASSERT_EQ(m_progress.delivered().size(), 1u);
    EXPECT_EQ(m_progress.delivered().front().completedUnitCount, 0);
    EXPECT_EQ(m_progress.delivered().front().totalUnitCount, 1);
}

TEST_F(ImportServiceTest, UnavailableStoreFailsAfterTheFirstStep)
{
    QTemporaryDir brokenBase;
    writeFile(brokenBase.filePath(QStringLiteral("TallowMark/tallowmark.sqlite")), "not a database at all, not at all");
    FileManager fileManager(brokenBase.path());
    DatabaseManager broken(fileManager, m_target.clock);
    ImportService service(broken, fileManager, m_dialogs, m_pool);
    TallowMarkExportBundle empty;
    empty.exportedAt = at(2, 0, 0);
    const QString package = writePackage(QStringLiteral("p"), empty);
    RecordingSystemLog log;

    EXPECT_THROW(service.importBackupSync(package, m_progress.handler()), TallowMarkDatabaseError);
    EXPECT_EQ(m_progress.delivered().size(), 1u);
    ASSERT_EQ(log.standardOutput().size(), 1);
    EXPECT_TRUE(log.standardOutput().constFirst().startsWith(QStringLiteral("[TallowMarkImport] import failed source=")));
}

TEST_F(ImportServiceTest, OpenPanelChoosesAPackageAndCancelDoesNothing)
{
    std::optional<TransferOutcome<std::optional<TallowMarkImportSummary>>> outcome;
    m_service.importBackup(&m_receiver, m_progress.handler(), [&](auto result) { outcome = std::move(result); });
    ASSERT_EQ(m_dialogs.openRequests.size(), 1);
    EXPECT_EQ(m_dialogs.openRequests.constFirst().title, QStringLiteral("Import TallowMark Backup"));
    EXPECT_TRUE(m_dialogs.openRequests.constFirst().canChooseDirectories);
    EXPECT_FALSE(m_dialogs.openRequests.constFirst().allowsMultipleSelection);
    ASSERT_TRUE(outcome && outcome->has_value());
    EXPECT_FALSE(outcome->value().has_value());
    EXPECT_TRUE(m_progress.delivered().empty());

    TallowMarkExportBundle bundle;
    bundle.exportedAt = at(2, 0, 0);
    bundle.contexts = {context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0))};
    m_dialogs.openAnswer = writePackage(QStringLiteral("chosen.tallowmarkbackup"), bundle);
    outcome.reset();
    m_service.importBackup(&m_receiver, m_progress.handler(), [&](auto result) { outcome = std::move(result); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    ASSERT_TRUE(outcome->has_value()) << TransferWork::description(outcome->error()).toStdString();
    EXPECT_EQ(outcome->value()->contextsImported, 1);
    EXPECT_EQ(m_progress.delivered().size(), 2u);
}

TEST_F(ImportServiceTest, AFailureOnTheWorkerReachesTheMainThreadUnchanged)
{
    std::optional<TransferOutcome<TallowMarkImportSummary>> outcome;
    m_service.importBackup(path(QStringLiteral("nothing-here")), &m_receiver, m_progress.handler(),
                           [&](TransferOutcome<TallowMarkImportSummary> result) { outcome = std::move(result); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    ASSERT_FALSE(outcome->has_value());
    EXPECT_THROW(std::rethrow_exception(outcome->error()), TallowMarkImportError);
    EXPECT_EQ(TransferWork::description(outcome->error()),
              QStringLiteral("That backup could not be opened. Choose a valid TallowMark backup bundle."));
}

namespace {

// Two media items of one context whose images are the package's "a.png" and "b.png".
TallowMarkExportBundle twoImageBundle()
{
    TallowMarkExportBundle bundle;
    bundle.exportedAt = at(2, 0, 0);
    bundle.contexts = {context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0))};
    for (const char *name : {"a", "b"}) {
        const QString noteId = QStringLiteral("N") + QLatin1String(name);
        bundle.notes.push_back(note(noteId, QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 1)));
        bundle.attachments.push_back(backupAttachment(QStringLiteral("A") + QLatin1String(name), noteId, QStringLiteral("C1"),
                                                      QStringLiteral("attachments/%1.png").arg(QLatin1String(name))));
    }
    return bundle;
}

QStringList linksUnder(const QString &root)
{
    QStringList links;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        if (QFileInfo(entry).isSymLink())
            links.append(entry);
    }
    return links;
}

} // namespace

TEST_F(ImportServiceTest, AFileSwappedBetweenItsCheckAndItsCopyIsNeverTaken)
{
    writeFile(path(QStringLiteral("outside/secret.png")), image("secret"));
    writeFile(path(QStringLiteral("outside/attachments/b.png")), image("secret folder"));
    struct Case {
        const char *name;
        std::function<void(const QString &package)> swap;
    };
    const Case cases[] = {
        {"the image swapped for a link",
         [&](const QString &package) {
             QFile::remove(package + QStringLiteral("/attachments/b.png"));
             QFile::link(path(QStringLiteral("outside/secret.png")), package + QStringLiteral("/attachments/b.png"));
         }},
        {"its folder swapped for a link",
         [&](const QString &package) {
             QDir().rename(package + QStringLiteral("/attachments"), package + QStringLiteral("/former"));
             QFile::link(path(QStringLiteral("outside/attachments")), package + QStringLiteral("/attachments"));
         }},
        {"the image replaced by another file",
         [&](const QString &package) {
             writeFile(package + QStringLiteral("/unchecked.png"), image("unchecked"));
             ::rename(QFile::encodeName(package + QStringLiteral("/unchecked.png")).constData(),
                      QFile::encodeName(package + QStringLiteral("/attachments/b.png")).constData());
         }},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString package = writePackage(QString::fromLatin1(testCase.name), twoImageBundle(),
                                             {{QStringLiteral("attachments/a.png"), image("a")},
                                              {QStringLiteral("attachments/b.png"), image("b")}});
        // Whoever writes to the package swaps the second image while the first one is copied: after
        // both were checked, before the second is read.
        ScriptedFileManager racing(m_target.applicationSupportBase());
        bool swapped = false;
        racing.failCopyFrom = [&](const QString &) {
            if (!std::exchange(swapped, true))
                testCase.swap(package);
            return false;
        };
        ImportService service(*m_target.manager, racing, m_dialogs, m_pool);

        try {
            service.importBackupSync(package, {});
            ADD_FAILURE() << "imported";
        } catch (const TallowMarkImportError &error) {
            EXPECT_EQ(error.errorCase(), TallowMarkImportError::Case::packageChanged);
        }

        EXPECT_TRUE(swapped);
        EXPECT_EQ(rowCount(), 0);
        EXPECT_EQ(storedFiles(), QStringList());
        EXPECT_EQ(stagedFiles(), QStringList());
        EXPECT_EQ(linksUnder(m_target.support(QString())), QStringList()) << "no link ever lands in the data folder";
    }
}

TEST_F(ImportServiceTest, FilesThatAreNoImagesOrTooLargeAreLeftOutWithTheirReason)
{
    TallowMarkExportBundle bundle;
    bundle.exportedAt = at(2, 0, 0);
    bundle.contexts = {context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0))};
    const std::pair<const char *, const char *> files[] = {
        {"good", "thumbnails/good.png"}, {"text", nullptr}, {"huge", nullptr}, {"poorthumb", "thumbnails/poor.png"}};
    for (const auto &[name, thumbnail] : files) {
        const QString noteId = QStringLiteral("N-") + QLatin1String(name);
        bundle.notes.push_back(note(noteId, QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 1)));
        bundle.attachments.push_back(backupAttachment(
            QStringLiteral("A-") + QLatin1String(name), noteId, QStringLiteral("C1"), QStringLiteral("attachments/%1.png").arg(QLatin1String(name)),
            thumbnail ? std::optional<QString>(QString::fromLatin1(thumbnail)) : std::nullopt));
    }
    const QString package = writePackage(QStringLiteral("odd files"), bundle,
                                         {{QStringLiteral("attachments/good.png"), image("good")},
                                          {QStringLiteral("thumbnails/good.png"), image("thumb")},
                                          {QStringLiteral("attachments/text.png"), "just some words"},
                                          {QStringLiteral("attachments/huge.png"), image("huge")},
                                          {QStringLiteral("attachments/poorthumb.png"), image("fine")},
                                          {QStringLiteral("thumbnails/poor.png"), "<html>not a thumbnail</html>"}});
    // A sparse file: a few bytes on disk, past the limit in size.
    QFile huge(package + QStringLiteral("/attachments/huge.png"));
    ASSERT_TRUE(huge.resize(PackageFile::maximumAttachmentBytes + 1));
    RecordingSystemLog log;

    const TallowMarkImportSummary summary = import(package);

    EXPECT_EQ(summary.attachmentsImported, 2);
    EXPECT_EQ(summary.skippedAttachments, 2);
    EXPECT_EQ(summary.skippedDuplicates, 0) << "left out for what they hold, not as duplicates";
    QStringList expectedFiles{QStringLiteral("good.png"), QStringLiteral("good.png"), QStringLiteral("poorthumb.png")};
    QStringList stored = storedFiles();
    stored.sort();
    EXPECT_EQ(stored, expectedFiles);
    const auto attachments = m_target.all<AttachmentRecord>("SELECT * FROM attachments ORDER BY id");
    ASSERT_EQ(attachments.size(), 2u);
    EXPECT_EQ(attachments[1].id, QStringLiteral("A-poorthumb"));
    EXPECT_FALSE(attachments[1].thumbnailPath) << "the image comes without its thumbnail";
    const QString lines = log.standardOutput().join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("attachmentId=A-text reason=not an image"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("attachmentId=A-huge reason=larger than 256 MiB"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("thumbnail attachmentId=A-poorthumb reason=not an image"))) << lines.toStdString();
}

TEST_F(ImportServiceTest, AnImageWhoseLongNameIsTakenGetsAUniqueNameThatFits)
{
    // 251 bytes, the longest name that once left room for nothing after it.
    const QString longName = QStringLiteral("n").repeated(247) + QStringLiteral(".png");
    writeFile(m_target.support(QStringLiteral("Attachments/") + longName), "already here");
    writeFile(m_target.support(QStringLiteral("Thumbnails/") + longName), "already here");
    TallowMarkExportBundle bundle = mediaBundle(1, QStringLiteral("attachments/") + longName, QStringLiteral("thumbnails/") + longName);
    const QString package = writePackage(QStringLiteral("long"), bundle,
                                         {{QStringLiteral("attachments/") + longName, image("new")},
                                          {QStringLiteral("thumbnails/") + longName, image("new thumb")}});

    EXPECT_EQ(import(package).attachmentsImported, 1);

    const auto attachments = m_target.all<AttachmentRecord>("SELECT * FROM attachments");
    ASSERT_EQ(attachments.size(), 1u);
    for (const QString &file : {attachments.front().filePath, attachments.front().thumbnailPath.value_or(QString())}) {
        SCOPED_TRACE(file.toStdString());
        const QString name = QFileInfo(file).fileName();
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_NE(name, longName);
        EXPECT_TRUE(name.endsWith(QStringLiteral(".png")));
    }
    EXPECT_EQ(readFile(attachments.front().filePath), image("new"));
    EXPECT_EQ(readFile(m_target.support(QStringLiteral("Attachments/") + longName)), QByteArray("already here"));
}

TEST_F(ImportServiceTest, RecordsTheStoreRefusesAreNamedInTheImportsOwnWords)
{
    struct Case {
        const char *name;
        std::function<void(TallowMarkExportBundle &)> spoil;
        QString sentence;
    };
    const Case cases[] = {
        {"a context of an unknown type",
         [](TallowMarkExportBundle &bundle) { bundle.contexts.front().type = QStringLiteral("spaceship"); },
         QStringLiteral("Its context “C1” has a type this version of TallowMark does not know.")},
        {"an item whose context exists nowhere",
         [](TallowMarkExportBundle &bundle) { bundle.notes.front().contextId = QStringLiteral("NOWHERE"); },
         QStringLiteral("Its item “N0” refers to a record that is neither in the backup nor stored here.")},
        {"an attachment whose item exists nowhere",
         [](TallowMarkExportBundle &bundle) { bundle.attachments.front().noteId = QStringLiteral("NOWHERE"); },
         QStringLiteral("Its attachment “A0” refers to a record that is neither in the backup nor stored here.")},
        {"a link to a project that exists nowhere",
         [](TallowMarkExportBundle &bundle) {
             bundle.contextProjectLinks = {{QStringLiteral("L1"), QStringLiteral("C1"), QStringLiteral("NOWHERE"), at(1, 9, 9)}};
         },
         QStringLiteral("Its project link “L1” refers to a record that is neither in the backup nor stored here.")},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TallowMarkExportBundle bundle = mediaBundle(1, QStringLiteral("attachments/a.png"), std::nullopt);
        testCase.spoil(bundle);
        const QString package = writePackage(QString::fromLatin1(testCase.name), bundle,
                                             {{QStringLiteral("attachments/a.png"), image("a")}});
        RecordingSystemLog log;
        const QString expected = QStringLiteral("TallowMark could not import this backup. ") + testCase.sentence
            + QStringLiteral(" Nothing was imported.");

        try {
            import(package);
            ADD_FAILURE() << "imported";
        } catch (const TallowMarkImportError &error) {
            EXPECT_EQ(error.errorCase(), TallowMarkImportError::Case::refusedRecord);
            EXPECT_EQ(error.errorDescription(), expected);
        }

        EXPECT_EQ(rowCount(), 0);
        EXPECT_EQ(storedFiles(), QStringList());
        ASSERT_FALSE(log.standardOutput().isEmpty());
        EXPECT_TRUE(log.standardOutput().constLast().endsWith(QStringLiteral(" error=") + expected))
            << log.standardOutput().constLast().toStdString();
    }
}

TEST_F(ImportServiceTest, AnAttachmentOfAnotherContextThanItsItemIsLeftOut)
{
    TallowMarkExportBundle bundle = twoImageBundle();
    bundle.contexts.push_back(context(QStringLiteral("C2"), QStringLiteral("app"), QStringLiteral("app:y"), QStringLiteral("Y"), at(1, 9, 0)));
    bundle.attachments[1].contextId = QStringLiteral("C2");
    const QString package = writePackage(QStringLiteral("two contexts"), bundle,
                                         {{QStringLiteral("attachments/a.png"), image("a")},
                                          {QStringLiteral("attachments/b.png"), image("b")}});
    RecordingSystemLog log;

    const TallowMarkImportSummary summary = import(package);

    EXPECT_EQ(summary, (TallowMarkImportSummary{2, 2, 1, 0, 0, 0, 1}));
    EXPECT_EQ(storedFiles(), QStringList{QStringLiteral("a.png")});
    EXPECT_TRUE(log.standardOutput().join(u'\n').contains(
        QStringLiteral("attachmentId=Ab reason=its item belongs to another context")));
}

TEST_F(ImportServiceTest, AnEmptyStagingFolderIsSwept)
{
    QDir().mkpath(m_target.support(QStringLiteral(".ImportStaging")));

    m_service.removeLeftoversOfUnfinishedImports();

    EXPECT_FALSE(QFileInfo::exists(m_target.support(QStringLiteral(".ImportStaging"))));
}

TEST_F(ImportServiceTest, SparseImagesThatWouldFillTheDiskAreLeftOut)
{
    // Eight image-headed files of 64 MiB each that hold a few bytes: a tiny package that would write
    // half a GiB.
    const QString package = writePackage(QStringLiteral("sparse"), mediaBundle(2, QStringLiteral("attachments/a.png"), std::nullopt),
                                         {{QStringLiteral("attachments/a.png"), image("sparse")}});
    TallowMarkExportBundle bundle = mediaBundle(8, QString(), std::nullopt);
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("attachments/s%1.png").arg(i);
        bundle.attachments[i].bundleFilePath = name;
        writeFile(package + QLatin1Char('/') + name, image("sparse"));
        QFile sparse(package + QLatin1Char('/') + name);
        ASSERT_TRUE(sparse.resize(64LL << 20));
    }
    writeFile(package + QStringLiteral("/data.json"), bundle.encoded());
    PackageFile probe(package + QStringLiteral("/attachments/s0.png"));
    if (probe.storedBytes() == probe.size())
        GTEST_SKIP() << "the file system of the temporary folder keeps no holes";
    RecordingSystemLog log;

    const TallowMarkImportSummary summary = import(package);

    EXPECT_EQ(summary.attachmentsImported, 0);
    EXPECT_EQ(summary.skippedAttachments, 8);
    EXPECT_EQ(storedFiles(), QStringList());
    EXPECT_TRUE(log.standardOutput().join(u'\n').contains(QStringLiteral("attachmentId=A7 reason=mostly empty (a sparse file)")));
}

TEST_F(ImportServiceTest, ADataFolderThatTurnedReadOnlyIsSaidInTheImportsWords)
{
    // The store was opened for writing; then its folder turned read-only under the program.
    const QString package = writePackage(QStringLiteral("media"), mediaBundle(1, QStringLiteral("attachments/a.png"), std::nullopt),
                                         {{QStringLiteral("attachments/a.png"), image("image")}});
    ScriptedFileManager readOnly(m_target.applicationSupportBase());
    readOnly.failCreateDirectory = ScriptedFileManager::always();
    readOnly.failureMessage = "Couldn't create the folder: Read-only file system";
    readOnly.failureErrorCode = EROFS;
    ImportService service(*m_target.manager, readOnly, m_dialogs, m_pool);

    try {
        service.importBackupSync(package, {});
        ADD_FAILURE() << "imported";
    } catch (const TallowMarkImportError &error) {
        EXPECT_EQ(error.errorCase(), TallowMarkImportError::Case::dataFolderNotWritable);
        EXPECT_EQ(error.errorDescription(), QStringLiteral("TallowMark's data folder is read-only, so nothing was imported."));
    }
    EXPECT_EQ(rowCount(), 0);
}

// Only the same record is a duplicate: another record under a stored id is kept as stored and said
// apart. Dates compare as the backup holds them, to the second.
TEST_F(ImportServiceTest, ARecordUnderAStoredIdWithOtherContentIsNoDuplicate)
{
    m_target.insert(context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0)));
    m_target.insert(note(QStringLiteral("N1"), QStringLiteral("C1"), NoteType::note, QStringLiteral("stored text"), at(1, 9, 1)));
    m_target.insert(note(QStringLiteral("N2"), QStringLiteral("C1"), NoteType::note, QStringLiteral("same"), at(1, 9, 2, 0, 750)));
    m_target.insert(note(QStringLiteral("N3"), QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 3)));
    m_target.insert(attachment(QStringLiteral("A1"), QStringLiteral("N3"), QStringLiteral("C1"),
                               m_target.support(QStringLiteral("Attachments/a.png")), std::nullopt,
                               QStringLiteral("image/jpeg"), at(1, 12, 0)));
    TallowMarkExportBundle bundle;
    bundle.exportedAt = at(2, 0, 0);
    bundle.contexts = {context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0))};
    bundle.notes = {note(QStringLiteral("N1"), QStringLiteral("C1"), NoteType::note, QStringLiteral("backup text"), at(1, 9, 1)),
                    note(QStringLiteral("N2"), QStringLiteral("C1"), NoteType::note, QStringLiteral("same"), at(1, 9, 2)),
                    note(QStringLiteral("N3"), QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 3))};
    // Stored as a JPEG of unknown size, in the backup a PNG of 4 x 3.
    bundle.attachments = {backupAttachment(QStringLiteral("A1"), QStringLiteral("N3"), QStringLiteral("C1"),
                                           QStringLiteral("attachments/A1.png"))};
    const QString package = writePackage(QStringLiteral("differing"), bundle, {{QStringLiteral("attachments/A1.png"), image("x")}});

    const TallowMarkImportSummary summary = import(package);

    EXPECT_EQ(summary.skippedDuplicates, 3) << "the context and the two same items";
    EXPECT_EQ(summary.differingRecordsKept, 2) << "the item and the image under stored ids";
    EXPECT_EQ(summary.notesImported + summary.attachmentsImported, 0);
    EXPECT_EQ(m_target.all<NoteRecord>("SELECT * FROM notes WHERE id = 'N1'").front().content, QStringLiteral("stored text"));
    EXPECT_EQ(m_target.all<AttachmentRecord>("SELECT * FROM attachments").front().mimeType, QStringLiteral("image/jpeg"));
}

// A name longer than a file name may be is said as such, not as a path that leads out.
TEST_F(ImportServiceTest, AnOverLongFileNameIsSaidToBeTooLong)
{
    TallowMarkExportBundle bundle = mediaBundle(2, QString(), std::nullopt);
    bundle.attachments[0].bundleFilePath = QStringLiteral("attachments/") + QString(300, QLatin1Char('a')) + QStringLiteral(".png");
    bundle.attachments[1].bundleFilePath = QStringLiteral("attachments/") + QString(5000, QLatin1Char('b'));
    const QString package = writePackage(QStringLiteral("long"), bundle);
    RecordingSystemLog log;

    const TallowMarkImportSummary summary = import(package);

    EXPECT_EQ(summary.skippedAttachments, 2);
    const QString lines = log.standardOutput().join(u'\n');
    for (const char *id : {"A0", "A1"}) {
        EXPECT_TRUE(lines.contains(QStringLiteral("attachmentId=%1 reason=its file name is longer than a file name may be")
                                       .arg(QLatin1String(id))))
            << id << "\n" << lines.toStdString();
    }
    EXPECT_FALSE(lines.contains(QStringLiteral("leads out")));
}

// A record that does not read refuses the backup whole, as before, and now says which and why.
TEST_F(ImportServiceTest, ARecordThatDoesNotReadIsNamedWithWhatIsWrong)
{
    struct Case {
        const char *what;
        QByteArray from;
        QByteArray to;
        const char *sentence;
    };
    TallowMarkExportBundle bundle = mediaBundle(2, QStringLiteral("attachments/a.png"), std::nullopt);
    bundle.notes[1].createdAt = at(7, 9, 1);
    const Case cases[] = {
        {"a month that does not exist", "2025-03-07T09:01:00Z", "2025-13-07T09:01:00Z",
         "Its item “N1” cannot be read: its “created_at” is not a date. Nothing was imported."},
        {"a record without its id", "\"id\" : \"A0\",", "",
         "Its attachment number 1 cannot be read: its “id” is missing. Nothing was imported."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray document = bundle.encoded();
        ASSERT_TRUE(document.contains(c.from));
        document.replace(c.from, c.to);
        const QString root = path(QStringLiteral("bad-record"));
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        writeFile(root + QStringLiteral("/data.json"), document);
        try {
            import(root);
            ADD_FAILURE() << "imported";
        } catch (const TallowMarkImportError &error) {
            EXPECT_EQ(error.errorCase(), TallowMarkImportError::Case::unreadableBackupPayload);
            EXPECT_EQ(error.errorDescription(),
                      QStringLiteral("TallowMark could not read the backup data. ") + QString::fromUtf8(c.sentence));
        }
        EXPECT_EQ(rowCount(), 0);
    }
}

// A backup whose image files are gone: its items come in with their captions, the images are
// counted as missing (not as duplicates), and a later start's sweep keeps the items.
TEST_F(ImportServiceTest, ItemsWhoseImagesAreMissingComeInWithTheirCaptionsAndStay)
{
    TallowMarkExportBundle bundle = mediaBundle(3, QStringLiteral("attachments/gone.png"), std::nullopt);
    for (int i = 0; i < 3; ++i)
        bundle.notes[size_t(i)].content = QStringLiteral("caption %1").arg(i);
    bundle.attachments[2].bundleFilePath.reset();
    const QString package = writePackage(QStringLiteral("no-images"), bundle);

    const TallowMarkImportSummary summary = import(package);

    EXPECT_EQ(summary, (TallowMarkImportSummary{1, 3, 0, 0, 0, 0, 0, 0, 3}));
    for (int start = 0; start < 2; ++start)
        MediaLeftoverSweep::sweep(*m_target.manager->requireQueue(), m_target.fileManager, m_target.clock);
    QStringList captions;
    for (const NoteRecord &item : m_target.notes->getAllItems(10))
        captions.append(item.content);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("caption 0"), QStringLiteral("caption 1"), QStringLiteral("caption 2")}));
}
