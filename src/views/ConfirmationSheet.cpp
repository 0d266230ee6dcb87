#include "views/ConfirmationSheet.h"

#include "views/AccessibleControls.h"
#include "views/BrandViews.h"
#include "views/KeyboardNavigation.h"
#include "views/Painting.h"
#include "views/TextLabel.h"
#include "views/Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace tallowmark {

namespace Sheet = Theme::Sheet;

ConfirmationSheet *ConfirmationSheet::ask(QWidget *window, Props props, std::function<void(bool)> answered)
{
    if (!window) {
        if (answered)
            answered(false);
        return nullptr;
    }
    if (ConfirmationSheet *open = openOn(window))
        open->answer(false);
    auto *sheet = new ConfirmationSheet(*window, std::move(props), std::move(answered));
    sheet->show();
    sheet->raise();
    // Asked from the keyboard, the answer is given by it too: the ring shows on the button.
    if (sheet->m_previousFocusRinged)
        KeyboardNavigation::focusByKeyboard(sheet->m_accept);
    else
        sheet->m_accept->setFocus(Qt::OtherFocusReason);
    return sheet;
}

ConfirmationSheet *ConfirmationSheet::openOn(const QWidget *window)
{
    if (!window)
        return nullptr;
    for (ConfirmationSheet *sheet : window->findChildren<ConfirmationSheet *>(Qt::FindDirectChildrenOnly)) {
        if (sheet->m_answered)
            return sheet;
    }
    return nullptr;
}

ConfirmationSheet::ConfirmationSheet(QWidget &window, Props props, std::function<void(bool)> answered)
    : QWidget(&window)
    , m_props(std::move(props))
    , m_answered(answered ? std::move(answered) : [](bool) {})
    , m_question(new TextLabel({m_props.question, Theme::font(Sheet::titleFontSize, QFont::DemiBold), Sheet::title, 0}, this))
    , m_explanation(new TextLabel(
          {m_props.explanation, Theme::font(Sheet::explanationFontSize), Sheet::explanation, 0}, this))
    , m_cancel(new OnboardingSecondaryButton(QCoreApplication::translate("Words", "Cancel"), this))
    , m_accept(new OnboardingPrimaryButton(m_props.acceptTitle, this))
    , m_previousFocus(QApplication::focusWidget())
    , m_previousFocusRinged(m_previousFocus && KeyboardNavigation::focusRingTarget() == m_previousFocus)
{
    setObjectName(QStringLiteral("ConfirmationSheet"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // An alert named by the question: a reader says it as the focus enters it.
    AccessibleControls::markAlert(this);
    setAccessibleName(m_props.question);
    setAccessibleDescription(m_props.explanation);
    m_accept->setProperty("tallowmarkDefaultButton", true);
    connect(m_accept, &QAbstractButton::clicked, this, [this] { answer(true); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { answer(false); });
    window.installEventFilter(this);
    setGeometry(window.rect());
}

QAbstractButton &ConfirmationSheet::acceptButton() const
{
    return *m_accept;
}

QAbstractButton &ConfirmationSheet::cancelButton() const
{
    return *m_cancel;
}

QRect ConfirmationSheet::cardGeometry() const
{
    return m_card;
}

void ConfirmationSheet::answer(bool accepted)
{
    if (!m_answered)
        return;
    // Answered once: the callback may open another sheet or close the window.
    const std::function<void(bool)> answered = std::exchange(m_answered, nullptr);
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
    if (m_previousFocus && m_previousFocusRinged)
        KeyboardNavigation::focusByKeyboard(m_previousFocus);
    else if (m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    deleteLater();
    answered(accepted);
}

bool ConfirmationSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

bool ConfirmationSheet::focusNextPrevChild(bool)
{
    // Two buttons: Tab and Backtab both go to the other one, never to the page below.
    QWidget *next = m_accept->hasFocus() ? static_cast<QWidget *>(m_cancel) : static_cast<QWidget *>(m_accept);
    next->setFocus(Qt::TabFocusReason);
    return true;
}

void ConfirmationSheet::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        answer(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        answer(!m_cancel->hasFocus());
        return;
    default:
        break;
    }
    // Keys never reach the page under the sheet.
    event->accept();
}

void ConfirmationSheet::mousePressEvent(QMouseEvent *event)
{
    // The cover takes every click: the page below waits for the answer.
    event->accept();
}

void ConfirmationSheet::resizeEvent(QResizeEvent *)
{
    layoutCard();
}

void ConfirmationSheet::layoutCard()
{
    const int width = int(std::min(Sheet::width, double(this->width()) - 2 * Sheet::margin));
    const int inner = std::max(0, width - int(2 * Sheet::padding));
    const int questionHeight = m_question->heightForWidth(inner);
    const int explanationHeight = m_props.explanation.isEmpty() ? 0 : m_explanation->heightForWidth(inner);
    const QSize accept = m_accept->sizeHint();
    const QSize cancel = m_cancel->sizeHint();
    const int buttonsHeight = std::max(accept.height(), cancel.height());
    const int height = int(2 * Sheet::padding + questionHeight + (explanationHeight ? Sheet::textSpacing : 0)
                           + explanationHeight + Sheet::buttonsTop + buttonsHeight);
    m_card = QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);

    const int left = m_card.left() + int(Sheet::padding);
    int top = m_card.top() + int(Sheet::padding);
    m_question->setGeometry(left, top, inner, questionHeight);
    top += questionHeight + (explanationHeight ? int(Sheet::textSpacing) : 0);
    m_explanation->setGeometry(left, top, inner, explanationHeight);
    m_explanation->setVisible(explanationHeight > 0);
    top += explanationHeight + int(Sheet::buttonsTop);
    const int right = m_card.right() + 1 - int(Sheet::padding);
    m_accept->setGeometry(right - accept.width(), top + (buttonsHeight - accept.height()) / 2, accept.width(),
                          accept.height());
    m_cancel->setGeometry(right - accept.width() - int(Sheet::buttonsSpacing) - cancel.width(),
                          top + (buttonsHeight - cancel.height()) / 2, cancel.width(), cancel.height());
    update();
}

void ConfirmationSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(Sheet::scrim));
    Painting::paintShadow(painter, m_card, Sheet::cornerRadius, Sheet::shadow, Sheet::shadowRadius, Sheet::shadowOffsetY);
    Painting::fillRounded(painter, m_card, Sheet::cornerRadius, QColor(Sheet::fill));
    Painting::strokeRounded(painter, m_card, Sheet::cornerRadius, QColor(Sheet::stroke));
}

} // namespace tallowmark

#include "moc_ConfirmationSheet.cpp"
