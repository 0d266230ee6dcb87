// Every window of the program with every text 40 % longer and accented, as a long language makes
// them: none may cut a text off. The windows and their states are the render programs' own
// (tools/*Renders.cpp). TALLOWMARK_PSEUDO_RENDERS=FOLDER writes what the test looked at as PNG files.
#include "AppRenders.h"
#include "CardRenders.h"
#include "DashboardRenders.h"
#include "ExpandedRenders.h"
#include "OnboardingRenders.h"
#include "RenderSupport.h"
#include "SettingsRenders.h"

#include "core/Translations.h"
#include "support/ClippedTextFinder.h"
#include "support/PseudoTranslator.h"
#include "views/ImageCache.h"
#include "views/ViewEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace tallowmark;

namespace {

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

// The windows with the pseudo-translation installed: a text cut off names the window's state and
// where the text was drawn. Windows whose texts are not yet translated pass as English. One test a
// window, so that the test program's shards share them.
void expectNoTextCutOff(const std::function<void(ImageCache &, const QDir &)> &render, int atLeast)
{
    Translations::remove();
    PseudoTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const bool motion = ViewEnvironment::motionEnabled();
    const bool translucent = ViewEnvironment::translucentWindows();
    ViewEnvironment::setMotionEnabled(false);
    const QString renders = qEnvironmentVariable("TALLOWMARK_PSEUDO_RENDERS");
    if (!renders.isEmpty())
        QDir().mkpath(renders);

    QString cutOff;
    int looked = 0;
    renders::inspector() = [&](QWidget &window, const QString &name) {
        // Without a compositor a window looks the same, only opaque.
        if (name.endsWith(QLatin1String("-opaque")))
            return;
        ++looked;
        const QList<ClippedText> clipped = findClippedTexts(window, PseudoTranslator::looksPseudo);
        if (!clipped.isEmpty())
            cutOff += QStringLiteral("\n%1:%2").arg(name, describe(clipped));
        if (!renders.isEmpty())
            window.grab().save(QDir(renders).filePath(name + QStringLiteral(".png")));
    };
    QTemporaryDir out;
    ImageCache images;
    render(images, QDir(out.path()));
    renders::inspector() = nullptr;

    QCoreApplication::removeTranslator(&translator);
    Translations::install(QLocale::c());
    ViewEnvironment::setMotionEnabled(motion);
    ViewEnvironment::setTranslucentWindows(translucent);
    EXPECT_GE(looked, atLeast);
    EXPECT_TRUE(cutOff.isEmpty()) << qPrintable(QStringLiteral("Texts cut off:") + cutOff);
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
