#include "settings/ShortcutRecorderChip.h"

#include "settings/SettingsText.h"
#include "settings/ShortcutRecorder.h"
#include "views/AccessibleControls.h"
#include "views/KeyboardNavigation.h"
#include "views/Painting.h"
#include "views/SettingsTheme.h"
#include "views/TextBlock.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace tallowmark {

namespace TriggerStyle = Theme::TriggerPage;

ShortcutRecorderChip::ShortcutRecorderChip(Props props, Callbacks callbacks, QWidget *parent)
    : QAbstractButton(parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    KeyboardNavigation::setRingRadius(this, TriggerStyle::chipCornerRadius);
    setCursor(Qt::PointingHandCursor);
    setText(label());
    m_told = label();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onStartRecording)
            m_callbacks.onStartRecording();
    });
    if (m_props.recording)
        requestFocusSoon();
}

void ShortcutRecorderChip::apply(Props props)
{
    if (props != m_props) {
        const QString before = label();
        m_props = std::move(props);
        setText(label());
        updateGeometry();
        update();
        // Recording, the shortcut recorded, the one put back: said as the chip shows it, once the
        // turn is over (recording ends and the new shortcut comes in the same turn).
        if (label() != before && isVisible() && !m_tellingSoon) {
            m_tellingSoon = true;
            QTimer::singleShot(0, this, [this] {
                m_tellingSoon = false;
                if (label() != m_told)
                    AccessibleControls::announce(this, m_told = label());
            });
        }
    }
    // Every redraw while recording asks for the keys again, in case another control took them.
    if (m_props.recording)
        requestFocusSoon();
}

QString ShortcutRecorderChip::label() const
{
    return m_props.recording ? SettingsText::tr("Press new shortcut…") : m_props.shortcutText;
}

void ShortcutRecorderChip::requestFocusSoon()
{
    // On the next turn, so that the chip is already in its window.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self && self->m_props.recording && self->window()->isVisible())
            self->setFocus(Qt::OtherFocusReason);
    });
}

bool ShortcutRecorderChip::event(QEvent *event)
{
    if (m_props.recording) {
        // The press is the new shortcut, not a command of the window or a move of the focus.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QAbstractButton::event(event);
}

void ShortcutRecorderChip::keyPressEvent(QKeyEvent *event)
{
    if (!m_props.recording)
        return QAbstractButton::keyPressEvent(event);
    const ShortcutRecorder::Result result = ShortcutRecorder::handle(*event, true, m_callbacks.beep);
    event->accept();
    switch (result.outcome) {
    case ShortcutRecorder::Outcome::recorded:
        if (m_callbacks.onRecord)
            m_callbacks.onRecord(*result.shortcut);
        break;
    case ShortcutRecorder::Outcome::cancelled:
        if (m_callbacks.onCancel)
            m_callbacks.onCancel();
        break;
    case ShortcutRecorder::Outcome::refused:
    case ShortcutRecorder::Outcome::ignored:
        break;
    }
}

QSize ShortcutRecorderChip::sizeHint() const
{
    const QFont font = Theme::font(TriggerStyle::chipFontSize, QFont::DemiBold);
    return {int(std::ceil(TextBlock::naturalWidth(label(), font) + 2 * TriggerStyle::chipPaddingX)),
            int(std::ceil(TextBlock::lineHeight(font) + 2 * TriggerStyle::chipPaddingY))};
}

void ShortcutRecorderChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::fillRounded(painter, rect(), TriggerStyle::chipCornerRadius,
                          QColor(m_props.recording ? TriggerStyle::chipRecordingFill : TriggerStyle::chipFill));
    painter.setFont(Theme::font(TriggerStyle::chipFontSize, QFont::DemiBold));
    painter.setPen(QColor(TriggerStyle::chipText));
    painter.drawText(rect(), Qt::AlignCenter, label());
}

} // namespace tallowmark

#include "moc_ShortcutRecorderChip.cpp"
