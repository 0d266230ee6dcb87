#include "views/OverlaySavingContextView.h"

#include "views/ContextIconKind.h"
#include "core/ContextTitle.h"
#include "views/Painting.h"
#include "views/TextLabel.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

CapsuleButton::Style switchStyle()
{
    using namespace Theme::SavingLine;
    return {fontSize,
            QFont::DemiBold,
            QuickCardActionStyle::accent,
            QuickCardActionStyle::pillBackground,
            QuickCardActionStyle::pillBorder,
            switchPaddingX,
            switchPaddingY};
}

} // namespace

OverlaySavingContextView::OverlaySavingContextView(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_title(new TextLabel({}, this))
    , m_switch(new CapsuleButton({}, {[this] {
                                     if (m_callbacks.onSwitchToCurrentContext)
                                         m_callbacks.onSwitchToCurrentContext();
                                 }},
                                 this))
{
    using namespace Theme::SavingLine;
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(spacing));
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addSpacing(int(minimumGap - spacing));
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    refresh();
}

void OverlaySavingContextView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

std::optional<QImage> OverlaySavingContextView::switchContextIcon(const std::optional<ResolvedContext> &context)
{
    if (!context)
        return std::nullopt;
    if (context->displayIcon)
        return context->displayIcon;
    if (!isWebsite(context->contextType))
        return context->activeApp.icon;
    return std::nullopt;
}

void OverlaySavingContextView::refresh()
{
    using namespace Theme::SavingLine;
    m_title->apply({QCoreApplication::translate("QuickCard", "Saving to %1").arg(polishedContextTitle(m_props.title)),
                    Theme::font(fontSize, QFont::Medium), text, 1});

    const bool showsSwitch = m_props.canSwitchToCurrentContext && m_props.switchContext.has_value();
    m_switch->setVisible(showsSwitch);
    if (!showsSwitch)
        return;
    const ResolvedContext &context = *m_props.switchContext;
    CapsuleButton::Props button;
    button.style = switchStyle();
    button.helpText = QCoreApplication::translate("QuickCard", "Switch to %1").arg(polishedContextTitle(context.displayTitle));
    if (m_props.compactSwitchButton) {
        button.text = QCoreApplication::translate("QuickCard", "Switch to");
        button.trailingIcon = ContextIconView::Props{switchContextIcon(m_props.switchContext), context.displayTitle,
                                                     contextIconKind(context.contextType), switchIconSize};
        button.iconSpacing = switchIconSpacing;
    } else {
        button.text = QCoreApplication::translate("QuickCard", "Switch to %1").arg(polishedContextTitle(context.displayTitle));
    }
    m_switch->apply(std::move(button));
}

OverlayShortcutLabel::OverlayShortcutLabel(Props props, QWidget *parent)
    : CapsuleButton(capsule(props), {}, parent)
{
}

void OverlayShortcutLabel::apply(Props props)
{
    CapsuleButton::apply(capsule(props));
}

CapsuleButton::Props OverlayShortcutLabel::capsule(const Props &props)
{
    using namespace Theme::Shortcut;
    CapsuleButton::Props result;
    result.text = props.text;
    result.style = {fontSize, QFont::DemiBold, Theme::secondaryText, labelFill, std::nullopt, paddingX, paddingY};
    result.interactive = false;
    return result;
}

OverlayShortcutButton::OverlayShortcutButton(Props props, Callbacks callbacks, QWidget *parent)
    : CapsuleButton(capsule(props), {std::move(callbacks.action)}, parent)
{
}

void OverlayShortcutButton::apply(Props props)
{
    CapsuleButton::apply(capsule(props));
}

CapsuleButton::Props OverlayShortcutButton::capsule(const Props &props)
{
    using namespace Theme::Shortcut;
    CapsuleButton::Props result;
    result.text = props.text;
    result.style = {fontSize,
                    QFont::DemiBold,
                    props.enabled ? Theme::primaryText : disabledText,
                    props.enabled ? buttonFill : disabledButtonFill,
                    std::nullopt,
                    paddingX,
                    paddingY};
    result.enabled = props.enabled;
    return result;
}

QuickHintChip::QuickHintChip(Props props, QWidget *parent)
    : CapsuleButton(capsule(props), {}, parent)
{
}

void QuickHintChip::apply(Props props)
{
    CapsuleButton::apply(capsule(props));
}

CapsuleButton::Props QuickHintChip::capsule(const Props &props)
{
    using namespace Theme::HintChip;
    CapsuleButton::Props result;
    result.text = props.text;
    result.style = {fontSize, QFont::DemiBold, Theme::HintChip::text, fill, stroke, paddingX, paddingY};
    result.interactive = false;
    return result;
}

OverlaySurfaceCard::OverlaySurfaceCard(QWidget *parent)
    : QWidget(parent)
{
    using namespace Theme::SurfaceCard;
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    column->setSpacing(int(spacing));
}

void OverlaySurfaceCard::addContent(QWidget *content)
{
    static_cast<QVBoxLayout *>(layout())->addWidget(content, 0, Qt::AlignLeft);
}

void OverlaySurfaceCard::paintEvent(QPaintEvent *)
{
    using namespace Theme::SurfaceCard;
    QPainter painter(this);
    Painting::fillRounded(painter, rect(), cornerRadius, QColor(fill));
    Painting::strokeRounded(painter, rect(), cornerRadius, QColor(stroke));
}

} // namespace tallowmark

#include "moc_OverlaySavingContextView.cpp"
