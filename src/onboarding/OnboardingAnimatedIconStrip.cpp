#include "onboarding/OnboardingAnimatedIconStrip.h"

#include "views/ContextIconView.h"
#include "views/OnboardingTheme.h"
#include "views/ViewEnvironment.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace {

// More repeats than any screen needs; a width beyond it is taken as this.
constexpr double maximumRepeats = 1000;

void paintDivider(QPainter &painter, const QRectF &frame)
{
    using namespace Theme::IconStrip;
    const double width = 2 * dividerDot + dividerBarWidth + 2 * dividerSpacing;
    double x = frame.center().x() - width / 2;
    const double y = frame.center().y();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(dividerDotFill));
    painter.drawEllipse(QRectF(x, y - dividerDot / 2, dividerDot, dividerDot));
    x += dividerDot + dividerSpacing;
    painter.setBrush(QColor(dividerBarFill));
    painter.drawRoundedRect(QRectF(x, y - dividerBarHeight / 2, dividerBarWidth, dividerBarHeight),
                            dividerBarHeight / 2, dividerBarHeight / 2);
    x += dividerBarWidth + dividerSpacing;
    painter.setBrush(QColor(dividerDotFill));
    painter.drawEllipse(QRectF(x, y - dividerDot / 2, dividerDot, dividerDot));
}

} // namespace

OnboardingAnimatedIconStrip::OnboardingAnimatedIconStrip(Workspace &workspace, QWidget *parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_entries(entries())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frameTimer.setInterval(Theme::IconStrip::frameIntervalMs);
    // Each frame looks again whether motion is still on: the band stops as soon as the desktop
    // asks for reduced motion, and slides again from its next show once motion is back.
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        updateTimer();
        update();
    });
    m_clock.start();
}

OnboardingAnimatedIconStrip::Metrics OnboardingAnimatedIconStrip::metrics()
{
    using namespace Theme::IconStrip;
    return {iconSize, itemSpacing, separatorWidth, loopSeconds};
}

QList<OnboardingSampleApp> OnboardingAnimatedIconStrip::entries()
{
    return {OnboardingSampleApps::figma(), OnboardingSampleApps::cursor(), OnboardingSampleApps::browser(),
            OnboardingSampleApps::visualStudioCode()};
}

double OnboardingAnimatedIconStrip::baseSequenceWidth(int entryCount, const Metrics &metrics)
{
    const int n = std::max(entryCount, 0);
    const double between = n > 0 ? (2 * n - 1) * metrics.itemSpacing : 0;
    return n * metrics.iconSize + n * metrics.separatorWidth + between + metrics.itemSpacing;
}

int OnboardingAnimatedIconStrip::repeatsForVisibleWidth(double visibleWidth, double baseSequenceWidth)
{
    const double quotient = visibleWidth / (baseSequenceWidth <= 1 ? 1 : baseSequenceWidth);
    // Clamped before it becomes a whole number: a width that is not finite must not overflow it.
    const double wholeCopies = std::isnan(quotient) ? 0 : std::clamp(std::ceil(quotient), 0.0, maximumRepeats);
    return std::max(int(wholeCopies) + 1, 3);
}

double OnboardingAnimatedIconStrip::stripOffset(double elapsedSeconds, double singleRowWidth,
                                                double baseSequenceWidth, double loopSeconds, bool motionEnabled)
{
    if (!motionEnabled || !(singleRowWidth > 0) || !(loopSeconds > 0))
        return 0;
    const double elapsed = std::max(elapsedSeconds, 0.0);
    const double phase = std::fmod(elapsed, loopSeconds);
    const double distance = std::max(singleRowWidth, baseSequenceWidth);
    return -(phase / loopSeconds) * distance;
}

int OnboardingAnimatedIconStrip::rowEntryCount() const
{
    const double base = baseSequenceWidth(int(m_entries.size()), metrics());
    return repeatsForVisibleWidth(width(), base) * int(m_entries.size());
}

