#pragma once

#include "onboarding/OnboardingSampleApps.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace tallowmark {

class Workspace;

// A band of app icons sliding endlessly from right to left behind the welcome page's sample card,
// each icon followed by a small divider, faded out at both ends. It stands still while motion is
// off (reduced motion, tests) and runs no timer while it is not on screen. Clicks pass through it.
class OnboardingAnimatedIconStrip final : public QWidget {
    Q_OBJECT

public:
    struct Metrics {
        double iconSize;
        double itemSpacing;
        double separatorWidth;
        double loopSeconds;
    };

    explicit OnboardingAnimatedIconStrip(Workspace &workspace, QWidget *parent = nullptr);

    static Metrics metrics();
    static QList<OnboardingSampleApp> entries();

    // A sequence of that many entries with their dividers and spacing, trailing spacing included:
    // 400 for one copy of the four sample apps, 2000 for a row of 20.
    static double baseSequenceWidth(int entryCount, const Metrics &metrics);
    // How many times a row repeats the entries to cover the width, one extra and at least 3.
    static int repeatsForVisibleWidth(double visibleWidth, double baseSequenceWidth);
    // How far the band has slid left after the elapsed time: one row per loop, then back to 0.
    static double stripOffset(double elapsedSeconds, double singleRowWidth, double baseSequenceWidth,
                              double loopSeconds, bool motionEnabled);

    // Loaded app icons by cache key.
    const QHash<QString, QImage> &icons() const { return m_icons; }
    double singleRowWidth() const { return m_singleRowWidth; }
    int rowEntryCount() const;
    // The band slides: shown, motion on and a row laid out.
    bool isAnimating() const { return m_frameTimer.isActive(); }
    double currentOffset() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadIconsIfNeeded();
    void updateTimer();
    const QPixmap &rowPixmap();

    Workspace &m_workspace;
    QList<OnboardingSampleApp> m_entries;
    QHash<QString, QImage> m_icons;
    double m_singleRowWidth = 0;
    QElapsedTimer m_clock;
    QTimer m_frameTimer;
    QPixmap m_row;
    bool m_rowValid = false;
    // Between its show and hide events: a minimised window leaves its widgets visible but hidden.
    bool m_onScreen = false;
};

} // namespace tallowmark
