#include "settings/SelectableText.h"

#include "views/SettingsTheme.h"

#include <QEvent>

namespace tallowmark {

SelectableText::SelectableText(Props props, QWidget *parent)
    : QLabel(parent)
    , m_props(std::move(props))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selectable by the mouse, but no stop for the keyboard or a screen reader's focus: a
    // description is read with its row, not visited on its own.
    setFocusPolicy(Qt::NoFocus);
    alignToReadingStart();
    // A long word must not widen the page; it is cut at the edge instead.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    refresh();
}

void SelectableText::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

void SelectableText::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToReadingStart();
}

// A selectable label lays its text out without mirroring a leading alignment: the side is chosen here.
void SelectableText::alignToReadingStart()
{
    setAlignment((isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop);
}

void SelectableText::refresh()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, m_props.color);
    colours.setColor(QPalette::Text, m_props.color);
    colours.setColor(QPalette::Highlight, Theme::SettingsRowText::selection);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colours);
    setFont(m_props.font);
    if (text() != m_props.text)
        setText(m_props.text);
}

} // namespace tallowmark

#include "moc_SelectableText.cpp"
