#include "views/OverlayComposerField.h"

#include "platform/Logger.h"
#include "store/ClipboardImageService.h"
#include "store/TallowMarkDiagnostics.h"
#include "views/ComposerRules.h"
#include "views/KeyboardNavigation.h"
#include "views/Painting.h"
#include "views/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace tallowmark {

namespace {

const Logger &inputLogger()
{
    static const Logger logger(QStringLiteral("OverlayInput"));
    return logger;
}

void logPaste(const QString &message)
{
    const QWidget *focus = QApplication::focusWidget();
    const QString responder = focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("none");
    TallowMarkDiagnostics::log(message + responder, QStringLiteral("[TallowMarkPaste]"), inputLogger());
}

} // namespace

CaptureTextView::CaptureTextView(QWidget *parent)
    : PlainTextEditor(Theme::Composer::fontSize, parent)
{
}

void CaptureTextView::keyPressEvent(QKeyEvent *event)
{
    using ComposerRules::KeyAction;
    switch (ComposerRules::composerKey(event->key(), event->modifiers())) {
    case KeyAction::save: handleKey(event, &m_callbacks.onSave); break;
    case KeyAction::saveTask: handleKey(event, &m_callbacks.onSaveTask); break;
    case KeyAction::cancel:
    case KeyAction::defaultHandling: handleKey(event, nullptr); break;
    }
}

bool CaptureTextView::refusePasteTooLong()
{
    logPaste(QStringLiteral("quick card paste refused; text too long firstResponder="));
    if (m_callbacks.onPasteTooLong)
        m_callbacks.onPasteTooLong();
    return true;
}

void CaptureTextView::receivingPastedImage(bool receiving)
{
    if (m_callbacks.onReceivingPastedImage)
        m_callbacks.onReceivingPastedImage(receiving);
}

bool CaptureTextView::canInsertFromMimeData(const QMimeData *source) const
{
    return source && (source->hasText() || source->hasImage() || PlainTextEditor::canInsertFromMimeData(source));
}

void CaptureTextView::insertFromMimeData(const QMimeData *source)
{
    if (!source)
        return;
    if (source->hasText() && !source->text().trimmed().isEmpty()) {
        const QString text = source->text();
        const qsizetype replaced = plainTextLength(textCursor().selectionStart(), textCursor().selectionEnd());
        if (plainTextLength() - replaced + text.size() > ComposerRules::maximumItemTextLength) {
            refusePasteTooLong();
            return;
        }
        logPaste(QStringLiteral("quick card paste prefers text firstResponder="));
        insertTyped(text);
        return;
    }
    if (const auto payload = ClipboardImageService().imagePayload(*source)) {
        logPaste(QStringLiteral("quick card paste routed to image import firstResponder="));
        if (m_callbacks.onPasteImage)
            m_callbacks.onPasteImage(*payload);
        return;
    }
    if (ClipboardImageService::holdsImageTooLarge(*source)) {
        logPaste(QStringLiteral("quick card paste refused; image too large firstResponder="));
        if (m_callbacks.onPasteImageTooLarge)
            m_callbacks.onPasteImageTooLarge();
        return;
    }
    logPaste(QStringLiteral("quick card paste fell back to default responder firstResponder="));
    PlainTextEditor::insertFromMimeData(source);
}

OverlayComposerField::OverlayComposerField(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_textView(new CaptureTextView(this))
{
    using namespace Theme::Composer;
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The ring goes round the rounded field, not round the bare editor inside it.
    KeyboardNavigation::markRingFrame(this);
    KeyboardNavigation::setRingRadius(this, cornerRadius);
    // The keyboard given to the field goes to its editor, where the typing lands and a reader
    // reads the field's name.
    setFocusProxy(m_textView);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(paddingX), 0, int(paddingX), 0);
    layout->addWidget(m_textView);
    m_textView->setPlaceholder(m_props.placeholder, fontSize, std::nullopt,
                               PlainTextEditor::PlaceholderRule::whenEmpty);
    // The field is told by what it asks for, as a sighted user reads it.
    m_textView->setAccessibleName(m_props.placeholder);
    setCallbacks(std::move(callbacks));
    m_textView->replaceTextIfDifferent(m_props.text);
    m_reportedText = m_textView->toPlainText();
    // Only the user's edits are reported; the caller's own text coming back through apply() is not.
    connect(m_textView, &QTextEdit::textChanged, this, [this] {
        // Format changes (the inset) come through here too; only a changed text is an edit.
        const QString text = m_textView->toPlainText();
        if (m_showingCallerText || text == m_reportedText)
            return;
        m_reportedText = text;
        if (m_callbacks.onTextChange)
            m_callbacks.onTextChange(text);
        applyInsetRule(text);
        reportHeight();
        updateHeight();
    });
    m_lastFocusRequest = m_props.focusRequest;
    applyInsetRule(m_reportedText);
    updateHeight();
    reportHeight();
    // A composer that is shown anew takes the keyboard once, without a counter change.
    m_textView->requestFocusSoon();
}

