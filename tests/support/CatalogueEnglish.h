#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tallowmark {

// The English a German window must not show: the source texts of the German catalogue (a .ts file)
// whose German differs. A line on screen is English left untranslated when it is one of them (its
// placeholders standing for any text), a piece of one three words or longer as a wrapped line shows
// it, or the start of one shortened with "…", and it is not German of the catalogue read the same way
// ("Dashboard", "Links" are German too).
class CatalogueEnglish final {
public:
    explicit CatalogueEnglish(const QString &catalogueFile);

    // False when the file held no message: a test of nothing.
    bool isLoaded() const { return !m_english.isEmpty(); }
    bool isEnglishLeft(QStringView line) const;

    // A text of the catalogue, and what of it a line may show.
    struct Text {
        explicit Text(const QString &text);
        bool shows(const QString &line, bool piece, bool shortened) const;

        QStringList fixedParts; // the words between placeholders
        QRegularExpression whole;
        // The text starts with words of its own, enough of them to tell it by its start (a shortened line).
        bool startsFixed = false;
        qsizetype fixedLetters = 0;
    };

private:
    QList<Text> m_english;
    QList<Text> m_german;
};

} // namespace tallowmark
