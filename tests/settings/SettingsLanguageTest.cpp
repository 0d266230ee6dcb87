// The settings window in German over the real services: what the services report (a permission's
// state, the current context's subtitle, a shortcut that is not used) reaches the pages in German too.
#include "SettingsWindowFixture.h"

#include "settings/AboutSettingsView.h"
#include "settings/DebugSettingsView.h"
#include "settings/SettingsPages.h"
#include "support/CatalogueEnglish.h"
#include "support/ClippedTextFinder.h"
#include "support/ScopedLanguage.h"

#include <QLocale>

namespace tallowmark {
namespace {

using SettingsLanguageTest = settingstest::SettingsWindowFixture;

TEST_F(SettingsLanguageTest, EveryPageAndTheDebugReadingsShowNoEnglishTheCatalogueTranslates)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    const CatalogueEnglish english(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../translations/tallowmark_de.ts"));
    ASSERT_TRUE(english.isLoaded());
    // Website notes asked for and not answered yet; a stored shortcut the desktop is not asked for.
    browser.requestWebsiteNotesPermission();
    shortcut.updateShortcut(GlobalShortcut{96, 0, QString(), QStringLiteral("F5")});

    QString found;
    const auto look = [&](QWidget &window, const QString &name) {
        for (const QString &line : drawnTexts(window)) {
            if (english.isEnglishLeft(line))
                found += QStringLiteral("\n%1: \"%2\"").arg(name, line);
        }
    };
    for (const SettingsSection section : {SettingsSection::general, SettingsSection::triggers, SettingsSection::permissions,
                                          SettingsSection::appearance, SettingsSection::data, SettingsSection::about}) {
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
    EXPECT_TRUE(found.isEmpty()) << qPrintable(QStringLiteral("English the catalogue has in German:") + found);
}

} // namespace
} // namespace tallowmark
