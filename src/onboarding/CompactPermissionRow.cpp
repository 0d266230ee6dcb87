#include "onboarding/CompactPermissionRow.h"

#include "onboarding/OnboardingLabels.h"
#include "onboarding/OnboardingSymbolBadge.h"
#include "onboarding/PermissionStatusPill.h"
#include "views/AccessibleControls.h"
#include "views/BrandViews.h"
#include "views/KeyboardNavigation.h"
#include "views/OnboardingTheme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

OnboardingSymbolBadge::Props badge(const CompactPermissionRow::Props &props)
{
    using namespace Theme::PermissionRow;
    return {props.symbolName, badgeSide, badgeFill, symbolFontSize, PermissionStatusPill::toneColor(props.statusTone)};
}

} // namespace

CompactPermissionRow::CompactPermissionRow(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_badge(new OnboardingSymbolBadge(badge(m_props), this))
    , m_title(new TextLabel(OnboardingLabels::text(m_props.title, Theme::PermissionRow::titleFontSize, QFont::DemiBold,
                                                   Theme::PermissionRow::title),
                            this))
    , m_pill(new PermissionStatusPill({m_props.statusText, m_props.statusTone}, this))
    , m_detail(OnboardingLabels::wrapping(m_props.detail, Theme::PermissionRow::detailFontSize, QFont::Normal,
                                          Theme::PermissionRow::detail, this, Theme::PermissionRow::detailMaxLines))
    , m_action(new OnboardingSecondaryButton(m_props.actionTitle.value_or(QString()), this))
    , m_helper(OnboardingLabels::wrapping(m_props.helperText.value_or(QString()), Theme::PermissionRow::helperFontSize,
                                          QFont::Normal, Theme::PermissionRow::helper, this,
                                          Theme::PermissionRow::helperMaxLines))
{
    using namespace Theme::PermissionRow;
    setAttribute(Qt::WA_TranslucentBackground);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(int(paddingX), int(paddingY), int(paddingX), int(paddingY));
    column->setSpacing(int(spacing));

    auto *main = new QHBoxLayout;
    main->setSpacing(int(rowSpacing));
    main->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto *text = new QVBoxLayout;
    text->setSpacing(int(textSpacing));
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(int(titleSpacing));
    m_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    titleLine->addWidget(m_title, 0, Qt::AlignVCenter);
    titleLine->addWidget(m_pill, 0, Qt::AlignVCenter);
    titleLine->addStretch(1);
    text->addLayout(titleLine);
    text->addWidget(m_detail);
    main->addLayout(text, 1);
    // The least gap before the button: a spacer of its own least length, with the spacing around it.
    main->addSpacing(int(minimumGap));
    main->addWidget(m_action, 0, Qt::AlignVCenter);
    column->addLayout(main);

    auto *helperLine = new QHBoxLayout;
    helperLine->setContentsMargins(int(helperIndent), 0, 0, 0);
    helperLine->addWidget(m_helper);
    column->addLayout(helperLine);

    connect(m_action, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onAction && !m_props.actionDisabled)
            m_callbacks.onAction();
    });
    refresh();
}

void CompactPermissionRow::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

OnboardingSecondaryButton *CompactPermissionRow::actionButton() const
{
    return m_props.actionTitle ? m_action : nullptr;
}

void CompactPermissionRow::refresh()
{
    using namespace Theme::PermissionRow;
    // One row, one subject: its "Enable" is told from the next row's by the row's title.
    AccessibleControls::markGroup(this, m_props.title);
    m_badge->apply(badge(m_props));
    m_title->apply(OnboardingLabels::text(m_props.title, titleFontSize, QFont::DemiBold, title));
    m_pill->apply({m_props.statusText, m_props.statusTone});
    m_detail->apply(OnboardingLabels::text(m_props.detail, detailFontSize, QFont::Normal, detail, detailMaxLines));

    // The keyboard on a button that goes (Enable, once enabled) moves to the state it brought
    // about, which is read as it arrives; never on to the next row's controls.
    if (m_action->hasFocus() && (!m_props.actionTitle || m_props.actionDisabled))
        KeyboardNavigation::focusByKeyboard(m_pill);
    m_action->setVisible(m_props.actionTitle.has_value());
    if (m_props.actionTitle && m_action->text() != *m_props.actionTitle) {
        m_action->setText(*m_props.actionTitle);
        m_action->updateGeometry();
    }
    // A disabled button draws itself dimmed.
    m_action->setEnabled(!m_props.actionDisabled);

    m_helper->setVisible(m_props.helperText.has_value());
    m_helper->apply(OnboardingLabels::text(m_props.helperText.value_or(QString()), helperFontSize, QFont::Normal, helper,
                                           helperMaxLines));
}

} // namespace tallowmark

#include "moc_CompactPermissionRow.cpp"
