#include "settings/SettingsPermissionCard.h"

#include "settings/SettingsStatusBadge.h"
#include "views/AccessibleControls.h"
#include "views/BrandViews.h"
#include "views/Painting.h"
#include "views/SettingsTheme.h"
#include "views/SymbolView.h"
#include "views/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

namespace Card = Theme::PermissionCard;

namespace {

// The symbol on its small rounded tile.
class SymbolTile final : public QWidget {
public:
    explicit SymbolTile(SymbolView *symbol, QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(int(Card::symbolFrame), int(Card::symbolFrame));
        auto *centre = new QHBoxLayout(this);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(symbol, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::fillRounded(painter, rect(), Card::symbolCornerRadius, QColor(Card::symbolFill));
    }
};

TextLabel::Props text(const QString &value, double size, QFont::Weight weight, const Tint &color)
{
    return {value, Theme::font(size, weight), color, 0};
}

} // namespace

SettingsPermissionCard::SettingsPermissionCard(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_symbol(new SymbolView({}, this))
    , m_title(new TextLabel({}, this))
    , m_badge(new SettingsStatusBadge({}, this))
    , m_copy(new TextLabel({}, this))
    , m_detail(new TextLabel({}, this))
    , m_warning(new TextLabel({}, this))
    , m_primary(new OnboardingPrimaryButton(QString(), this))
    , m_secondary(new OnboardingSecondaryButton(QString(), this))
    , m_note(new TextLabel({}, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onPrimary)
            m_callbacks.onPrimary();
    });
    connect(m_secondary, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onSecondary)
            m_callbacks.onSecondary();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Card::spacing));
    row->addWidget(new SymbolTile(m_symbol, this), 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Card::textSpacing));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(int(Card::textSpacing));
    titleRow->addWidget(m_title, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_badge, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addWidget(m_copy);
    column->addWidget(m_detail);
    column->addWidget(m_warning);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(int(Card::buttonSpacing));
    buttons->addWidget(m_primary, 0, Qt::AlignVCenter);
    buttons->addWidget(m_secondary, 0, Qt::AlignVCenter);
    buttons->addWidget(m_note, 1, Qt::AlignVCenter);
    column->addLayout(buttons);
    row->addLayout(column, 1);
    refresh();
}

void SettingsPermissionCard::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

QAbstractButton *SettingsPermissionCard::visibleSecondaryButton() const
{
    return m_secondary->isHidden() ? nullptr : m_secondary;
}

std::optional<QString> SettingsPermissionCard::shownWarning() const
{
    return m_warning->isHidden() ? std::nullopt : std::optional(m_warning->props().text);
}

void SettingsPermissionCard::refresh()
{
    m_symbol->apply({m_props.symbolName, Card::symbolFontSize, Card::symbol});
    m_title->apply({m_props.title, Theme::font(Card::titleFontSize, QFont::DemiBold), Card::title, 1});
    m_badge->apply({m_props.statusText, m_props.tone});
    m_copy->apply(text(m_props.copy, Card::copyFontSize, QFont::Medium, Card::copy));
    m_detail->apply(text(m_props.detail, Card::detailFontSize, QFont::Normal, Card::detail));
    m_warning->apply(text(m_props.warning.value_or(QString()), Theme::SettingsPage::warningFontSize, QFont::Normal,
                          Theme::SettingsPage::warning));
    m_warning->setVisible(m_props.warning.has_value());
    AccessibleControls::markGroup(this, m_props.title);
    m_primary->setText(m_props.primaryTitle);
    // Nothing left to do: the status says it, no greyed button repeats it.
    m_primary->setVisible(!m_props.primaryTitle.isEmpty());
    m_primary->setEnabled(!m_props.primaryDisabled);
    m_primary->updateGeometry();
    m_secondary->setText(m_props.secondaryTitle);
    m_secondary->setVisible(!m_props.secondaryTitle.isEmpty());
    m_secondary->updateGeometry();
    m_note->apply(text(m_props.note, Theme::SettingsPage::noteFontSize, QFont::Normal, Theme::SettingsPage::note));
    m_note->setVisible(!m_props.note.isEmpty());
}

} // namespace tallowmark

#include "moc_SettingsPermissionCard.cpp"
