// The view kit's pure rules: titles, ages, sizes, key rules, the composer's sizing, row texts.
#include "ViewTestSupport.h"
#include "core/UtcDateTime.h"
#include "support/ScopedLanguage.h"

#include "views/ByteCountFormatter.h"
#include "views/ComposerRules.h"
#include "views/ContextIconKind.h"
#include "views/ContextTitle.h"
#include "views/ItemRowText.h"
#include "views/MediaThumbnailView.h"
#include "views/PlatformTexts.h"
#include "views/QuickCardView.h"
#include "views/RelativeAgeFormatter.h"

namespace tallowmark {
namespace {

TEST(ContextTitleTest, UsefulSubtitle)
{
    const struct {
        QString subtitle;
        QString pill;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("Website Notes"), QStringLiteral("Website"), std::nullopt},
        {QStringLiteral("Reading notes"), QStringLiteral("Website"), std::nullopt},
        {QStringLiteral("Reading notes"), QStringLiteral("App"), QStringLiteral("Reading notes")},
        {QStringLiteral("Garden Project"), QStringLiteral("Project"), std::nullopt},
        {QStringLiteral("Project"), QStringLiteral("Project"), std::nullopt},
        {QStringLiteral(" app "), QStringLiteral("App"), std::nullopt},
        {QStringLiteral("  Safari  "), QStringLiteral("App"), QStringLiteral("Safari")},
        {QStringLiteral("App Notes"), QStringLiteral("Project"), std::nullopt},
        {QStringLiteral("global notes"), QStringLiteral("Global"), std::nullopt},
        {QStringLiteral(" \n "), QStringLiteral("App"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subtitle.toStdString() + " / " + c.pill.toStdString());
        EXPECT_EQ(ContextTitle::usefulSubtitle(c.subtitle, c.pill), c.expected);
    }
}

// In German the subtitle is compared as shown with the pill as shown, whichever words the caller
// hands over, and a subtitle the store keeps in English is shown in German.
TEST(ContextTitleTest, UsefulSubtitleInGerman)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        QString subtitle;
        QString pill;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("Project"), QStringLiteral("Project"), std::nullopt},
        {QStringLiteral("Project"), QStringLiteral("Projekt"), std::nullopt},
        {QStringLiteral("Website"), QStringLiteral("Website"), std::nullopt},
        {QStringLiteral("App notes"), QStringLiteral("App"), std::nullopt},
        {QStringLiteral("github.com"), QStringLiteral("Website"), QStringLiteral("github.com")},
        {QStringLiteral("Project"), QStringLiteral("App"), QStringLiteral("Projekt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subtitle.toStdString() + " / " + c.pill.toStdString());
        EXPECT_EQ(ContextTitle::usefulSubtitle(c.subtitle, c.pill), c.expected);
    }
    EXPECT_EQ(ContextTitle::shownSubtitle(QStringLiteral("App notes")), QStringLiteral("App-Notizen"));
    EXPECT_EQ(ContextTitle::shownSubtitle(QStringLiteral("news.ycombinator.com")), QStringLiteral("news.ycombinator.com"));
}

TEST(ContextTitleTest, InitialIsFirstCharacterUpperCased)
{
    const QString fallback = QStringLiteral("A");
    EXPECT_EQ(ContextTitle::initial(QStringLiteral("   "), fallback), QStringLiteral("A"));
    EXPECT_EQ(ContextTitle::initial(QString(), fallback), QStringLiteral("A"));
    EXPECT_EQ(ContextTitle::initial(QStringLiteral("  my notes "), fallback), QStringLiteral("M"));
    EXPECT_EQ(ContextTitle::initial(QStringLiteral("ßtraße"), fallback), QStringLiteral("SS"));
    EXPECT_EQ(ContextTitle::initial(QStringLiteral("e\u0301cole"), fallback), QStringLiteral("E\u0301"));
}

TEST(ContextIconKindTest, FromStoredTypeWordExactly)
{
    EXPECT_EQ(contextIconKind(QStringLiteral("project")), ContextIconKind::project);
    EXPECT_EQ(contextIconKind(QStringLiteral("browser_domain")), ContextIconKind::website);
    EXPECT_EQ(contextIconKind(QStringLiteral("browser_url")), ContextIconKind::website);
    EXPECT_EQ(contextIconKind(QStringLiteral("global")), ContextIconKind::global);
    EXPECT_EQ(contextIconKind(QStringLiteral("Project")), ContextIconKind::app);
    EXPECT_EQ(contextIconKind(QStringLiteral("app")), ContextIconKind::app);
    EXPECT_EQ(contextIconKind(QString()), ContextIconKind::app);
    EXPECT_EQ(contextIconKind(AppContextType::browserURL), ContextIconKind::website);
    EXPECT_EQ(contextIconKind(AppContextType::global), ContextIconKind::global);
}

TEST(FormatterTest, RelativeAge)
{
    const QDateTime now = utcDateTime(QDate(2025, 3, 14), QTime(12, 0));
    const struct {
        qint64 secondsAgo;
        const char *expected;
    } cases[] = {
        {0, "now"},           {5, "5 sec. ago"},       {59, "59 sec. ago"},   {60, "1 min. ago"},
        {3599, "59 min. ago"}, {7200, "2 hr. ago"},    {86400, "1 day ago"},  {3 * 86400, "3 days ago"},
        {14 * 86400, "2 wk. ago"}, {62 * 86400, "2 mo. ago"}, {400 * 86400, "1 yr. ago"},
        // Written before the clock was set back: never a time to come.
        {-120, "now"}, {-23 * 3600, "now"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(RelativeAgeFormatter::text(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.expected));
    }
    // Two ages compare equal exactly when they read the same (rows compare them instead of texts).
    QList<qint64> seconds{-5, 0, 1, 5, 59, 60, 61, 119, 120, 3599, 3600, 7199, 7200, 86399, 86400, 2 * 86400,
                          7 * 86400, 14 * 86400, 2'629'745, 2'629'746, 2 * 2'629'746, 12 * 2'629'746,
                          24 * 2'629'746};
    for (const qint64 a : seconds) {
        for (const qint64 b : seconds) {
            const QDateTime first = now.addSecs(-a);
            const QDateTime second = now.addSecs(-b);
            EXPECT_EQ(RelativeAgeFormatter::age(first, now) == RelativeAgeFormatter::age(second, now),
                      RelativeAgeFormatter::text(first, now) == RelativeAgeFormatter::text(second, now))
                << a << " and " << b << " seconds ago";
        }
    }
    EXPECT_EQ(RelativeAgeFormatter::age(QDateTime(), now), RelativeAgeFormatter::Age{});
    EXPECT_NE(RelativeAgeFormatter::age(now, now), RelativeAgeFormatter::Age{});
}

TEST(FormatterTest, ByteCount)
{
    const struct {
        qint64 bytes;
        const char *expected;
    } cases[] = {
        {0, "0 KB"},         {1, "1 byte"},           {532, "532 bytes"},        {999, "999 bytes"},
        {1000, "1 KB"},         {12'345, "12 KB"},       {999'499, "999 KB"},       {999'600, "1 MB"},
        {1'500'000, "1.5 MB"},  {2'000'000, "2 MB"},     {2'310'000'000, "2.31 GB"}, {-2048, "-2 KB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ByteCountFormatter::text(c.bytes), QString::fromUtf8(c.expected));
    }
}

// The catalogues: which one a language gets, and the ages and sizes in German.
TEST(TranslationsTest, LanguageWithoutCatalogueGetsTheEnglishPluralForms)
{
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::French, QLocale::France),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        SCOPED_TRACE(qPrintable(locale.name()));
        const ScopedLanguage language(locale);
        EXPECT_TRUE(language.language.startsWith(QStringLiteral("en")));
        EXPECT_EQ(QCoreApplication::translate("Ages", "%n days ago", nullptr, 1), QStringLiteral("1 day ago"));
        EXPECT_EQ(QCoreApplication::translate("Ages", "%n days ago", nullptr, 3), QStringLiteral("3 days ago"));
    }
}

TEST(TranslationsTest, GermanAgesAndSizes)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(german.language.startsWith(QStringLiteral("de")));
    const QDateTime now = utcDateTime(QDate(2025, 3, 14), QTime(12, 0));
    const struct {
        qint64 secondsAgo;
        const char *expected;
    } ages[] = {
        {0, "jetzt"},          {27, "vor 27 Sek."},      {60, "vor 1 Min."},  {7200, "vor 2 Std."},
        {86400, "vor 1 Tag"}, {3 * 86400, "vor 3 Tagen"}, {14 * 86400, "vor 2 Wo."},
        {62 * 86400, "vor 2 Mon."}, {400 * 86400, "vor 1 J."},
    };
    for (const auto &c : ages) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(RelativeAgeFormatter::text(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.expected));
    }
    const struct {
        qint64 bytes;
        const char *expected;
    } sizes[] = {
        {0, "0 KB"},        {1, "1 Byte"},      {532, "532 Byte"}, {143'000, "143 KB"},
        {1'500'000, "1,5 MB"}, {2'000'000, "2 MB"}, {2'310'000'000, "2,31 GB"}, {-2048, "-2 KB"},
    };
    for (const auto &c : sizes) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ByteCountFormatter::text(c.bytes), QString::fromUtf8(c.expected));
    }
}

