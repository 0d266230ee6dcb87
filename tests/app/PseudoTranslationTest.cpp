// Every window of the program in German and with every text 40 % longer and accented, as a long
// language makes them: none may cut a text off or shorten one of its own texts with "…", and none may
// show in German an English text the German catalogue translates (a literal that never went through
// the catalogue, or a render's sample sentence not taken from it). The windows and their states are
// the render programs' own (tools/*Renders.cpp). TALLOWMARK_PSEUDO_RENDERS=FOLDER writes what the
// test looked at as PNG files.
#include "AppRenders.h"
#include "CardRenders.h"
#include "DashboardRenders.h"
#include "ExpandedRenders.h"
#include "OnboardingRenders.h"
#include "RenderSupport.h"
#include "SettingsRenders.h"

#include "core/Translations.h"
#include "support/CatalogueEnglish.h"
#include "support/ClippedTextFinder.h"
#include "support/PseudoTranslator.h"
#include "views/ImageCache.h"
#include "views/ViewEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace tallowmark;

namespace {

QString germanCatalogue()
{
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/../translations/tallowmark_de.ts");
}

bool anyText(QStringView)
{
    return true;
}

// Draws its text into a rectangle of the given size, as a painted pill or row does.
class PaintedText final : public QWidget {
public:
    PaintedText(QString text, QRectF box, int flags)
        : m_text(std::move(text))
        , m_box(box)
        , m_flags(flags)
    {
        resize(200, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawText(m_box, m_flags, m_text);
    }

private:
    QString m_text;
    QRectF m_box;
    int m_flags;
};

} // namespace

TEST(ClippedTextFinderTest, FindsTextCutOffAndLeavesWhatFitsWrapsOrIsElided)
{
    const QString sentence = QStringLiteral("Archive every note of this project");
    {
        QLabel narrow(sentence);
        narrow.resize(60, 30);
        EXPECT_EQ(findClippedTexts(narrow, anyText).size(), 1);
        QLabel wide(sentence);
        wide.resize(wide.sizeHint().width() + 10, 30);
        EXPECT_TRUE(findClippedTexts(wide, anyText).isEmpty()) << qPrintable(describe(findClippedTexts(wide, anyText)));
        QLabel wrapping(sentence);
        wrapping.setWordWrap(true);
        wrapping.resize(80, wrapping.heightForWidth(80));
        EXPECT_TRUE(findClippedTexts(wrapping, anyText).isEmpty());
        QLabel elided(wrapping.fontMetrics().elidedText(sentence, Qt::ElideRight, 70));
        elided.resize(80, 30);
        EXPECT_TRUE(findClippedTexts(elided, anyText).isEmpty());
        // Wrapped, but given too little height for its lines.
        QLabel shortWrap(sentence);
        shortWrap.setWordWrap(true);
        shortWrap.resize(80, shortWrap.fontMetrics().height());
        EXPECT_FALSE(findClippedTexts(shortWrap, anyText).isEmpty());
    }
    {
        // Painted: in a box too narrow, and past the widget's edge.
        PaintedText boxed(sentence, QRectF(10, 5, 50, 30), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_EQ(findClippedTexts(boxed, anyText).size(), 1);
        PaintedText pastEdge(sentence, QRectF(150, 5, 400, 30), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip);
        EXPECT_EQ(findClippedTexts(pastEdge, anyText).size(), 1);
        PaintedText fits(QStringLiteral("Archive"), QRectF(10, 5, 150, 30), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_TRUE(findClippedTexts(fits, anyText).isEmpty());
        // Only the texts the filter takes.
        EXPECT_TRUE(findClippedTexts(boxed, [](QStringView text) { return text.startsWith(u"Note"); }).isEmpty());
        // A line drawn below the widget's own box, as a second line in a box one line high.
        PaintedText below(QStringLiteral("Archive"), QRectF(10, 30, 150, 30), Qt::AlignLeft | Qt::AlignBottom);
        EXPECT_EQ(findClippedTexts(below, anyText).size(), 1);
        // Shortened with "…": cut where the caller says so.
        PaintedText shortened(QStringLiteral("Archive every\u2026"), QRectF(10, 5, 150, 30), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_TRUE(findClippedTexts(shortened, anyText).isEmpty());
        const QList<ClippedText> cut =
            findClippedTexts(shortened, anyText, [](QStringView text) { return text.endsWith(u'\u2026'); });
        ASSERT_EQ(cut.size(), 1);
        EXPECT_TRUE(cut.first().elided);
    }
    {
        // A row a scroll area shows only in part is scrolled, not cut.
        QScrollArea area;
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        for (int row = 0; row < 30; ++row)
            rows->addWidget(new QLabel(QStringLiteral("Row %1").arg(row)));
        area.setWidget(content);
        area.resize(200, 105);
        area.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(findClippedTexts(area, anyText).isEmpty()) << qPrintable(describe(findClippedTexts(area, anyText)));
    }
}

TEST(CatalogueEnglishTest, FindsTheCataloguesEnglishWholeOrInPiecesAndLeavesGermanAndData)
{
    const CatalogueEnglish english(germanCatalogue());
    ASSERT_TRUE(english.isLoaded());
    const struct {
        const char *line;
        bool english;
    } cases[] = {
        {"Project", true},
        {"Projekt", false},
        {"Website", false}, // the same in German
        {"Dashboard", false},
        {"Switched to Tallowmark Linux", true},
        {"Zu Tallowmark Linux gewechselt", false},
        {"Restart Chromium to finish turning on website notes", true},
        {"Restart Chromium to finish\u2026", true},
        {"to finish turning on", true}, // a wrapped line of it
        {"Copy", true},
        {"Kopieren", false},
        {"Ask Mira about the staging database credentials", false},
        {"Tallowmark Linux", false},
        {"example.com", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(english.isEnglishLeft(QString::fromUtf8(c.line)), c.english);
    }
}

TEST(PseudoTranslatorTest, LongerAccentedWithPlaceholdersMnemonicsTagsAndKeysKept)
{
    const struct {
        const char *english;
        QStringList kept;
    } cases[] = {
        {"Saving to %1", {QStringLiteral("%1")}},
        {"%n days ago", {QStringLiteral("%n")}},
        {"&Save changes", {QStringLiteral("&S")}},
        {"<b>Bold</b> words &amp; more", {QStringLiteral("<b>"), QStringLiteral("</b>"), QStringLiteral("&amp;")}},
        {"Ctrl+Shift+Space opens the card", {QStringLiteral("Ctrl+Shift+Space")}},
        {"Size %L1 of %2", {QStringLiteral("%L1"), QStringLiteral("%2")}},
    };
    for (const auto &c : cases) {
        const QString english = QString::fromUtf8(c.english);
        const QString pseudo = PseudoTranslator::pseudo(english);
        SCOPED_TRACE(qPrintable(english + QStringLiteral(" -> ") + pseudo));
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        EXPECT_GE(QString(pseudo).remove(tags).size(), QString(english).remove(tags).size() * 1.4);
        EXPECT_TRUE(PseudoTranslator::looksPseudo(pseudo));
        EXPECT_FALSE(PseudoTranslator::looksPseudo(english));
        for (const QString &kept : c.kept)
            EXPECT_TRUE(pseudo.contains(kept));
    }
    // Installed, it answers every text; plural forms come from the English catalogue, and a text
    // said once is not said again.
    Translations::remove();
    PseudoTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const QString days = QCoreApplication::translate("Ages", "%n days ago", nullptr, 1);
    const QString said = QCoreApplication::translate("QuickCard", "Show all");
    const QString again = QCoreApplication::translate("QuickCard", said.toUtf8().constData());
    QCoreApplication::removeTranslator(&translator);
    Translations::install(QLocale::c());
    EXPECT_EQ(days, PseudoTranslator::pseudo(QStringLiteral("%n day ago")).replace(QStringLiteral("%n"), QStringLiteral("1")));
    EXPECT_TRUE(PseudoTranslator::looksPseudo(said));
    EXPECT_EQ(again, said);
}

namespace {

// Answers as the catalogue it wraps and keeps the fixed words of each answer (the parts between
// placeholders), so that a line on screen can be told to be the program's own, and one cut short
// with "…" from one whose words end so.
class RecordingTranslator final : public QTranslator {
public:
    explicit RecordingTranslator(QTranslator &catalogue)
        : m_catalogue(catalogue)
    {
    }

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override
    {
        const QString text = m_catalogue.translate(context, sourceText, disambiguation, n);
        static const QRegularExpression placeholder(QStringLiteral("%L?\\d+|%n|\\n"));
        for (const QString &words : text.split(placeholder, Qt::SkipEmptyParts))
            m_words.insert(words.trimmed());
        return text;
    }
    bool isEmpty() const override { return false; }

    bool isOwn(QStringView line) const
    {
        const QString words = withoutEllipsis(line);
        if (words.size() < 2)
            return false;
        for (const QString &own : m_words) {
            if (own.contains(words))
                return true;
        }
        return false;
    }

    // Ends in "…" where its own words go on.
    bool isCutShort(QStringView line) const
    {
        if (!line.trimmed().endsWith(u'\u2026'))
            return false;
        const QString words = withoutEllipsis(line);
        if (words.size() < 3)
            return false;
        for (const QString &own : m_words) {
            const qsizetype at = own.indexOf(words);
            if (at >= 0 && !own.mid(at + words.size()).trimmed().isEmpty()
                && !own.mid(at + words.size()).trimmed().startsWith(u'\u2026'))
                return true;
        }
        return false;
    }

private:
    static QString withoutEllipsis(QStringView line)
    {
        QString words = line.trimmed().toString();
        while (words.endsWith(u'\u2026'))
            words.chop(1);
        return words.trimmed();
    }

    QTranslator &m_catalogue;
    mutable QSet<QString> m_words;
};

enum class Language { german, pseudo };

// The windows in a long language: a text cut off or shortened names the window's state and where
// the text was drawn; in German, so does an English text the catalogue translates. One test a window
// and language, so that the test program's shards share them.
void expectNoTextCutOff(const std::function<void(ImageCache &, const QDir &)> &render, int atLeast,
                        Language language = Language::pseudo)
{
    Translations::remove();
    PseudoTranslator pseudo;
    QTranslator german;
    if (language == Language::german) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Translations::install(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(german.load(QStringLiteral(":/i18n/tallowmark_de.qm")));
    }
    RecordingTranslator translator(language == Language::german ? static_cast<QTranslator &>(german)
                                                                 : static_cast<QTranslator &>(pseudo));
    QCoreApplication::installTranslator(&translator);
    const std::function<bool(QStringView)> own =
        language == Language::german ? std::function<bool(QStringView)>([&](QStringView line) { return translator.isOwn(line); })
                                     : std::function<bool(QStringView)>(PseudoTranslator::looksPseudo);
    const std::function<bool(QStringView)> cutShort = [&](QStringView line) { return translator.isCutShort(line); };
    const bool motion = ViewEnvironment::motionEnabled();
    const bool translucent = ViewEnvironment::translucentWindows();
    ViewEnvironment::setMotionEnabled(false);
    const QString renders = qEnvironmentVariable("TALLOWMARK_PSEUDO_RENDERS");
    if (!renders.isEmpty())
        QDir().mkpath(renders);

    const CatalogueEnglish catalogueEnglish(germanCatalogue());
    ASSERT_TRUE(catalogueEnglish.isLoaded());
    QString cutOff;
    QString english;
    int looked = 0;
    renders::inspector() = [&](QWidget &window, const QString &name) {
        // Without a compositor a window looks the same, only opaque.
        if (name.endsWith(QLatin1String("-opaque")))
            return;
        ++looked;
        const QList<ClippedText> clipped = findClippedTexts(window, own, cutShort);
        if (!clipped.isEmpty())
            cutOff += QStringLiteral("\n%1:%2").arg(name, describe(clipped));
        if (language == Language::german) {
            for (const QString &line : drawnTexts(window)) {
                if (catalogueEnglish.isEnglishLeft(line))
                    english += QStringLiteral("\n%1: \"%2\"").arg(name, line);
            }
        }
        if (!renders.isEmpty())
            window.grab().save(QDir(renders).filePath(name + QStringLiteral(".png")));
    };
    QTemporaryDir out;
    ImageCache images;
    render(images, QDir(out.path()));
    renders::inspector() = nullptr;

    QCoreApplication::removeTranslator(&translator);
    QLocale::setDefault(QLocale::c());
    Translations::install(QLocale::c());
    ViewEnvironment::setMotionEnabled(motion);
    ViewEnvironment::setTranslucentWindows(translucent);
    EXPECT_GE(looked, atLeast);
    EXPECT_TRUE(cutOff.isEmpty()) << qPrintable(QStringLiteral("Texts cut off:") + cutOff);
    EXPECT_TRUE(english.isEmpty()) << qPrintable(QStringLiteral("English the catalogue has in German:") + english);
}

} // namespace

TEST(PseudoTranslationTest, TheCardCutsNoTextOff)
{
    expectNoTextCutOff([](ImageCache &images, const QDir &folder) { renders::renderCardViews(images, folder); }, 10);
}

TEST(PseudoTranslationTest, TheExpandedCardCutsNoTextOff)
{
    expectNoTextCutOff([](ImageCache &images, const QDir &folder) { renders::renderExpandedViews(images, folder); }, 3);
}

TEST(PseudoTranslationTest, TheDashboardCutsNoTextOff)
{
    expectNoTextCutOff([](ImageCache &images, const QDir &folder) { renders::renderDashboard(images, folder); }, 10);
}

TEST(PseudoTranslationTest, TheTrayMenuAndQuitQuestionCutNoTextOff)
{
    expectNoTextCutOff([](ImageCache &images, const QDir &folder) { renders::renderAppViews(images, folder); }, 2);
}

TEST(PseudoTranslationTest, SettingsCutsNoTextOff)
{
    expectNoTextCutOff([](ImageCache &, const QDir &folder) { renderSettingsViews(folder); }, 5);
}

TEST(PseudoTranslationTest, OnboardingCutsNoTextOff)
{
    expectNoTextCutOff([](ImageCache &, const QDir &folder) { renderOnboardingViews(folder); }, 4);
}

TEST(GermanTextsTest, TheCardCutsNoTextOffAndShowsNoEnglish)
{
    expectNoTextCutOff([](ImageCache &images, const QDir &folder) { renders::renderCardViews(images, folder); }, 10,
                       Language::german);
}

TEST(GermanTextsTest, TheExpandedCardCutsNoTextOffAndShowsNoEnglish)
{
    expectNoTextCutOff([](ImageCache &images, const QDir &folder) { renders::renderExpandedViews(images, folder); }, 3,
                       Language::german);
}

TEST(GermanTextsTest, TheDashboardCutsNoTextOffAndShowsNoEnglish)
{
    expectNoTextCutOff([](ImageCache &images, const QDir &folder) { renders::renderDashboard(images, folder); }, 10,
                       Language::german);
}

TEST(GermanTextsTest, TheTrayMenuAndQuitQuestionCutNoTextOffAndShowNoEnglish)
{
    expectNoTextCutOff([](ImageCache &images, const QDir &folder) { renders::renderAppViews(images, folder); }, 2,
                       Language::german);
}

TEST(GermanTextsTest, SettingsCutsNoTextOffAndShowsNoEnglish)
{
    expectNoTextCutOff([](ImageCache &, const QDir &folder) { renderSettingsViews(folder); }, 5, Language::german);
}

TEST(GermanTextsTest, OnboardingCutsNoTextOffAndShowsNoEnglish)
{
    expectNoTextCutOff([](ImageCache &, const QDir &folder) { renderOnboardingViews(folder); }, 4, Language::german);
}
