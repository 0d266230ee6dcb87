#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <optional>

class QGraphicsDropShadowEffect;
class QVariantAnimation;

namespace tallowmark {

// The product's logo in a square, optionally on a faint rounded tile, with a soft shadow; the letter
// "T" when no logo image loads.
class TallowMarkBrandMark final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        double size = 64;
        bool showsSurface = true;

        bool operator==(const Props &) const = default;
    };

    // The logo defaults to the resource bundle's; tests pass their own, or none.
    explicit TallowMarkBrandMark(Props props, QWidget *parent = nullptr);
    TallowMarkBrandMark(Props props, std::optional<QImage> logo, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }
    bool showsLogo() const { return m_logo.has_value(); }

    static double tileCornerRadius(double size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
    std::optional<QImage> m_logo;
};

// The brand mark on its tile followed by the product name.
class TallowMarkBrandLockup final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        double markSize = 28;
        double fontSize = 15;

        bool operator==(const Props &) const = default;
    };

    explicit TallowMarkBrandLockup(Props props, QWidget *parent = nullptr);

    TallowMarkBrandMark *mark() const { return m_mark; }

private:
    TallowMarkBrandMark *m_mark;
};

// The light, filled button of a step's main action; it shrinks a little while pressed.
class OnboardingPrimaryButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit OnboardingPrimaryButton(const QString &text, QWidget *parent = nullptr);

    double pressProgress() const { return m_pressProgress; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_pressProgress = 0; // 0 at rest, 1 pressed; animated between
    QVariantAnimation *m_animation;
};

// The translucent capsule button of secondary actions; its pressed look changes at once. A symbol
// may lead the text ("Back" with its arrow).
class OnboardingSecondaryButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit OnboardingSecondaryButton(const QString &text, QWidget *parent = nullptr);
    OnboardingSecondaryButton(const QString &text, QString symbolName, QWidget *parent = nullptr);

    const QString &symbolName() const { return m_symbolName; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double symbolWidth() const;

    QString m_symbolName;
};

} // namespace tallowmark