// The permission service reports its state in English; the Permissions and Debug pages say it in
// the user's language, as onboarding does.
TEST(PlatformTextsTest, PermissionStatesAreShownInTheUsersLanguage)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(PlatformTexts::text(u"Enabled"), QStringLiteral("Aktiviert"));
    EXPECT_EQ(PlatformTexts::text(u"Not enabled"), QStringLiteral("Nicht aktiviert"));
    EXPECT_EQ(PlatformTexts::text(u"Enabled"), UiWords::enabled.toString());
}

TEST(PlatformTextsTest, MacOnlyWordingBecomesLinuxWording)
{
    EXPECT_EQ(PlatformTexts::text(u"⌘↵ Task"), QStringLiteral("Ctrl+↵ Task"));
    EXPECT_EQ(PlatformTexts::text(u"Reveal in Finder"), QStringLiteral("Show in Folder"));
    EXPECT_EQ(PlatformTexts::text(u"Enter Save"), QStringLiteral("Enter Save"));
    // The windows stay dark whichever theme is chosen: the note promises no more than that.
    EXPECT_EQ(PlatformTexts::text(u"Dark mode is the tuned TallowMark look. System keeps it aligned with macOS when possible."),
              QStringLiteral("Dark mode is the tuned TallowMark look. System leaves file dialogs in your desktop’s colors; "
                             "TallowMark’s own windows stay dark."));
}

