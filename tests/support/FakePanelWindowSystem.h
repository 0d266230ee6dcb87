#pragma once

#include "platform/PanelWindowSystem.h"

#include <QKeyEvent>
#include <QList>
#include <QWidget>

namespace tallowmark {

// Remembers what the panels asked of the window system; activation goes through Qt's own request
// unless refused.
class FakePanelWindowSystem final : public PanelWindowSystem {
public:
    void prepareToShow(QWidget &panel) override { prepared.append(&panel); }
    void applyLevel(QWidget &, PanelLevel level) override { levels.append(level); }
    void requestActivation(QWidget &panel, quint32 userTime) override
    {
        activationTimes.append(userTime);
        if (!refusesActivation)
            panel.activateWindow();
    }
    bool isCapsLockOn(const QKeyEvent &) const override { return capsLock; }
    bool supportsTranslucency() const override { return translucency; }

    QList<QWidget *> prepared;
    QList<PanelLevel> levels;
    QList<quint32> activationTimes;
    bool refusesActivation = false;
    bool capsLock = false;
    bool translucency = true;
};

} // namespace tallowmark
