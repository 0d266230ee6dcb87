#include "onboarding/OnboardingIntroPage.h"

#include "onboarding/HowItWorksRow.h"
#include "onboarding/OnboardingAnimatedIconStrip.h"
#include "onboarding/OnboardingLabels.h"
#include "onboarding/OnboardingQuickCardMock.h"
#include "onboarding/OnboardingSurface.h"
#include "onboarding/OnboardingText.h"
#include "onboarding/PrivacyBullet.h"
#include "views/AccessibleControls.h"
#include "views/BrandViews.h"
#include "views/OnboardingTheme.h"
#include "views/Painting.h"
#include "views/PlatformTexts.h"
#include "views/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace tallowmark {

namespace {

namespace OnboardingPages = Theme::OnboardingPages;

// The sample card's soft shadow, for a card at the given place.
class CardShadow final : public QWidget {
public:
    explicit CardShadow(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setCard(const QRect &card)
    {
        m_card = card;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace Theme::QuickCardMock;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintShadow(painter, m_card, cornerRadius, shadow, shadowRadius, shadowOffsetY);
    }

private:
    QRect m_card;
};

// The sample card over the band of icons, the card's shadow between them. The band starts under
// the card and runs on past the trailing edge, where the window cuts it off.
class WelcomeDemonstration final : public QWidget {
public:
    WelcomeDemonstration(OnboardingQuickCardMock *mock, OnboardingAnimatedIconStrip *strip, QWidget *parent)
        : QWidget(parent)
        , m_mock(mock)
        , m_strip(strip)
        , m_shadow(new CardShadow(this))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        strip->setParent(this);
        mock->setParent(this);
        strip->lower();
        mock->raise();
    }

    QSize sizeHint() const override
    {
        using namespace Theme::QuickCardMock;
        return {int(Theme::OnboardingStep::columnPaddingX + OnboardingPages::mockWidth),
                OnboardingPages::mockShadowRoom + cardHeight() + int(std::ceil(shadowRadius + shadowOffsetY))};
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QRect card = cardRect();
        m_mock->setGeometry(card);
        m_shadow->setGeometry(rect());
        m_shadow->setCard(card);
        // Centred on the card's height, as a background aligned leading is, then moved.
        const double top = card.top() + (card.height() - OnboardingPages::stripHeight) / 2 + OnboardingPages::stripOffsetY;
        m_strip->setGeometry(int(card.left() + OnboardingPages::stripOffsetX), int(std::round(top)), int(OnboardingPages::stripWidth), int(OnboardingPages::stripHeight));
    }

private:
    int cardHeight() const
    {
        const int width = int(OnboardingPages::mockWidth);
        return m_mock->hasHeightForWidth() ? m_mock->heightForWidth(width) : m_mock->sizeHint().height();
    }

    QRect cardRect() const
    {
        return {int(Theme::OnboardingStep::columnPaddingX), OnboardingPages::mockShadowRoom, int(OnboardingPages::mockWidth), cardHeight()};
    }

    OnboardingQuickCardMock *m_mock;
    OnboardingAnimatedIconStrip *m_strip;
    CardShadow *m_shadow;
};

} // namespace

OnboardingIntroPage::OnboardingIntroPage(OnboardingFlowStep step, Workspace &workspace,
                                         const OnboardingPageActions &actions, QWidget *parent)
    : OnboardingPage(step, parent)
{
    switch (step) {
    case OnboardingFlowStep::howItWorks:
        setFrame(OnboardingText::tr("How it works"),
                 OnboardingText::tr("TallowMark stays close to your work, saves quickly, and comes back in the same place "
                                    "later."),
                 howItWorksContent(), continueButton(actions), actions);
        break;
    case OnboardingFlowStep::localPrivacy:
        setFrame(OnboardingText::tr("Local-first by default."),
                 PlatformTexts::text(u"Your notes, links, tasks, and media stay on your Mac. No account required."),
                 localPrivacyContent(), continueButton(actions), actions);
        break;
    default:
        setFrame(OnboardingText::tr("A quieter memory layer for your flow."),
                 OnboardingText::tr("Capture notes, links, tasks, and images without leaving what you are doing."),
                 welcomeContent(workspace), continueButton(actions), actions, true);
        break;
    }
}

QWidget *OnboardingIntroPage::welcomeContent(Workspace &workspace)
{
    // The demonstration keeps room above the card for its shadow.
    QVBoxLayout *column = contentColumn(OnboardingPages::welcomeSpacing - OnboardingPages::mockShadowRoom);
    QWidget *content = column->parentWidget();
    const int inset = int(Theme::OnboardingStep::columnPaddingX);
    column->setContentsMargins(0, int(OnboardingPages::welcomeTop), 0, 0);
    auto *note = new TextLabel(OnboardingLabels::text(OnboardingText::tr("TallowMark follows the apps you work in."),
                                                      OnboardingPages::welcomeNoteFontSize, QFont::Medium, OnboardingPages::welcomeNote),
                               content);
    auto *noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(inset, 0, inset, 0);
    noteRow->addWidget(note);
    column->addLayout(noteRow);
    m_mock = new OnboardingQuickCardMock(workspace);
    // A picture of the card, not a card: nothing in it is there to be used.
    AccessibleControls::markDecorative(m_mock);
    m_strip = new OnboardingAnimatedIconStrip(workspace);
    column->addWidget(new WelcomeDemonstration(m_mock, m_strip, content));
    column->addStretch(1);
    return content;
}

QWidget *OnboardingIntroPage::howItWorksContent()
{
    QVBoxLayout *column = contentColumn();
    QWidget *content = column->parentWidget();
    auto *surface = new OnboardingSurface(content);
    surface->setMaximumWidth(int(OnboardingPages::howItWorksMaximumWidth));
    surface->addRow(new HowItWorksRow({SymbolName::cursorarrowMotionlinesClick.toString(),
                                       OnboardingText::tr("Open TallowMark with the corner or shortcut"),
                                       OnboardingText::tr("A small card appears without pulling you out of the app you’re "
                                                          "using.")}));
    surface->addRow(new HowItWorksRow({SymbolName::squareAndPencil.toString(),
                                       OnboardingText::tr("Save a note, link, task, or image"),
                                       OnboardingText::tr("Drop in the thing you want to keep, then move on.")}));
    surface->addRow(new HowItWorksRow({SymbolName::clockArrowCirclepath.toString(),
                                       OnboardingText::tr("Come back later and it’s still attached"),
                                       OnboardingText::tr("TallowMark brings it back for that current app, current "
                                                          "website, or current project.")}));
    column->addWidget(surface);
    column->addStretch(1);
    return content;
}

QWidget *OnboardingIntroPage::localPrivacyContent()
{
    QVBoxLayout *column = contentColumn(OnboardingPages::privacySpacing);
    QWidget *content = column->parentWidget();
    auto *surface = new OnboardingSurface(content);
    surface->setMaximumWidth(int(OnboardingPages::privacyMaximumWidth));
    for (const QString &text : {OnboardingText::tr("Stored locally"), OnboardingText::tr("No cloud sync in v1"),
                                OnboardingText::tr("No AI processing in v1")})
        surface->addRow(new PrivacyBullet(text), Qt::AlignLeft);
    column->addWidget(surface);
    column->addWidget(new TextLabel(
        OnboardingLabels::text(OnboardingText::tr("TallowMark is local-first."), OnboardingPages::noteFontSize, QFont::Normal, OnboardingPages::note), content));
    column->addStretch(1);
    return content;
}

} // namespace tallowmark

#include "moc_OnboardingIntroPage.cpp"
