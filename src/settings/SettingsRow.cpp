#include "settings/SettingsRow.h"

#include "settings/SelectableText.h"
#include "views/AccessibleControls.h"
#include "views/SettingsTheme.h"
#include "views/TextLabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

namespace Text = Theme::SettingsRowText;

namespace {

TextLabel::Props titleProps(const SettingsRow::Props &props)
{
    return {props.title, Theme::font(Text::titleFontSize, QFont::Medium), Text::title, 0};
}

SelectableText::Props detailProps(const SettingsRow::Props &props)
{
    const QFont font = props.detailMonospaced ? Theme::monospacedFont(Text::detailFontSize)
                                              : Theme::font(Text::detailFontSize);
    return {props.detail, font, Text::detail};
}

} // namespace

SettingsRow::SettingsRow(Props props, QWidget *parent)
    : SettingsRow(std::move(props), nullptr, parent)
{
}

SettingsRow::SettingsRow(Props props, QWidget *accessory, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_title(new TextLabel(titleProps(m_props), this))
    , m_detail(new SelectableText(detailProps(m_props), this))
    , m_accessory(accessory)
    , m_row(new QHBoxLayout(this))
    , m_text(new QVBoxLayout)
{
    m_text->setContentsMargins(0, 0, 0, 0);
    m_text->setSpacing(int(Text::textSpacing));
    m_text->addWidget(m_title);
    m_text->addWidget(m_detail);

    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(int(Text::spacing));
    m_row->addLayout(m_text, 1);
    if (m_accessory) {
        m_accessory->setParent(this);
        m_row->addWidget(m_accessory);
    }
    refresh();
}

void SettingsRow::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    m_title->apply(titleProps(m_props));
    m_detail->apply(detailProps(m_props));
    refresh();
}

void SettingsRow::refresh()
{
    const Qt::Alignment alignment = m_props.alignTop ? Qt::AlignTop : Qt::AlignVCenter;
    m_row->setAlignment(m_text, alignment);
    if (m_accessory)
        m_row->setAlignment(m_accessory, alignment);
    // A row is one subject: its control is heard with the row's title ("Clear" of "Favicons").
    AccessibleControls::markGroup(this, m_props.title);
    nameAccessory();
}

void SettingsRow::nameAccessory()
{
    static const char *const namedByRow = "tallowmarkNamedByRow";
    if (!m_accessory)
        return;
    // A switch or slider says nothing itself: a screen reader names it after its row.
    const auto *button = qobject_cast<QAbstractButton *>(m_accessory);
    // A value shown beside the title (a slider's "250 ms") is read as itself, not as the setting.
    const bool speaksItself = (button && !button->text().isEmpty()) || qobject_cast<TextLabel *>(m_accessory);
    if (!speaksItself && (m_accessory->accessibleName().isEmpty() || m_accessory->property(namedByRow).toBool())) {
        m_accessory->setAccessibleName(m_props.title);
        m_accessory->setProperty(namedByRow, true);
    }
}

} // namespace tallowmark

#include "moc_SettingsRow.cpp"
