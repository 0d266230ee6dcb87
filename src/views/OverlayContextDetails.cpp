#include "views/OverlayContextDetails.h"

#include "core/ContextTitle.h"
#include "views/AccessibleControls.h"
#include "views/ContextLayerPill.h"
#include "views/ContextTitle.h"
#include "views/TextLabel.h"
#include "views/Theme.h"
#include "views/Translated.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

OverlayContextDetails::OverlayContextDetails(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_title(new TextLabel({}, this))
    , m_subtitle(new TextLabel({}, this))
    , m_pill(new ContextLayerPill({}, {}, this))
    , m_alternate(new ContextLayerAlternateIconButton({}, {}, this))
    , m_column(new QVBoxLayout(this))
    , m_titleRow(new QHBoxLayout)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The context's name heads the card for a screen reader.
    AccessibleControls::markHeading(m_title);
    m_titleRow->addWidget(m_title, 0);
    m_titleRow->addWidget(m_pill, 0, Qt::AlignVCenter);
    m_titleRow->addWidget(m_alternate, 0, Qt::AlignVCenter);
    m_titleRow->addStretch(1);
    m_column->addLayout(m_titleRow);
    m_column->addWidget(m_subtitle);
    m_column->addStretch(0);
    setCallbacks(m_callbacks);
    refresh();
}

void OverlayContextDetails::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

void OverlayContextDetails::setCallbacks(Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    const auto forward = [this](const ContextLayerOption &option) {
        if (m_callbacks.onSwitchToLayer)
            m_callbacks.onSwitchToLayer(option);
    };
    m_pill->setCallbacks({forward});
    m_alternate->setCallbacks({forward});
}

void OverlayContextDetails::refresh()
{
    using namespace Theme::ContextDetails;
    const bool compact = m_props.compact;
    m_column->setSpacing(int(compact ? spacingCompact : spacingRegular));
    m_titleRow->setSpacing(int(compact ? titleRowSpacingCompact : titleRowSpacingRegular));
    m_title->apply({polishedContextTitle(m_props.title),
                    Theme::font(compact ? titleFontSizeCompact : titleFontSizeRegular, QFont::DemiBold),
                    Theme::primaryText, 1});
    m_pill->apply({translated("QuickCard", m_props.pillText), m_props.hasMultipleContextLayers, m_props.contextLayerOptions, compact});

    const bool showsAlternate = compact && m_props.alternateContextLayer.has_value();
    if (showsAlternate)
        m_alternate->apply(*m_props.alternateContextLayer);
    m_alternate->setVisible(showsAlternate);

    const std::optional<QString> subtitle =
        m_props.showsSubtitle ? ContextTitle::usefulSubtitle(m_props.subtitle, m_props.pillText) : std::nullopt;
    m_subtitle->apply({subtitle.value_or(QString()), Theme::font(subtitleFontSize, QFont::Medium), Theme::secondaryText, 1});
    m_subtitle->setVisible(subtitle.has_value());
}

} // namespace tallowmark

#include "moc_OverlayContextDetails.cpp"