double OnboardingAnimatedIconStrip::currentOffset() const
{
    return stripOffset(m_clock.elapsed() / 1000.0, m_singleRowWidth,
                       baseSequenceWidth(int(m_entries.size()), metrics()), metrics().loopSeconds,
                       ViewEnvironment::motionEnabled());
}

void OnboardingAnimatedIconStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_onScreen = true;
    m_clock.restart();
    loadIconsIfNeeded();
    updateTimer();
}

void OnboardingAnimatedIconStrip::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_onScreen = false;
    updateTimer();
}

void OnboardingAnimatedIconStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const double row = baseSequenceWidth(rowEntryCount(), metrics());
    if (row != m_singleRowWidth) {
        m_singleRowWidth = row;
        m_rowValid = false;
    }
    updateTimer();
}

void OnboardingAnimatedIconStrip::updateTimer()
{
    const bool run = m_onScreen && ViewEnvironment::motionEnabled() && m_singleRowWidth > 0;
    if (run && !m_frameTimer.isActive())
        m_frameTimer.start();
    else if (!run)
        m_frameTimer.stop();
}

void OnboardingAnimatedIconStrip::loadIconsIfNeeded()
{
    for (const OnboardingSampleApp &entry : std::as_const(m_entries)) {
        if (m_icons.contains(entry.cacheKey()))
            continue;
        if (std::optional<QImage> icon = OnboardingSampleApps::installedIcon(m_workspace, entry)) {
            m_icons.insert(entry.cacheKey(), *icon);
            m_rowValid = false;
            update();
        }
    }
}

const QPixmap &OnboardingAnimatedIconStrip::rowPixmap()
{
    if (m_rowValid)
        return m_row;
    const Metrics m = metrics();
    const double ratio = devicePixelRatioF();
    const double height = m.iconSize + 2 * Theme::IconStrip::iconShadowRoom;
    m_row = QPixmap(QSize(int(std::ceil(m_singleRowWidth * ratio)), int(std::ceil(height * ratio))));
    m_row.setDevicePixelRatio(ratio);
    m_row.fill(Qt::transparent);
    QPainter painter(&m_row);
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = rowEntryCount();
    double x = 0;
    for (int position = 0; position < count; ++position) {
        const OnboardingSampleApp &entry = m_entries.at(position % m_entries.size());
        const auto icon = m_icons.constFind(entry.cacheKey());
        const ContextIconView::Props props{icon == m_icons.cend() ? std::nullopt : std::optional<QImage>(*icon),
                                           entry.title, ContextIconKind::app, m.iconSize};
        ContextIconView::paint(painter, QRectF(x, Theme::IconStrip::iconShadowRoom, m.iconSize, m.iconSize), props, true);
        x += m.iconSize + m.itemSpacing;
        paintDivider(painter, QRectF(x, Theme::IconStrip::iconShadowRoom, m.separatorWidth, m.iconSize));
        x += m.separatorWidth + m.itemSpacing;
    }
    m_rowValid = true;
    return m_row;
}

void OnboardingAnimatedIconStrip::paintEvent(QPaintEvent *)
{
    using namespace Theme::IconStrip;
    if (m_singleRowWidth <= 0 || width() <= 0 || height() <= 0)
        return;
    const QPixmap &row = rowPixmap();
    const double ratio = devicePixelRatioF();
    // The two copies side by side, then the fade at both ends, composed off screen.
    QImage band(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    band.fill(Qt::transparent);
    {
        QPainter painter(&band);
        const double offset = currentOffset();
        const double top = (height() - row.height() / ratio) / 2;
        painter.drawPixmap(QPointF(offset, top), row);
        painter.drawPixmap(QPointF(offset + m_singleRowWidth, top), row);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, width(), 0);
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(fadeStart, Qt::white);
        fade.setColorAt(fadeEnd, Qt::white);
        fade.setColorAt(1, Qt::transparent);
        painter.fillRect(rect(), fade);
    }
    QPainter painter(this);
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), band);
}

} // namespace tallowmark

#include "moc_OnboardingAnimatedIconStrip.cpp"
