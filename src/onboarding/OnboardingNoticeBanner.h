#pragma once

#include <QString>
#include <QWidget>

namespace tallowmark {

class TextLabel;

// One sentence in a tinted rounded box above the onboarding page: something the user must know
// before starting again (the settings could not be read, and where the old file is).
class OnboardingNoticeBanner final : public QWidget {
    Q_OBJECT

public:
    explicit OnboardingNoticeBanner(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextLabel *m_label;
};

} // namespace tallowmark
