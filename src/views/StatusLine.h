#pragma once

#include "views/Tint.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tallowmark {

// The card's status message at the trailing edge: one line, or two when the sentence needs them, so
// a reason is never cut ("…then try aga…"). It fades and slides in from the trailing edge when a
// message arrives and out again when it goes.
class StatusLine final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        std::optional<QString> message;
        Tint color;

        bool operator==(const Props &) const = default;
    };

    explicit StatusLine(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }
    // The text drawn now (also while it leaves).
    const QString &shownText() const { return m_shownText; }

    // The most lines a message takes; a longer one ends in "…" on its last.
    static constexpr int maximumLines = 2;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void animateTo(double target);

    Props m_props;
    QString m_shownText;
    Tint m_shownColor;
    double m_presence = 0; // 0 gone, 1 fully in
    QVariantAnimation *m_animation;
};

} // namespace tallowmark
