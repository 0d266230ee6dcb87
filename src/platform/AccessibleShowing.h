#pragma once

class QObject;

namespace tallowmark::AccessibleShowing {

// Tells screen readers that a widget shown is visible, not only showing. Qt's AT-SPI bridge tells a
// show as "showing" alone: a reader that read the widget while it was hidden keeps it invisible from
// then on, and its review of the window (Orca's flat review) skips it and all it holds. Sent on the
// bridge's own connection, for the widget's own object; nothing where no bridge listens.
void tellVisible(QObject *object);

} // namespace tallowmark::AccessibleShowing