TEST(PlatformTextsTest, AWaylandSessionIsNamedAsTheReasonOnlyWhereItIsOne)
{
    const struct {
        const char16_t *design;
        const char *x11Starts;
        const char *waylandStarts;
    } cases[] = {
        {u"Finish in System Settings", "Unavailable on this desktop", "Unavailable on Wayland"},
        {u"Shortcut unavailable. Choose another shortcut.", "Shortcut unavailable. Choose another shortcut.",
         "Unavailable on Wayland"},
        {u"Open TallowMark by resting your cursor in a chosen screen corner.", "Open TallowMark by resting",
         "Unavailable on Wayland"},
        {u"The app in front cannot be read.", "The app in front cannot be read.", "The app in front cannot be read on this Wayland"},
        // Everything else reads as on X11.
        {u"Reveal in Finder", "Show in Folder", "Show in Folder"},
        {u"⌘↵ Task", "Ctrl+↵ Task", "Ctrl+↵ Task"},
    };
    for (const auto &c : cases) {
        const QStringView design(c.design);
        SCOPED_TRACE(design.toString().toStdString());
        EXPECT_TRUE(PlatformTexts::text(design, false).startsWith(QString::fromUtf8(c.x11Starts)));
        EXPECT_TRUE(PlatformTexts::text(design, true).startsWith(QString::fromUtf8(c.waylandStarts)))
            << PlatformTexts::text(design, true).toStdString();
    }
}

TEST(PlatformTextsTest, OnGnomeThePermissionLinesSayWhatTheAccessibilitySwitchTakesAndChanges)
{
    const char16_t *lines[] = {
        u"Linux has no privacy pane for this: window titles can be read wherever the window manager reports the "
        u"active window.",
        u"Finish this in System Settings whenever you’re ready. If this still says disabled, remove TallowMark from "
        u"Accessibility and add it again.",
    };
    for (const char16_t *line : lines) {
        const QString gnome = PlatformTexts::text(QStringView(line), true, true);
        SCOPED_TRACE(gnome.toStdString());
        EXPECT_TRUE(gnome.contains(QStringLiteral("accessibility switch")));
        EXPECT_TRUE(gnome.contains(QStringLiteral("GNOME keeps it as a setting")));
        EXPECT_TRUE(gnome.contains(QStringLiteral("seen once restarted")));
        // Elsewhere on Wayland the desktop does not tell, and the line says so as before.
        EXPECT_FALSE(PlatformTexts::text(QStringView(line), true).contains(QStringLiteral("GNOME")));
    }
    // While the switch is off, the honest line stays, with what it takes.
    const QString recovery =
        PlatformTexts::text(u"If this still says disabled, remove TallowMark from Accessibility and add it again.", true, true);
    EXPECT_TRUE(recovery.contains(QStringLiteral("turn on website notes")));
    EXPECT_TRUE(recovery.contains(QStringLiteral("filed under the file manager")));
}

