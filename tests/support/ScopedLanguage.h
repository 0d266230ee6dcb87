#pragma once

#include "core/Translations.h"
#include "support/PseudoTranslator.h"

#include <QCoreApplication>
#include <QLocale>

namespace tallowmark {

// A test in another language: its numbers (the default locale) and its catalogue, until the end of
// the scope, when the tests' English and plain numbers come back.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const QLocale &locale)
    {
        QLocale::setDefault(locale);
        language = Translations::install(locale);
    }
    ~ScopedLanguage()
    {
        QLocale::setDefault(QLocale::c());
        Translations::install(QLocale::c());
    }
    ScopedLanguage(const ScopedLanguage &) = delete;
    ScopedLanguage &operator=(const ScopedLanguage &) = delete;

    QString language; // the catalogue's, as install() answers
};

// A test in the pseudo-language (PseudoTranslator) in place of the catalogue, until the end of the
// scope, when the tests' English comes back.
class ScopedPseudoLanguage {
public:
    ScopedPseudoLanguage()
    {
        Translations::remove();
        QCoreApplication::installTranslator(&m_translator);
    }
    ~ScopedPseudoLanguage()
    {
        QCoreApplication::removeTranslator(&m_translator);
        Translations::install(QLocale::c());
    }
    ScopedPseudoLanguage(const ScopedPseudoLanguage &) = delete;
    ScopedPseudoLanguage &operator=(const ScopedPseudoLanguage &) = delete;

private:
    PseudoTranslator m_translator;
};

} // namespace tallowmark
