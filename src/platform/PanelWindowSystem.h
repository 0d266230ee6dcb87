#pragma once

#include <QtGlobal>

class QKeyEvent;
class QWidget;

namespace tallowmark {

// The window levels the overlay speaks of. X11 has no numbers for them: both keep a panel above
// ordinary windows, and status also raises it once more; the numbers are what log lines show.
enum class PanelLevel { floating = 3, status = 25 };

// What the floating panels need of the window system beyond Qt's own window handling.
class PanelWindowSystem {
public:
    virtual ~PanelWindowSystem() = default;

    // Called before every show of a panel: on every desktop (sticky), without a taskbar or pager
    // entry, kept above. The window stays managed by the window manager, so it can take typing.
    virtual void prepareToShow(QWidget &panel) = 0;
    // Keeps a shown panel above ordinary windows; status also raises it again.
    virtual void applyLevel(QWidget &panel, PanelLevel level) = 0;
    // Asks the window manager to make the panel the active window with keyboard focus, as a pager
    // would, with the X time of the user action that led here (0 when unknown: the server's current
    // time is taken). Whether it worked is known only later, from the focus events.
    virtual void requestActivation(QWidget &panel, quint32 userTime) = 0;
    // Caps Lock was on when the key was pressed.
    virtual bool isCapsLockOn(const QKeyEvent &event) const = 0;
    // Windows can have an alpha channel, so a panel can turn translucent whenever a compositor runs
    // (without one, its clear pixels show black and the panel shapes itself to its body instead).
    virtual bool supportsTranslucency() const = 0;

    static PanelWindowSystem &shared();
};

} // namespace tallowmark