TEST(ComposerRulesTest, ComposerKeys)
{
    using ComposerRules::KeyAction;
    const struct {
        const char *intent;
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyAction expected;
    } cases[] = {
        {"return saves", Qt::Key_Return, Qt::NoModifier, KeyAction::save},
        {"keypad enter saves", Qt::Key_Enter, Qt::KeypadModifier, KeyAction::save},
        {"ctrl return saves a task", Qt::Key_Return, Qt::ControlModifier, KeyAction::saveTask},
        {"ctrl shift return saves a task", Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier,
         KeyAction::saveTask},
        {"shift return breaks the line", Qt::Key_Return, Qt::ShiftModifier, KeyAction::defaultHandling},
        {"alt return saves", Qt::Key_Return, Qt::AltModifier, KeyAction::save},
        {"super return saves", Qt::Key_Return, Qt::MetaModifier, KeyAction::save},
        {"escape is not the composer's", Qt::Key_Escape, Qt::NoModifier, KeyAction::defaultHandling},
        {"letters type", Qt::Key_A, Qt::NoModifier, KeyAction::defaultHandling},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(ComposerRules::composerKey(c.key, c.modifiers), c.expected);
    }
}

TEST(ComposerRulesTest, CaptionKeys)
{
    using ComposerRules::KeyAction;
    const QString blank = QStringLiteral(" \n ");
    const QString written = QStringLiteral("caption");
    const struct {
        const char *intent;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        QString caption;
        KeyAction expected;
    } cases[] = {
        {"escape drops the image whatever the caption", Qt::Key_Escape, Qt::NoModifier, false, written,
         KeyAction::cancel},
        {"return saves", Qt::Key_Return, Qt::NoModifier, false, written, KeyAction::save},
        {"ctrl return saves", Qt::Key_Return, Qt::ControlModifier, false, written, KeyAction::save},
        {"ctrl shift return saves", Qt::Key_Enter, Qt::ControlModifier | Qt::ShiftModifier, false, written,
         KeyAction::save},
        {"shift return breaks the line", Qt::Key_Return, Qt::ShiftModifier, false, written,
         KeyAction::defaultHandling},
        {"backspace in a blank caption drops the image", Qt::Key_Backspace, Qt::NoModifier, false, blank,
         KeyAction::cancel},
        {"delete in an empty caption drops the image", Qt::Key_Delete, Qt::NoModifier, false, QString(),
         KeyAction::cancel},
        {"backspace with text deletes", Qt::Key_Backspace, Qt::NoModifier, false, written,
         KeyAction::defaultHandling},
        {"a held backspace never runs on into dropping the image", Qt::Key_Backspace, Qt::NoModifier, true,
         QString(), KeyAction::defaultHandling},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(ComposerRules::captionKey(c.key, c.modifiers, c.autoRepeat, c.caption), c.expected);
    }
}

TEST(ComposerRulesTest, FieldHeight)
{
    const QString lines = QStringLiteral("a\nb");
    const QString longLine(500, QLatin1Char('x'));
    EXPECT_EQ(ComposerRules::fieldHeight(longLine, 50, 92, 300), 50);
    // Quick card: 40 -> 50, 60 -> 66, 86 -> 92, 120 -> 92; expanded card: 50 -> 62, 90 -> 96, 110 -> 104.
    EXPECT_EQ(ComposerRules::fieldHeight(lines, 50, 92, 40), 50);
    EXPECT_EQ(ComposerRules::fieldHeight(lines, 50, 92, 60), 66);
    EXPECT_EQ(ComposerRules::fieldHeight(lines, 50, 92, 86), 92);
    EXPECT_EQ(ComposerRules::fieldHeight(lines, 50, 92, 120), 92);
    EXPECT_EQ(ComposerRules::fieldHeight(lines, 62, 104, 50), 62);
    EXPECT_EQ(ComposerRules::fieldHeight(lines, 62, 104, 90), 96);
    EXPECT_EQ(ComposerRules::fieldHeight(lines, 62, 104, 110), 104);
}

