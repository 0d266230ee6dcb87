#pragma once

#include "onboarding/OnboardingSampleApps.h"

#include <QHash>
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace tallowmark {

class ContextIconView;
class TextLabel;
class Workspace;

// A sample quick card that plays by itself on the welcome page: every 3.6 seconds it turns to the
// next of three sample contexts (a design tool, a code editor, a browser), each with the real
// application icon where it is installed. A picture only: it takes no input and writes nothing.
// It turns only while it is on screen and motion is on.
class OnboardingQuickCardMock final : public QWidget {
    Q_OBJECT

public:
    struct Showcase {
        OnboardingSampleApp app;
        QString composerLine;
        QString sampleItem;
    };

    explicit OnboardingQuickCardMock(Workspace &workspace, QWidget *parent = nullptr);

    // The samples in the order they are shown.
    static QList<Showcase> showcases();

    int showcaseIndex() const { return m_showcaseIndex; }
    const Showcase &activeShowcase() const { return m_showcases.at(m_showcaseIndex); }
    // Application icons found so far, by application name; they stay for the mock's life.
    const QHash<QString, QImage> &contextIcons() const { return m_contextIcons; }
    bool isCycling() const { return m_cycle.isActive(); }
    // The cycle's step: the next sample, then its icon.
    void showNextShowcase();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadIconIfNeeded(const Showcase &showcase);
    void refresh();
    void updateCycle();

    Workspace &m_workspace;
    QList<Showcase> m_showcases;
    QHash<QString, QImage> m_contextIcons;
    int m_showcaseIndex = 0;
    QTimer m_cycle;
    // Between its show and hide events: a minimised window leaves its widgets visible but hidden.
    bool m_onScreen = false;
    ContextIconView *m_icon;
    TextLabel *m_name;
    TextLabel *m_composer;
    TextLabel *m_item;
};

} // namespace tallowmark
