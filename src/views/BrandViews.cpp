#include "views/BrandViews.h"

#include "store/TallowMarkBrandAssets.h"
#include "views/KeyboardNavigation.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"
#include "views/TextLabel.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace tallowmark {

namespace {

double mix(double from, double to, double progress)
{
    return from + (to - from) * progress;
}

Tint mix(const Tint &from, const Tint &to, double progress)
{
    return {mix(from.red, to.red, progress), mix(from.green, to.green, progress), mix(from.blue, to.blue, progress),
            mix(from.alpha, to.alpha, progress)};
}

QSize paddedTextSize(const QString &text, const QFont &font, double paddingX, double paddingY)
{
    return {int(std::ceil(TextBlock::naturalWidth(text, font) + 2 * paddingX)),
            int(std::ceil(TextBlock::lineHeight(font) + 2 * paddingY))};
}

} // namespace

TallowMarkBrandMark::TallowMarkBrandMark(Props props, QWidget *parent)
    : TallowMarkBrandMark(props, TallowMarkBrandAssets::logoImage(), parent)
{
}

TallowMarkBrandMark::TallowMarkBrandMark(Props props, std::optional<QImage> logo, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_logo(std::move(logo))
{
    using namespace Theme::BrandMark;
    setAttribute(Qt::WA_TranslucentBackground);
    auto *effect = new QGraphicsDropShadowEffect(this);
    effect->setColor(shadow);
    effect->setBlurRadius(shadowRadius * 2);
    effect->setOffset(0, shadowOffsetY);
    setGraphicsEffect(effect);
    setFixedSize(sizeHint());
}

void TallowMarkBrandMark::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = props;
    setFixedSize(sizeHint());
    update();
}

double TallowMarkBrandMark::tileCornerRadius(double size)
{
    return std::max(size * Theme::BrandMark::tileRadiusFactor, Theme::BrandMark::tileRadiusMinimum);
}

QSize TallowMarkBrandMark::sizeHint() const
{
    const int side = int(std::ceil(m_props.size));
    return {side, side};
}

void TallowMarkBrandMark::paintEvent(QPaintEvent *)
{
    using namespace Theme::BrandMark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = m_props.size;
    const QRectF square(0, 0, size, size);
    if (m_props.showsSurface) {
        const double radius = tileCornerRadius(size);
        Painting::fillRounded(painter, square, radius, QColor(tileFill));
        Painting::strokeRounded(painter, square, radius, QColor(tileStroke));
    }
    if (m_logo) {
        const double inset = m_props.showsSurface ? size * logoPaddingFactor : 0;
        Painting::drawImageFit(painter, square.adjusted(inset, inset, -inset, -inset), *m_logo);
    } else {
        painter.setFont(Theme::font(size * letterFactor, QFont::Bold));
        painter.setPen(QColor(letter));
        painter.drawText(square, Qt::AlignCenter, QStringLiteral("T"));
    }
}

TallowMarkBrandLockup::TallowMarkBrandLockup(Props props, QWidget *parent)
    : QWidget(parent)
    , m_mark(new TallowMarkBrandMark({props.markSize, true}, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Theme::BrandMark::lockupSpacing));
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    row->addWidget(new TextLabel({QStringLiteral("TallowMark"), Theme::font(props.fontSize, QFont::DemiBold),
                                  Theme::BrandMark::lockupName, 1},
                                 this),
                   0, Qt::AlignVCenter);
    row->addStretch(1);
}

OnboardingPrimaryButton::OnboardingPrimaryButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_animation(new QVariantAnimation(this))
{
    setText(text);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KeyboardNavigation::setRingRadius(this, Theme::PrimaryButton::cornerRadius);
    m_animation->setDuration(Theme::PrimaryButton::animationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_pressProgress = value.toDouble();
        update();
    });
    const auto animate = [this](double target) {
        m_animation->stop();
        if (!ViewEnvironment::motionEnabled()) {
            m_pressProgress = target;
            update();
            return;
        }
        m_animation->setStartValue(m_pressProgress);
        m_animation->setEndValue(target);
        m_animation->start();
    };
    connect(this, &QAbstractButton::pressed, this, [animate] { animate(1.0); });
    connect(this, &QAbstractButton::released, this, [animate] { animate(0.0); });
}

