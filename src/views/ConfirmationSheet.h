#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tallowmark {

class OnboardingPrimaryButton;
class OnboardingSecondaryButton;
class TextLabel;

// A question asked inside a window rather than in a separate dialog of the desktop's style: a
// dimmed cover over the whole window with a card in the theme holding the question, its
// explanation, "Cancel" and the accept button. Return answers with the focused button (the accept
// button by default), Escape cancels, Tab stays inside the card. It answers once, then goes.
class ConfirmationSheet final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString question;
        QString explanation;
        QString acceptTitle;
    };

    // Covers window (the asker's window, or the part of it that stands for one) and asks; answered gets true for the accept button. A
    // sheet still open on the window is answered "no" first. Null window: answered with false at once.
    static ConfirmationSheet *ask(QWidget *window, Props props, std::function<void(bool)> answered);
    // The sheet open on the window, if any.
    static ConfirmationSheet *openOn(const QWidget *window);

    QAbstractButton &acceptButton() const;
    QAbstractButton &cancelButton() const;
    const Props &props() const { return m_props; }
    // The card's rectangle in the sheet's coordinates.
    QRect cardGeometry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ConfirmationSheet(QWidget &window, Props props, std::function<void(bool)> answered);
    void answer(bool accepted);
    void layoutCard();

    Props m_props;
    std::function<void(bool)> m_answered;
    TextLabel *m_question;
    TextLabel *m_explanation;
    OnboardingSecondaryButton *m_cancel;
    OnboardingPrimaryButton *m_accept;
    QPointer<QWidget> m_previousFocus;
    bool m_previousFocusRinged = false;
    QRect m_card;
};

} // namespace tallowmark
