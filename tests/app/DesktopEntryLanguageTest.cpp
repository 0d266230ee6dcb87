// The menu entry and the software-centre entry say in German what the catalogue says: each English
// text of theirs has its German twin in the file, word for word the catalogue's.
#include "app/DesktopEntryTexts.h"
#include "support/ScopedLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

QString resource(const char *name)
{
    QFile file(QStringLiteral(TALLOWMARK_RESOURCES_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The metainfo's summary and description in order, each with its language ("" for English), blanks folded.
QList<std::pair<QString, QString>> metainfoTexts(const QString &xml)
{
    QList<std::pair<QString, QString>> texts;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The releases' notes are English only.
        if (reader.name() == u"releases")
            break;
        if (reader.name() != u"summary" && reader.name() != u"p")
            continue;
        const QString language = reader.attributes().value(QStringLiteral("xml:lang")).toString();
        texts.append({language, reader.readElementText().simplified()});
    }
    return texts;
}

} // namespace

TEST(DesktopEntryLanguageTest, MenuAndSoftwareCentreEntriesSayTheCataloguesGerman)
{
    const QString desktop = resource("com.tallowmark.app.desktop");
    const QList<std::pair<QString, QString>> metainfo = metainfoTexts(resource("com.tallowmark.app.metainfo.xml.in"));
    ASSERT_FALSE(desktop.isEmpty());
    ASSERT_FALSE(metainfo.isEmpty());
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    int found = 0;
    for (const char *source : DesktopEntryTexts::texts) {
        const QString english = QString::fromUtf8(source);
        const QString translated = QCoreApplication::translate("DesktopEntry", source);
        SCOPED_TRACE(english.toStdString());
        EXPECT_NE(translated, english) << "the catalogue has it in German";
        // In the menu entry: "Key=English" and "Key[de]=German".
        const QRegularExpression key(QStringLiteral("^(\\w+)=") + QRegularExpression::escape(english) + u'$',
                                     QRegularExpression::MultilineOption);
        if (const QRegularExpressionMatch match = key.match(desktop); match.hasMatch()) {
            ++found;
            EXPECT_TRUE(desktop.contains(match.captured(1) + QStringLiteral("[de]=") + translated + u'\n'));
        }
        // In the software-centre entry: the English, then its German twin.
        for (qsizetype at = 0; at < metainfo.size(); ++at) {
            if (!metainfo[at].first.isEmpty() || metainfo[at].second != english)
                continue;
            ++found;
            ASSERT_LT(at + 1, metainfo.size());
            EXPECT_EQ(metainfo[at + 1], std::make_pair(QStringLiteral("de"), translated));
        }
    }
    EXPECT_EQ(found, int(DesktopEntryTexts::texts.size())) << "each text stands in one of the files";
    // No English line of either file goes without its German.
    for (qsizetype at = 0; at < metainfo.size(); ++at) {
        if (metainfo[at].first.isEmpty() && at + 1 < metainfo.size()) {
            EXPECT_EQ(metainfo[at + 1].first, QStringLiteral("de")) << metainfo[at].second.toStdString();
        }
    }
}
