#pragma once

#include <QString>

class QWidget;

namespace tallowmark {

// Asked when Quit would end the program while a note whose save failed could be kept neither
// beside the store nor in the state folder: quitting then loses it, so the user chooses.
class QuitQuestion final {
public:
    static inline const QString title = QStringLiteral("Quit TallowMark?");
    static inline const QString text =
        QStringLiteral("A note you typed could not be saved, and there is nowhere to keep it until it can be. "
                       "If TallowMark quits now, the note is lost.");
    static inline const QString keepOpen = QStringLiteral("Keep Open");
    static inline const QString quitAnyway = QStringLiteral("Quit Anyway");

    // True when the user chose to quit anyway; keeping open is the default and what Escape does.
    static bool askToQuitLosingDraft(QWidget *parent = nullptr);
};

} // namespace tallowmark
