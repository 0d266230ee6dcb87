// Holds the clipboard with one long paragraph until it is ended: the text a person pastes into the
// card before typing on at its end (bench/composer_typing).
//
//   clipboard_paragraph LENGTH [arabic|latin]
#include <QApplication>
#include <QClipboard>

#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool latin = argc > 2 && std::strcmp(argv[2], "latin") == 0;
    const QString words = latin ? QStringLiteral("The quick brown fox jumps over the lazy dog. ")
                                : QStringLiteral("مرحبا بالعالم هذا نص عربي طويل للتجربة ");
    const qsizetype length = argc > 1 ? std::atol(argv[1]) : 99'000;
    QString text;
    text.reserve(length + words.size());
    while (text.size() < length)
        text += words;
    text.truncate(length);
    // A paragraph cut after a word's blank would lose that blank when saved (a note is trimmed), so
    // it ends on a letter: what is stored is then as long as what was pasted.
    if (!text.isEmpty() && text.back().isSpace())
        text.back() = words.front();
    QApplication::clipboard()->setText(text);
    return QApplication::exec();
}
