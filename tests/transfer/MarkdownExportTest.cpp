#include "TransferFixtures.h"

#include "store/TallowMarkDatabaseError.h"
#include "support/FakeFileDialogs.h"
#include "support/RecordingSystemLog.h"
#include "support/ScriptedFileManager.h"
#include "transfer/ExportService.h"
#include "transfer/MarkdownExportFormat.h"

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::transfertest;

namespace {

class MarkdownExportTest : public testing::Test {
protected:
    QString out(const QString &relative = {}) const
    {
        return m_out.path() + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }

    QTemporaryDir m_out;
    TemporaryStore m_store;
    ManualClock m_clock{at(2, 8, 0)};
    FakeFileDialogs m_dialogs;
    TransferPool m_pool;
    ExportService m_service{*m_store.manager, m_store.fileManager, m_dialogs, m_pool, m_clock};
    ProgressRecorder m_progress;
};

} // namespace

TEST_F(MarkdownExportTest, WritesGroupedDocumentsWithMediaBesideThem)
{
    ContextRecord site = context(QStringLiteral("W1"), QStringLiteral("browser_domain"), QStringLiteral("domain:example.com"),
                                 QStringLiteral("Example"), at(1, 9, 0));
    site.subtitle = QStringLiteral("example.com");
    m_store.insert(site);
    m_store.insert(context(QStringLiteral("W2"), QStringLiteral("browser_url"), QStringLiteral("url:https://a.b/c"),
                           QStringLiteral("Page"), at(1, 9, 1)));
    m_store.insert(context(QStringLiteral("P1"), QStringLiteral("project"), QStringLiteral("domain:looks-like-a-site"),
                           QStringLiteral("Proj"), at(1, 9, 2)));
    m_store.insert(context(QStringLiteral("G1"), QStringLiteral("global"), QStringLiteral("global"), QStringLiteral("Everywhere"),
                           at(1, 9, 3)));
    m_store.insert(context(QStringLiteral("E1"), QStringLiteral("app"), QStringLiteral("app:empty"), QStringLiteral("No items"),
                           at(1, 9, 4)));

    NoteRecord archived = note(QStringLiteral("n0"), QStringLiteral("W1"), NoteType::note, QStringLiteral("old"), at(1, 10, 0));
    archived.archivedAt = at(1, 11, 0);
    m_store.insert(archived);
    m_store.insert(note(QStringLiteral("n1"), QStringLiteral("W1"), NoteType::note, QStringLiteral("First *note*"), at(1, 10, 1)));
    NoteRecord done = note(QStringLiteral("n2"), QStringLiteral("W1"), NoteType::task, QStringLiteral("Done"), at(1, 10, 2));
    done.completed = true;
    m_store.insert(done);
    m_store.insert(note(QStringLiteral("n3"), QStringLiteral("W1"), NoteType::task, QStringLiteral("Open"), at(1, 10, 3)));
    NoteRecord titled = note(QStringLiteral("n4"), QStringLiteral("W1"), NoteType::link, QStringLiteral("c"), at(1, 10, 4));
    titled.url = QStringLiteral("https://example.com/x");
    titled.linkTitle = QString();
    titled.domain = QStringLiteral("example.com");
    m_store.insert(titled);
    NoteRecord bare = note(QStringLiteral("n5"), QStringLiteral("W1"), NoteType::link, QStringLiteral("typed text"), at(1, 10, 5));
    m_store.insert(bare);
    NoteRecord byDomain = note(QStringLiteral("n6"), QStringLiteral("W1"), NoteType::link, QStringLiteral("c"), at(1, 10, 6));
    byDomain.domain = QStringLiteral("example.org");
    byDomain.url = QString();
    m_store.insert(byDomain);
    m_store.insert(note(QStringLiteral("m1"), QStringLiteral("W1"), NoteType::media, QStringLiteral("Shot [1]"), at(1, 10, 7)));
    m_store.insert(note(QStringLiteral("m2"), QStringLiteral("W1"), NoteType::media, QString(), at(1, 10, 8)));
    m_store.insert(note(QStringLiteral("m3"), QStringLiteral("W1"), NoteType::media, QStringLiteral("Lost"), at(1, 10, 9)));
    m_store.insert(note(QStringLiteral("m4"), QStringLiteral("W1"), NoteType::media, QString(), at(1, 10, 10)));
    m_store.insert(note(QStringLiteral("p1"), QStringLiteral("P1"), NoteType::note, QStringLiteral("plan"), at(1, 10, 11)));
    m_store.insert(note(QStringLiteral("u1"), QStringLiteral("W2"), NoteType::note, QStringLiteral("url note"), at(1, 10, 12)));
    NoteRecord allArchived = note(QStringLiteral("g1"), QStringLiteral("G1"), NoteType::task, QStringLiteral("x"), at(1, 10, 13));
    allArchived.archivedAt = at(1, 11, 0);
    m_store.insert(allArchived);

    writeFile(m_store.support(QStringLiteral("Attachments/old.png")), "older");
    writeFile(m_store.support(QStringLiteral("Attachments/new.JPG")), "newer");
    writeFile(m_store.support(QStringLiteral("Attachments/plain")), "gif");
    // Two attachments of m1: both images are written, the older first.
    m_store.insert(attachment(QStringLiteral("a1"), QStringLiteral("m1"), QStringLiteral("W1"),
                              m_store.support(QStringLiteral("Attachments/old.png")), std::nullopt, QStringLiteral("image/png"),
                              at(1, 10, 20)));
    m_store.insert(attachment(QStringLiteral("a2"), QStringLiteral("m1"), QStringLiteral("W1"),
                              m_store.support(QStringLiteral("Attachments/new.JPG")), std::nullopt,
                              QStringLiteral("image/jpeg"), at(1, 10, 21)));
    m_store.insert(attachment(QStringLiteral("a3"), QStringLiteral("m2"), QStringLiteral("W1"),
                              m_store.support(QStringLiteral("Attachments/plain")), std::nullopt, QStringLiteral("image/gif"),
                              at(1, 10, 22)));
    m_store.insert(attachment(QStringLiteral("a4"), QStringLiteral("m3"), QStringLiteral("W1"),
                              m_store.support(QStringLiteral("Attachments/missing.png")), std::nullopt,
                              QStringLiteral("image/png"), at(1, 10, 23)));

    const QString destination = out(QStringLiteral("Export"));
    const TallowMarkExportResult result = m_service.exportMarkdownSync(destination, m_progress.handler());

    // Three images copied; the lost file and the item without an image are counted apart.
    EXPECT_EQ(result, (TallowMarkExportResult{destination, 4, 14, 3, 0, 2}));
    EXPECT_EQ(tree(destination),
              (QStringList{QStringLiteral("Apps/"), QStringLiteral("Apps/Everywhere.md"), QStringLiteral("Media/"),
                           QStringLiteral("Media/W1-a1.png"), QStringLiteral("Media/W1-a2.JPG"),
                           QStringLiteral("Media/W1-a3.gif"), QStringLiteral("Projects/"),
                           QStringLiteral("Projects/Proj.md"), QStringLiteral("Websites/"),
                           QStringLiteral("Websites/Example.md"), QStringLiteral("Websites/Page.md")}));
    EXPECT_EQ(readFile(destination + QStringLiteral("/Media/W1-a1.png")), QByteArray("older"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/Media/W1-a2.JPG")), QByteArray("newer"));

    EXPECT_EQ(readFile(destination + QStringLiteral("/Websites/Example.md")),
              QByteArray("# Example\n"
                         "Type: Website\n"
                         "Domain: example.com\n"
                         "Subtitle: example.com\n"
                         "\n"
                         "## Notes\n"
                         "- First *note*\n"
                         "\n"
                         "## Tasks\n"
                         "- [x] Done\n"
                         "- [ ] Open\n"
                         "\n"
                         "## Links\n"
                         "- [](https://example.com/x)\n"
                         "- typed text\n"
                         "- example.org\n"
                         "\n"
                         "## Media\n"
                         "![Shot [1\\]](../Media/W1-a1.png)\n"
                         "![Shot [1\\]](../Media/W1-a2.JPG)\n"
                         "![Example](../Media/W1-a3.gif)\n"
                         "- Lost (media file unavailable)\n"
                         "- Media file unavailable\n"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/Websites/Page.md")),
              QByteArray("# Page\nType: Website\nDomain: https://a.b/c\n\n## Notes\n- url note\n"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/Projects/Proj.md")),
              QByteArray("# Proj\nType: Project\n\n## Notes\n- plan\n"))
        << "only websites have a domain line";
    EXPECT_EQ(readFile(destination + QStringLiteral("/Apps/Everywhere.md")), QByteArray("# Everywhere\nType: Global\n"));

    std::vector<QString> details;
    for (const auto &step : m_progress.delivered()) {
        EXPECT_EQ(step.kind, TallowMarkDataTransferProgress::Kind::exportMarkdown);
        EXPECT_EQ(step.title, QStringLiteral("Exporting Markdown"));
        EXPECT_EQ(step.totalUnitCount, 4);
        details.push_back(step.detail);
    }
    EXPECT_EQ(details, (std::vector<QString>{QStringLiteral("Building grouped markdown files…"), QStringLiteral("Writing Example…"),
                                             QStringLiteral("Writing Page…"), QStringLiteral("Writing Proj…"),
                                             QStringLiteral("Writing Everywhere…")}));
    EXPECT_EQ(m_progress.completedCounts(), (std::vector<qint64>{0, 1, 2, 3, 4}));
}

TEST_F(MarkdownExportTest, EqualAndOverlongTitlesEachGetTheirOwnFile)
{
    const QString longTitle = QString(300, QLatin1Char('x'));
    const QString titles[] = {QStringLiteral("Mail"), QStringLiteral("Mail"), QStringLiteral("Mail/"), longTitle, longTitle,
                              QStringLiteral("   "), QStringLiteral("a\x01" "b")};
    int index = 0;
    for (const QString &title : titles) {
        const QString id = QStringLiteral("C%1").arg(index);
        m_store.insert(context(id, QStringLiteral("app"), QStringLiteral("app:") + id, title, at(1, 9, index)));
        m_store.insert(note(QStringLiteral("N%1").arg(index), id, NoteType::note, title, at(1, 10, index)));
        ++index;
    }

    const TallowMarkExportResult result = m_service.exportMarkdownSync(out(QStringLiteral("md")), {});

    EXPECT_EQ(result.contextCount, 7);
    const QString stem = QString(252, QLatin1Char('x'));
    EXPECT_EQ(tree(out(QStringLiteral("md/Apps"))),
              (QStringList{QStringLiteral("Mail 2.md"), QStringLiteral("Mail-.md"), QStringLiteral("Mail.md"),
                           QStringLiteral("Untitled.md"), QStringLiteral("a-b.md"),
                           QString(250, QLatin1Char('x')) + QStringLiteral(" 2.md"), stem + QStringLiteral(".md")}));
    EXPECT_EQ(readFile(out(QStringLiteral("md/Apps/Mail 2.md"))), QByteArray("# Mail\nType: App\n\n## Notes\n- Mail\n"));
}

TEST_F(MarkdownExportTest, AMediaNameTooLongForAFileLeavesTheImageOut)
{
    // Two ids of the longest length a backup may carry make a name beyond 255 bytes.
    const QString contextId(128, QLatin1Char('c'));
    const QString attachmentId(128, QLatin1Char('a'));
    m_store.insert(context(contextId, QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0)));
    m_store.insert(note(QStringLiteral("N1"), contextId, NoteType::media, QStringLiteral("Shot"), at(1, 9, 1)));
    writeFile(m_store.support(QStringLiteral("Attachments/a.png")), "png");
    m_store.insert(attachment(attachmentId, QStringLiteral("N1"), contextId, m_store.support(QStringLiteral("Attachments/a.png")),
                              std::nullopt, QStringLiteral("image/png"), at(1, 9, 2)));

    m_service.exportMarkdownSync(out(QStringLiteral("md")), {});

    EXPECT_EQ(tree(out(QStringLiteral("md"))), (QStringList{QStringLiteral("Apps/"), QStringLiteral("Apps/X.md"), QStringLiteral("Media/")}));
    EXPECT_TRUE(readFile(out(QStringLiteral("md/Apps/X.md"))).contains("- Shot (media file unavailable)"));
}

TEST_F(MarkdownExportTest, AStoreWithoutItemsGivesOnlyTheMediaFolder)
{
    m_store.insert(context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0)));
    const TallowMarkExportResult result = m_service.exportMarkdownSync(out(QStringLiteral("md")), m_progress.handler());
    EXPECT_EQ(result.contextCount, 0);
    EXPECT_EQ(tree(out(QStringLiteral("md"))), QStringList{QStringLiteral("Media/")});
    ASSERT_EQ(m_progress.delivered().size(), 1u);
    EXPECT_EQ(m_progress.delivered().front().totalUnitCount, 1);
    EXPECT_EQ(m_progress.delivered().front().completedUnitCount, 0);
}

TEST(MarkdownExportFormat, DomainsComeOnlyFromDomainAndUrlKeys)
{
    struct Case {
        const char *key;
        std::optional<QString> domain;
    };
    const Case cases[] = {{"domain:example.com", QStringLiteral("example.com")},
                          {"url:https://x.y/z", QStringLiteral("https://x.y/z")},
                          {"domain:", QString()},
                          {"app:com.apple.Safari", std::nullopt},
                          {"Domain:x", std::nullopt}};
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.key);
        ContextRecord record;
        record.key = QString::fromLatin1(testCase.key);
        EXPECT_EQ(MarkdownExportFormat::domainForContext(record), testCase.domain);
    }
    EXPECT_EQ(MarkdownExportFormat::readableContextType(QStringLiteral("weird")), QStringLiteral("App"));
    EXPECT_EQ(MarkdownExportFormat::folderName(QStringLiteral("global")), QStringLiteral("Apps"));
    EXPECT_EQ(MarkdownExportFormat::folderName(QStringLiteral("browser_url")), QStringLiteral("Websites"));
}

