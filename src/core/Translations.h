#pragma once

#include <QLocale>
#include <QString>

namespace tallowmark::Translations {

// Installs the program's catalogue for the first of the locale's UI languages it has (for the
// system's locale: LANGUAGE, LC_MESSAGES, LANG), and Qt's own catalogue for that language where
// installed. Where none of them is translated, the English one is installed: it holds the English
// plural forms. Replaces what an earlier call installed; returns the catalogue's language ("de", "en").
// Cheap enough for the start: the catalogues are small and embedded.
QString install(const QLocale &locale = QLocale::system());

// Takes out what install() put in.
void remove();

} // namespace tallowmark::Translations
