// The settings window in other languages over the real services: what the services report (a
// permission's state, the current context's subtitle, a shortcut that is not used) reaches the pages
// in the user's language too. Every page is scanned for what it draws, as the render tests scan the
// render programs' windows.
#include "SettingsWindowFixture.h"

#include "settings/AboutSettingsView.h"
#include "settings/DebugSettingsView.h"
#include "settings/SettingsPages.h"
#include "support/CatalogueEnglish.h"
#include "support/ClippedTextFinder.h"
#include "support/ScopedLanguage.h"

#include <QLocale>

#include <functional>

namespace tallowmark {
namespace {

class SettingsLanguageTest : public settingstest::SettingsWindowFixture {
protected:
    // Every page and the debug readings, with website notes asked for and not answered yet and a
    // stored shortcut the desktop is not asked for: each drawn line the filter takes, by page.
    QString linesOfEveryPage(const std::function<bool(const QString &line)> &wrong)
    {
        browser.requestWebsiteNotesPermission();
        shortcut.updateShortcut(GlobalShortcut{96, 0, QString(), QStringLiteral("F5")});
        QString found;
        const auto look = [&](QWidget &window, const QString &name) {
            for (const QString &line : drawnTexts(window)) {
                if (wrong(line))
                    found += QStringLiteral("\n%1: \"%2\"").arg(name, line);
            }
        };
        for (const SettingsSection section : {SettingsSection::general, SettingsSection::triggers,
                                              SettingsSection::permissions, SettingsSection::appearance,
                                              SettingsSection::data, SettingsSection::about}) {
            controller().show(section);
            QCoreApplication::processEvents();
            look(controller().window(), QString::number(int(section)));
        }
        service().setShowContextInspector(true);
        service().setShowLogs(true);
        std::unique_ptr<DebugSettingsView> debug(controller().pages().buildDebugPage());
        debug->resize(760, 1600);
        debug->show();
        QCoreApplication::processEvents();
        look(*debug, QStringLiteral("debug"));
        return found;
    }
};

TEST_F(SettingsLanguageTest, InGermanNoPageShowsEnglishTheCatalogueTranslates)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    const CatalogueEnglish english(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../translations/tallowmark_de.ts"));
    ASSERT_TRUE(english.isLoaded());
    const QString found = linesOfEveryPage([&](const QString &line) { return english.isEnglishLeft(line); });
    EXPECT_TRUE(found.isEmpty()) << qPrintable(QStringLiteral("English the catalogue has in German:") + found);
}

// In the pseudo-language every text that went through the catalogue is accented: a line that is not
// is a literal the catalogue never saw, unless it is the data the pages show as it stands.
TEST_F(SettingsLanguageTest, EveryTextAPageShowsGoesThroughTheCatalogue)
{
    const ScopedPseudoLanguage pseudo;
    const QStringList data{QStringLiteral("TallowMark"), QStringLiteral("F5"), QStringLiteral("true"),
                           // The current context's as the capture gives it: the placeholder's title and
                           // stored type word.
                           ResolvedContext::placeholder().displayTitle, QStringLiteral("app")};
    const QString found = linesOfEveryPage([&](const QString &line) {
        // Paths, addresses, keys, versions and numbers are data too.
        static const QRegularExpression dataLike(QStringLiteral("[/:.]|^[\\d\\s]+$"));
        return !PseudoTranslator::looksPseudo(line) && !data.contains(line) && !line.contains(dataLike);
    });
    EXPECT_TRUE(found.isEmpty()) << qPrintable(QStringLiteral("Texts not from the catalogue:") + found);
}

} // namespace
} // namespace tallowmark