TEST(ComposerRulesTest, VerticalInsetCentresOneLine)
{
    EXPECT_EQ(ComposerRules::verticalInset(false, 0, 50, 18), 12);
    EXPECT_EQ(ComposerRules::verticalInset(false, 50, 50, 18), 16);
    EXPECT_EQ(ComposerRules::verticalInset(false, 40, 50, 18), 12);
    EXPECT_EQ(ComposerRules::verticalInset(false, 0, 20, 18), 6);
    EXPECT_EQ(ComposerRules::verticalInset(true, 50, 50, 18), 7);
    EXPECT_FALSE(ComposerRules::insetChanged(12, 12.4));
    EXPECT_TRUE(ComposerRules::insetChanged(12, 12.6));
}

TEST(QuickCardRulesTest, ListHeightCapAndPlaceholderSymbol)
{
    EXPECT_EQ(QuickCardView::listHeightCap(250), 96);
    EXPECT_EQ(QuickCardView::listHeightCap(300), 120);
    EXPECT_EQ(QuickCardView::listHeightCap(400), 220);
    EXPECT_EQ(QuickCardView::listHeightCap(620), 220);
    EXPECT_EQ(MediaThumbnailView::placeholderSymbolSize(42), 12);
    EXPECT_NEAR(MediaThumbnailView::placeholderSymbolSize(58), 16.24, 1e-9);
}

NoteRecord record(NoteType type, const QString &content)
{
    NoteRecord item;
    item.id = QStringLiteral("id");
    item.type = type;
    item.content = content;
    item.updatedAt = utcDateTime(QDate(2025, 3, 14), QTime(11, 57));
    return item;
}

TEST(ItemRowTextTest, PrimaryTextAndComment)
{
    NoteRecord link = record(NoteType::link, QStringLiteral(" https://a.example/x "));
    link.url = QStringLiteral("https://a.example/x");
    link.domain = QStringLiteral("a.example");
    link.linkTitle = QStringLiteral("Title");
    EXPECT_EQ(ItemRowText::primaryText(link), QStringLiteral("Title"));
    EXPECT_EQ(ItemRowText::linkComment(link), std::nullopt); // only repeats the address
    link.linkTitle.reset();
    EXPECT_EQ(ItemRowText::primaryText(link), QStringLiteral("a.example"));
    link.domain.reset();
    EXPECT_EQ(ItemRowText::primaryText(link), QStringLiteral("https://a.example/x"));
    link.url.reset();
    EXPECT_EQ(ItemRowText::primaryText(link), QStringLiteral(" https://a.example/x "));
    EXPECT_EQ(ItemRowText::linkComment(link), QStringLiteral("https://a.example/x")); // no address to repeat
    link.linkTitle = QString();
    EXPECT_EQ(ItemRowText::primaryText(link), QString()); // present but empty still counts

    NoteRecord commented = record(NoteType::link, QStringLiteral("  worth reading \n"));
    commented.url = QStringLiteral("https://b.example");
    EXPECT_EQ(ItemRowText::linkComment(commented), QStringLiteral("worth reading"));
    EXPECT_EQ(ItemRowText::linkComment(record(NoteType::link, QStringLiteral("  "))), std::nullopt);

    EXPECT_EQ(ItemRowText::primaryText(record(NoteType::media, QString())), QStringLiteral("Image"));
    EXPECT_EQ(ItemRowText::primaryText(record(NoteType::media, QStringLiteral("Board"))), QStringLiteral("Board"));
    EXPECT_EQ(ItemRowText::primaryMaxLines(NoteType::note), 4);
    EXPECT_EQ(ItemRowText::primaryMaxLines(NoteType::task), 2);
}

TEST(ItemRowTextTest, MetadataLine)
{
    const QDateTime now = utcDateTime(QDate(2025, 3, 14), QTime(12, 0));
    NoteRecord link = record(NoteType::link, QString());
    link.domain = QStringLiteral("example.com");
    EXPECT_EQ(ItemRowText::metadataText(link, now), QStringLiteral("Link \u2022 3 min. ago \u2022 example.com"));
    link.domain = QString();
    EXPECT_EQ(ItemRowText::metadataText(link, now), QStringLiteral("Link \u2022 3 min. ago"));
    EXPECT_EQ(ItemRowText::metadataText(record(NoteType::media, QString()), now),
              QStringLiteral("Media \u2022 3 min. ago"));
    EXPECT_EQ(ItemRowText::metadataText(record(NoteType::media, QStringLiteral("Board")), now),
              QStringLiteral("3 min. ago"));
    EXPECT_EQ(ItemRowText::metadataText(record(NoteType::task, QStringLiteral("t")), now),
              QStringLiteral("Task \u2022 3 min. ago"));
}

} // namespace
} // namespace tallowmark
