// A data folder restored under another home: the rows still name the old home's paths, the images
// lie beside the database. Exports find them there; the start-up pass writes their paths anew.
#include "TransferFixtures.h"

#include "store/AttachmentFileLocation.h"
#include "support/FakeFileDialogs.h"
#include "transfer/ExportService.h"
#include "transfer/TallowMarkExportBundle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::transfertest;

namespace {

class MovedDataFolderTest : public testing::Test {
protected:
    const QString oldHome = QStringLiteral("/home/before-the-move/.local/share/TallowMark");

    // Two images (one with a thumbnail) restored with the data folder, one image lost before the move.
    void fillMovedStore()
    {
        m_store.insert(context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"),
                               at(1, 9, 0)));
        for (const char *id : {"N1", "N2", "N3"})
            m_store.insert(note(QString::fromLatin1(id), QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 1)));
        writeFile(m_store.support(QStringLiteral("Attachments/one.png")), image("one"));
        writeFile(m_store.support(QStringLiteral("Thumbnails/one-thumb.png")), image("one small"));
        writeFile(m_store.support(QStringLiteral("Attachments/two.jpg")), "two");
        m_store.insert(attachment(QStringLiteral("A1"), QStringLiteral("N1"), QStringLiteral("C1"),
                                  oldHome + QStringLiteral("/Attachments/one.png"),
                                  oldHome + QStringLiteral("/Thumbnails/one-thumb.png"), QStringLiteral("image/png"),
                                  at(1, 9, 1)));
        m_store.insert(attachment(QStringLiteral("A2"), QStringLiteral("N2"), QStringLiteral("C1"),
                                  oldHome + QStringLiteral("/Attachments/two.jpg"), std::nullopt,
                                  QStringLiteral("image/jpeg"), at(1, 9, 2)));
        m_store.insert(attachment(QStringLiteral("A3"), QStringLiteral("N3"), QStringLiteral("C1"),
                                  oldHome + QStringLiteral("/Attachments/lost.png"), std::nullopt,
                                  QStringLiteral("image/png"), at(1, 9, 3)));
    }

    QString out(const QString &relative) const { return m_out.path() + QLatin1Char('/') + relative; }

    QTemporaryDir m_out;
    TemporaryStore m_store;
    ManualClock m_clock{at(2, 8, 30)};
    FakeFileDialogs m_dialogs;
    TransferPool m_pool;
    ExportService m_service{*m_store.manager, m_store.fileManager, m_dialogs, m_pool, m_clock};
};

} // namespace

TEST_F(MovedDataFolderTest, ABackupHoldsEveryImageThatLiesInTheDataFolderAndCountsOnlyThose)
{
    fillMovedStore();
    const QString destination = out(QStringLiteral("b.tallowmarkbackup"));

    const TallowMarkExportResult result = m_service.exportJSONBackupSync(destination, {});

    EXPECT_EQ(result.attachmentCount, 2);
    EXPECT_EQ(result.missingImageCount, 1);
    EXPECT_EQ(tree(destination),
              (QStringList{QStringLiteral("attachments/"), QStringLiteral("attachments/A1.png"),
                           QStringLiteral("attachments/A2.jpg"), QStringLiteral("data.json"), QStringLiteral("thumbnails/"),
                           QStringLiteral("thumbnails/A1-thumbnail.png")}));
    EXPECT_EQ(readFile(destination + QStringLiteral("/attachments/A1.png")), image("one"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/thumbnails/A1-thumbnail.png")), image("one small"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/attachments/A2.jpg")), QByteArray("two"));
    // The lost image keeps its record, without a file: an import skips it as the format says.
    const QJsonArray entries =
        QJsonDocument::fromJson(readFile(destination + QStringLiteral("/data.json"))).object().value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_FALSE(entries.at(2).toObject().contains(QStringLiteral("bundleFilePath")));
}

