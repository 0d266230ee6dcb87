#include "TransferFixtures.h"

#include "transfer/BackupDocumentWriter.h"
#include "transfer/BackupJson.h"
#include "transfer/TallowMarkExportBundle.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::transfertest;

namespace {

// The generic form: the records' own keyed encoding written by the generic writer.
template <typename R>
QByteArray generic(const std::vector<R> &records)
{
    QJsonArray array;
    for (const R &record : records)
        array.append(record.encode(TallowMarkExportBundle::dateCoding()));
    return BackupJson::writeValue(array, 1);
}

} // namespace

TEST(BackupDocumentWriter, StreamsTheSameTextAsTheRecordsOwnEncoding)
{
    const QDateTime when = at(1, 9, 15, 30, 750);
    const QString odd = QStringLiteral("a/b \"c\" \\ é 🙂\n\x01");

    ContextRecord fullContext{odd, QStringLiteral("app"), odd, odd, odd, odd, odd, odd, when, when, when};
    NoteRecord fullNote{odd, odd, odd, NoteType::link, odd, odd, odd, odd, odd, odd, odd, true, true, when, when, when};
    ProjectRecord fullProject{odd, odd, odd, odd, odd, when, when};
    const TallowMarkBackupAttachmentRecord fullAttachment{odd, odd, odd, odd, 1, -2, 1LL << 40, odd, odd, odd, when, when};
    const TallowMarkContextProjectLinkRecord link{odd, odd, odd, when};

    const std::vector<ContextRecord> contexts{fullContext, context(QStringLiteral("c"), QStringLiteral("global"), QStringLiteral("k"), QString(), when)};
    const std::vector<NoteRecord> notes{fullNote, note(QStringLiteral("n"), QStringLiteral("c"), NoteType::media, QString(), when)};
    const std::vector<ProjectRecord> projects{fullProject, project(QStringLiteral("p"), QString(), QString(), when)};
    const std::vector<TallowMarkBackupAttachmentRecord> attachments{
        fullAttachment, {QStringLiteral("a"), QStringLiteral("n"), QStringLiteral("c"), QString(), {}, {}, {}, {}, {}, {}, when, when}};

    EXPECT_EQ(BackupDocumentWriter::contexts(contexts, 1), generic(contexts));
    EXPECT_EQ(BackupDocumentWriter::notes(notes, 1), generic(notes));
    EXPECT_EQ(BackupDocumentWriter::projects(projects, 1), generic(projects));
    EXPECT_EQ(BackupDocumentWriter::attachments(attachments, 1), generic(attachments));
    EXPECT_EQ(BackupDocumentWriter::contextProjectLinks({link}, 1), generic(std::vector{link}));
    EXPECT_EQ(BackupDocumentWriter::notes({}, 1), QByteArray("[]"));
}

// An array of many MB is held in pieces: joined, they are the one text.
TEST(BackupDocumentWriter, AnArrayInManyPiecesJoinsToTheSameText)
{
    const QDateTime when = at(1, 9, 15, 30, 750);
    std::vector<NoteRecord> notes;
    for (int i = 0; i < 3000; ++i)
        notes.push_back(note(QStringLiteral("n%1").arg(i), QStringLiteral("c"), NoteType::note,
                             QString(1000 + i % 7, QLatin1Char('a' + i % 26)), when));
    BackupDocumentWriter::RecordArray array(1);
    for (const NoteRecord &record : notes)
        array.append(record);
    const QByteArrayList pieces = array.take();
    EXPECT_GT(pieces.size(), 2);
    EXPECT_EQ(pieces.join(), generic(notes));
    EXPECT_EQ(array.take(), QByteArrayList{QByteArray("[]")}) << "left empty";
}

TEST(BackupDocumentWriter, FastDatesMatchTheFormatter)
{
    const QDateTime dates[] = {
        at(1, 9, 15, 30, 750),
        QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()),
        QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc()),
        QDateTime(QDate(2000, 2, 29), QTime(12, 0), QTimeZone::utc()),
        QDateTime(QDate(2100, 3, 1), QTime(0, 0, 1), QTimeZone::utc()),
        QDateTime(QDate(1600, 1, 1), QTime(0, 0), QTimeZone::utc()),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), QTimeZone::utc()),
        QDateTime(QDate(2024, 12, 31), QTime(23, 30), QTimeZone(3600)),
    };
    for (const QDateTime &date : dates) {
        SCOPED_TRACE(date.toString(Qt::ISODateWithMs).toStdString());
        QByteArray fast;
        BackupJson::appendDate(fast, date);
        EXPECT_EQ(fast, '"' + BackupJson::formatDate(date).toUtf8() + '"');
    }
}
