#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace tallowmark {

// Asked when Quit would end the program while a note whose save failed could be kept neither
// beside the store nor in the state folder: quitting then loses it, so the user chooses.
class QuitQuestion final {
public:
    // In English, as tests know them; asked in the user's language ("TrayMenu" catalogue).
    static inline const QString title = QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "Quit TallowMark?"));
    static inline const QString text =
        QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "A note you typed could not be saved, and there is nowhere to keep "
                                                     "it until it can be. If TallowMark quits now, the note is lost."));
    static inline const QString keepOpen = QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "Keep Open"));
    static inline const QString quitAnyway = QStringLiteral(QT_TRANSLATE_NOOP("TrayMenu", "Quit Anyway"));

    // True when the user chose to quit anyway; keeping open is the default and what Escape does.
    static bool askToQuitLosingDraft(QWidget *parent = nullptr);
    // The question's box, not yet shown.
    static std::unique_ptr<QMessageBox> makeBox(QWidget *parent = nullptr);
};

} // namespace tallowmark