TEST_F(MovedDataFolderTest, AMarkdownExportCopiesTheImagesFoundByNameAndCountsTheMissingApart)
{
    fillMovedStore();
    const QString destination = out(QStringLiteral("md"));

    const TallowMarkExportResult result = m_service.exportMarkdownSync(destination, {});

    EXPECT_EQ(result.attachmentCount, 3) << "the store's, whether or not their images were found";
    EXPECT_EQ(result.missingImageCount, 1);
    EXPECT_EQ(readFile(destination + QStringLiteral("/Media/C1-A1.png")), image("one"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/Media/C1-A2.jpg")), QByteArray("two"));
}

TEST_F(MovedDataFolderTest, TheStartUpPassWritesThePathsWhereTheImagesLieNow)
{
    fillMovedStore();
    const QString folder = m_store.support();

    EXPECT_EQ(AttachmentFileLocation::rebaseMovedPaths(*m_store.manager->requireQueue(), folder), 2);

    const auto stored = [&](const char *sql) {
        return m_store.manager->requireQueue()->read([&](DatabaseConnection &db) { return db.fetchText(sql); });
    };
    EXPECT_EQ(stored("SELECT file_path FROM attachments WHERE id = 'A1'"), m_store.support(QStringLiteral("Attachments/one.png")));
    EXPECT_EQ(stored("SELECT thumbnail_path FROM attachments WHERE id = 'A1'"),
              m_store.support(QStringLiteral("Thumbnails/one-thumb.png")));
    EXPECT_EQ(stored("SELECT file_path FROM attachments WHERE id = 'A2'"), m_store.support(QStringLiteral("Attachments/two.jpg")));
    EXPECT_EQ(stored("SELECT file_path FROM attachments WHERE id = 'A3'"), oldHome + QStringLiteral("/Attachments/lost.png"));
    EXPECT_EQ(stored("SELECT updated_at FROM attachments WHERE id = 'A1'"),
              stored("SELECT created_at FROM attachments WHERE id = 'A1'"));
    // Once written, nothing is left to move.
    EXPECT_EQ(AttachmentFileLocation::rebaseMovedPaths(*m_store.manager->requireQueue(), folder), 0);
}

// The start looks at every row only when the newest names another folder: an image lost from this
// data folder would otherwise have every start read them all, finding nothing to write.
TEST_F(MovedDataFolderTest, TheNewestImageLooksMovedOnlyWhenItsRowNamesAnotherFolder)
{
    fillMovedStore();
    DatabaseQueue &queue = *m_store.manager->requireQueue();
    const QString folder = m_store.support();
    EXPECT_TRUE(AttachmentFileLocation::newestLooksMoved(queue, folder));

    m_store.insert(note(QStringLiteral("N4"), QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 4)));
    m_store.insert(attachment(QStringLiteral("A4"), QStringLiteral("N4"), QStringLiteral("C1"),
                              m_store.support(QStringLiteral("Attachments/gone.png")), std::nullopt,
                              QStringLiteral("image/png"), at(1, 9, 4)));
    EXPECT_FALSE(AttachmentFileLocation::newestLooksMoved(queue, folder));
    writeFile(m_store.support(QStringLiteral("Attachments/gone.png")), image("gone"));
    EXPECT_FALSE(AttachmentFileLocation::newestLooksMoved(queue, folder));
}

// Only a plain name directly inside the data folder's own folder, never through a link.
TEST_F(MovedDataFolderTest, AFileIsFoundByItsPlainNameInsideItsFolderOnly)
{
    const QString folder = m_store.support();
    writeFile(m_store.support(QStringLiteral("Attachments/here.png")));
    writeFile(m_store.support(QStringLiteral("outside.png")));
    writeFile(m_out.path() + QStringLiteral("/elsewhere.png"));
    QFile::link(m_out.path() + QStringLiteral("/elsewhere.png"), m_store.support(QStringLiteral("Attachments/linked.png")));
    QDir(m_store.support()).mkpath(QStringLiteral("Attachments/folder.png"));

    struct Case {
        const char *stored;
        bool found;
    };
    const Case cases[] = {
        {"/old/home/Attachments/here.png", true},
        {"here.png", true},
        {"/old/home/outside.png", false},
        {"/old/home/Attachments/..", false},
        {"/old/home/Attachments/", false},
        {"/old/home/Attachments/linked.png", false},
        {"/old/home/Attachments/folder.png", false},
        {"/old/home/Attachments/nothing.png", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const std::optional<QString> located =
            AttachmentFileLocation::located(QString::fromUtf8(c.stored), folder, "Attachments");
        EXPECT_EQ(located.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(*located, m_store.support(QStringLiteral("Attachments/here.png")));
        }
    }
    // A stored path that still leads to its file is kept as it is.
    EXPECT_EQ(AttachmentFileLocation::located(m_out.path() + QStringLiteral("/elsewhere.png"), folder, "Attachments"),
              m_out.path() + QStringLiteral("/elsewhere.png"));
}