TEST(MarkdownExportFormat, ATextUtf8CannotHoldIsRefusedNotWrittenWithAStandIn)
{
    const struct {
        const char *label;
        QString text;
        bool encodes;
    } cases[] = {
        {"plain", QStringLiteral("# Notes\n- a note\n"), true},
        {"accents, right-to-left and emoji", QStringLiteral("Grüße \u0645\u0631\u062d\u0628\u0627 \U0001F600"), true},
        {"a lone high surrogate", QStringLiteral("before ") + QChar(0xd83d) + QStringLiteral(" after"), false},
        {"a lone low surrogate at the end", QStringLiteral("end ") + QChar(0xde00), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        if (c.encodes) {
            EXPECT_EQ(MarkdownExportFormat::encoded(c.text), c.text.toUtf8());
            continue;
        }
        try {
            MarkdownExportFormat::encoded(c.text);
            ADD_FAILURE() << "encoded";
        } catch (const TallowMarkDatabaseError &error) {
            EXPECT_STREQ(error.what(), "Local storage unavailable. Markdown export could not be encoded.");
        }
    }
}

TEST_F(MarkdownExportTest, AFailedMediaCopyLeavesTheFormerExportAsItWas)
{
    m_store.insert(context(QStringLiteral("C1"), QStringLiteral("app"), QStringLiteral("app:x"), QStringLiteral("X"), at(1, 9, 0)));
    m_store.insert(note(QStringLiteral("N1"), QStringLiteral("C1"), NoteType::media, QString(), at(1, 9, 1)));
    writeFile(m_store.support(QStringLiteral("Attachments/a.png")), "png");
    m_store.insert(attachment(QStringLiteral("A1"), QStringLiteral("N1"), QStringLiteral("C1"),
                              m_store.support(QStringLiteral("Attachments/a.png")), std::nullopt, QStringLiteral("image/png"),
                              at(1, 9, 2)));
    writeFile(out(QStringLiteral("md/Apps/Old.md")), "old");
    QDir().mkpath(out(QStringLiteral("md/Media")));
    ScriptedFileManager failing(m_store.applicationSupportBase());
    failing.failCopyFrom = ScriptedFileManager::always();
    ExportService service(*m_store.manager, failing, m_dialogs, m_pool, m_clock);
    RecordingSystemLog log;

    EXPECT_THROW(service.exportMarkdownSync(out(QStringLiteral("md")), {}), FileManagerError);

    EXPECT_EQ(tree(out()), (QStringList{QStringLiteral("md/"), QStringLiteral("md/Apps/"), QStringLiteral("md/Apps/Old.md"),
                                        QStringLiteral("md/Media/")}));
    EXPECT_EQ(log.standardOutput(),
              QStringList{QStringLiteral("[TallowMarkExport] export failed format=markdown error=disk full")});
}
