#include "views/InlineEditField.h"

#include "views/ScrollBarStyle.h"
#include "views/Theme.h"

#include <QKeyEvent>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace tallowmark {

InlineEditField::InlineEditField(Props props, Callbacks callbacks, QWidget *parent)
    : PlainTextEditor(Theme::ItemCard::editorFontSize, parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    using namespace Theme::ItemCard;
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBarStyle::apply(*this);
    setVerticalInset(editorInsetY);
    setViewportMargins(int(editorInsetX), 0, int(editorInsetX), 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    replaceTextIfDifferent(m_props.text);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_showingCallerText && m_callbacks.onTextChange)
            m_callbacks.onTextChange(toPlainText());
        const int wanted = wantedHeight();
        if (wanted != m_lastWantedHeight) {
            m_lastWantedHeight = wanted;
            emit wantedHeightChanged();
        }
    });
    m_lastWantedHeight = wantedHeight();
    requestFocusSoon();
}

void InlineEditField::apply(Props props)
{
    m_props = std::move(props);
    m_showingCallerText = true;
    replaceTextIfDifferent(m_props.text);
    m_showingCallerText = false;
}

int InlineEditField::wantedHeight() const
{
    const double text = measuredHeight(m_props.maxHeight);
    return int(std::ceil(std::clamp(text, m_props.minHeight, m_props.maxHeight)));
}

void InlineEditField::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        handleKey(event, &m_callbacks.onCancel);
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->modifiers().testFlag(Qt::ShiftModifier)) {
        handleKey(event, &m_callbacks.onCommit);
        return;
    }
    handleKey(event, nullptr);
}

void InlineEditField::resizeEvent(QResizeEvent *event)
{
    PlainTextEditor::resizeEvent(event);
    const int wanted = wantedHeight();
    if (wanted != m_lastWantedHeight) {
        m_lastWantedHeight = wanted;
        emit wantedHeightChanged();
    }
}

} // namespace tallowmark

#include "moc_InlineEditField.cpp"
