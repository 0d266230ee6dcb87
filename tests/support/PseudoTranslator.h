#pragma once

#include <QTranslator>

namespace tallowmark {

// The English texts made 40 % longer and accented, as a long language would make them: what a window
// cuts off shows. Placeholders (%1, %n, %L1), mnemonics (&S), HTML tags and entities and key names
// (Ctrl, Shift, ...) stay as they are; the English plural forms are those of the English catalogue.
class PseudoTranslator final : public QTranslator {
public:
    explicit PseudoTranslator(QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    static QString pseudo(const QString &english);
    // Whether the text holds letters only the pseudo-translation writes.
    static bool looksPseudo(QStringView text);

private:
    QTranslator m_english;
};

} // namespace tallowmark