QSize OnboardingPrimaryButton::sizeHint() const
{
    using namespace Theme::PrimaryButton;
    return paddedTextSize(text(), Theme::font(fontSize, QFont::DemiBold), paddingX, paddingY);
}

void OnboardingPrimaryButton::paintEvent(QPaintEvent *)
{
    using namespace Theme::PrimaryButton;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    const QRectF bounds = rect();
    const double scale = mix(1.0, pressedScale, m_pressProgress);
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    Painting::fillRounded(painter, bounds, cornerRadius, QColor(mix(fill, pressedFill, m_pressProgress)));
    Painting::strokeRounded(painter, bounds, cornerRadius, QColor(stroke));
    painter.setFont(Theme::font(fontSize, QFont::DemiBold));
    painter.setPen(QColor(Theme::PrimaryButton::text));
    painter.drawText(bounds, Qt::AlignCenter, QAbstractButton::text());
}

OnboardingSecondaryButton::OnboardingSecondaryButton(const QString &text, QWidget *parent)
    : OnboardingSecondaryButton(text, QString(), parent)
{
}

OnboardingSecondaryButton::OnboardingSecondaryButton(const QString &text, QString symbolName, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbolName(std::move(symbolName))
{
    setText(text);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KeyboardNavigation::setRingRadius(this, KeyboardNavigation::capsuleRadius);
}

double OnboardingSecondaryButton::symbolWidth() const
{
    using namespace Theme::SecondaryButton;
    return m_symbolName.isEmpty() ? 0 : Theme::symbolSide(fontSize) + symbolSpacing;
}

QSize OnboardingSecondaryButton::sizeHint() const
{
    using namespace Theme::SecondaryButton;
    const QSize textSize = paddedTextSize(text(), Theme::font(fontSize, QFont::Medium), paddingX, paddingY);
    return {textSize.width() + int(std::ceil(symbolWidth())), textSize.height()};
}

void OnboardingSecondaryButton::paintEvent(QPaintEvent *)
{
    using namespace Theme::SecondaryButton;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    const QRectF bounds = rect();
    const bool pressed = isDown();
    const double radius = Painting::capsuleRadius(bounds);
    Painting::fillRounded(painter, bounds, radius, QColor(pressed ? pressedFill : fill));
    Painting::strokeRounded(painter, bounds, radius, QColor(stroke));
    const QColor textColor(pressed ? pressedText : Theme::SecondaryButton::text);
    QRectF textBounds = bounds;
    if (!m_symbolName.isEmpty()) {
        // The symbol and the text stand together in the middle, the symbol first. Right to left it
        // leads from the right, drawn mirrored (a back arrow points right).
        const double side = Theme::symbolSide(fontSize);
        const double inset = (bounds.width() - sizeHint().width()) / 2 + paddingX;
        const bool mirrored = isRightToLeft();
        const QRectF symbol(mirrored ? bounds.right() - inset - side : inset, (bounds.height() - side) / 2, side, side);
        painter.save();
        if (mirrored) {
            painter.translate(2 * symbol.center().x(), 0);
            painter.scale(-1, 1);
        }
        Symbols::paint(painter, symbol, m_symbolName, textColor);
        painter.restore();
        textBounds.setLeft(inset + (mirrored ? 0 : symbolWidth()));
        textBounds.setRight(bounds.right() - inset - (mirrored ? symbolWidth() : 0));
    }
    painter.setFont(Theme::font(fontSize, QFont::Medium));
    painter.setPen(textColor);
    painter.drawText(textBounds, Qt::AlignCenter, QAbstractButton::text());
}

} // namespace tallowmark

#include "moc_BrandViews.cpp"