void OverlayComposerField::setCallbacks(Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    m_textView->setCallbacks(
        {m_callbacks.onSave, m_callbacks.onSaveTask, m_callbacks.onPasteImage, m_callbacks.onPasteTooLong,
         m_callbacks.onPasteImageTooLarge, m_callbacks.onReceivingPastedImage});
}

void OverlayComposerField::apply(Props props)
{
    const bool placeholderChanged = props.placeholder != m_props.placeholder;
    m_props = std::move(props);
    if (placeholderChanged) {
        m_textView->setPlaceholder(m_props.placeholder, Theme::Composer::fontSize, std::nullopt,
                                   PlainTextEditor::PlaceholderRule::whenEmpty);
        m_textView->setAccessibleName(m_props.placeholder);
    }
    // The editor shows what it last reported unless the caller's text differs: the whole text is not
    // read out of the editor again on every keystroke.
    if (m_props.text != m_reportedText) {
        m_showingCallerText = true;
        m_textView->replaceTextIfDifferent(m_props.text);
        m_showingCallerText = false;
        m_reportedText = m_textView->toPlainText();
    }
    applyInsetRule(m_reportedText);
    reportHeight();
    updateHeight();
    if (m_props.focusRequest != m_lastFocusRequest) {
        m_lastFocusRequest = m_props.focusRequest;
        m_textView->requestFocusSoon();
    }
}

double OverlayComposerField::fieldHeight() const
{
    return ComposerRules::fieldHeight(m_reportedText, m_props.minHeight, m_props.maxHeight, m_measuredTextHeight);
}

void OverlayComposerField::applyInsetRule(const QString &text)
{
    const bool lineFeed = text.contains(QLatin1Char('\n'));
    const double wanted = ComposerRules::verticalInset(lineFeed, m_textView->viewport()->height(), m_props.minHeight,
                                                       m_textView->lineHeight());
    if (ComposerRules::insetChanged(m_textView->verticalInset(), wanted))
        m_textView->setVerticalInset(wanted);
}

void OverlayComposerField::reportHeight()
{
    // Past the largest height the field takes, the rest of a long text need not be laid out.
    const double height = m_textView->measuredHeight(m_props.maxHeight);
    // The height last handed over is the one the field ends with: the same again asks for no turn
    // (each apply at a card's opening would post one for nothing).
    if (height == m_handedHeight)
        return;
    m_handedHeight = height;
    QTimer::singleShot(0, this, [this, height] {
        m_measuredTextHeight = height;
        updateHeight();
    });
}

void OverlayComposerField::updateHeight()
{
    const int height = int(std::ceil(fieldHeight()));
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void OverlayComposerField::paintEvent(QPaintEvent *)
{
    using namespace Theme::Composer;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    Painting::paintCached(painter, bounds, QStringLiteral("composer fill"), [&](QPainter &layer) {
        Painting::fillRounded(layer, bounds, cornerRadius, QColor(QuickCardSurfaceStyle::inputFill));
    });
    Painting::paintCached(painter, bounds, QStringLiteral("composer stroke"), [&](QPainter &layer) {
        Painting::strokeRounded(layer, bounds, cornerRadius, QColor(QuickCardSurfaceStyle::inputStroke));
    });
}

void OverlayComposerField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyInsetRule(m_reportedText);
}

} // namespace tallowmark

#include "moc_OverlayComposerField.cpp"
