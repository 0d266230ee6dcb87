#include "DashboardFixtures.h"
#include "dashboard/DashboardHandoffActions.h"
#include "platform/FileManager.h"
#include "store/MediaStorageService.h"
#include "support/FakePasteboard.h"
#include "support/FakeWorkspace.h"
#include "support/MediaImageFixtures.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tallowmark;
using namespace tallowmark::fixtures;

namespace {

class DashboardHandoffActionsTest : public testing::Test {
protected:
    DashboardHandoffActionsTest()
        : m_fileManager(m_base.path())
        , m_mediaStorage(m_fileManager)
        , m_actions(m_pasteboard, m_workspace, m_mediaStorage)
    {
        m_attachments = QDir(m_base.path()).filePath(QStringLiteral("TallowMark/Attachments"));
        QDir().mkpath(m_attachments);
    }

    QString imageFile(const QString &path)
    {
        writeFile(path, MediaImageFixtures::encoded(MediaImageFixtures::twoColourImage(QSize(8, 4), Qt::red, Qt::blue), "PNG"));
        return path;
    }

    static DashboardItem media(const QString &path)
    {
        DashboardItem row = item(note("M", NoteType::media));
        row.attachment = attachment(row.id(), path);
        return row;
    }

    static DashboardItem linkTo(const char *url)
    {
        NoteRecord record = note("L", NoteType::link);
        record.url = QString::fromUtf8(url);
        return item(record);
    }

    QTemporaryDir m_base;
    FileManager m_fileManager;
    MediaStorageService m_mediaStorage;
    FakePasteboard m_pasteboard;
    FakeWorkspace m_workspace;
    DashboardHandoffActions m_actions;
    QString m_attachments;
};

} // namespace

TEST_F(DashboardHandoffActionsTest, TextCopiesActOnlyWhenThereIsSomethingToCopy)
{
    m_actions.copyText(item(note("T", NoteType::task, "task text")));
    m_actions.copyText(item(note("N", NoteType::note, " \n ")));
    EXPECT_EQ(m_pasteboard.writes, 0) << "only notes, and only with text";

    m_actions.copyText(item(note("N", NoteType::note, "  note text \n")));
    EXPECT_EQ(m_pasteboard.text, QStringLiteral("note text"));

    m_actions.copyLink(linkTo(" https://example.com/a?b "));
    EXPECT_EQ(m_pasteboard.text, QStringLiteral(" https://example.com/a?b ")) << "the link as stored";
    m_actions.copyLink(linkTo(""));
    EXPECT_EQ(m_pasteboard.text, QString());

    const int writes = m_pasteboard.writes;
    m_actions.copyLink(item(note("N")));
    m_actions.copyContextKey(item(note("N")));
    EXPECT_EQ(m_pasteboard.writes, writes);
    m_actions.copyContextKey(item(note("N"), context("C", "browser_domain")));
    EXPECT_EQ(m_pasteboard.text, QStringLiteral("browser_domain:C"));
}

TEST_F(DashboardHandoffActionsTest, OnlyWebLinksAreOpened)
{
    for (const char *url : {"https://example.com/page?q=1", "http://example.com"})
        m_actions.openLink(linkTo(url));
    for (const char *url : {"file:///etc/passwd", "javascript:alert(1)", "not a link", "", "https://",
                            "/home/user/app.desktop", "smb://server/share"})
        m_actions.openLink(linkTo(url));
    m_actions.openLink(item(note("N")));
    EXPECT_EQ(m_workspace.openedURLs, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/page?q=1")),
                                                   QUrl(QStringLiteral("http://example.com"))}));
}

TEST_F(DashboardHandoffActionsTest, OnlyRegularFilesInsideAttachmentsAreRevealed)
{
    const QString inside = imageFile(m_attachments + QStringLiteral("/M.png"));
    const QString outside = imageFile(QDir(m_base.path()).filePath(QStringLiteral("elsewhere/M.png")));
    const QString link = m_attachments + QStringLiteral("/link.png");
    QFile::link(outside, link);
    const QString fifo = m_attachments + QStringLiteral("/pipe.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    for (const QString &path : {outside, link, fifo, m_attachments + QStringLiteral("/../elsewhere/M.png"),
                                QStringLiteral("TallowMark/Attachments/M.png"), m_attachments,
                                m_attachments + QStringLiteral("/missing.png")})
        m_actions.revealMedia(media(path));
    m_actions.revealMedia(item(note("M", NoteType::media)));
    EXPECT_TRUE(m_workspace.revealedPaths.isEmpty()) << m_workspace.revealedPaths.join(QLatin1Char(',')).toStdString();

    m_actions.revealMedia(media(inside));
    EXPECT_EQ(m_workspace.revealedPaths, QStringList{inside});
}

TEST_F(DashboardHandoffActionsTest, ImagesAreCopiedOffTheMainThreadAndOnlyWhenReadable)
{
    m_pasteboard.writeText(QStringLiteral("before"));
    const QString fifo = m_attachments + QStringLiteral("/pipe.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString broken = m_attachments + QStringLiteral("/broken.png");
    writeFile(broken, "not an image");
    const QString outside = imageFile(QDir(m_base.path()).filePath(QStringLiteral("elsewhere/M.png")));

    for (const QString &path : {fifo, broken, outside})
        m_actions.copyMedia(media(path));
    m_actions.waitForPendingWork();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pasteboard.text, QStringLiteral("before")) << "a FIFO is never opened and nothing unreadable copied";

    QSignalSpy copied(&m_actions, &DashboardHandoffActions::imageCopied);
    m_actions.copyMedia(media(imageFile(m_attachments + QStringLiteral("/M.png"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return copied.count() == 1; }));
    ASSERT_TRUE(m_pasteboard.image);
    EXPECT_EQ(m_pasteboard.image->size(), QSize(8, 4));
}
