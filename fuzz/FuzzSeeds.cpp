// Writes the hostile parser inputs (tests/support/HostileParserInput.h) as seeds for the fuzz targets,
// at 64 KiB, 256 KiB and just under 1 MiB, so that fuzzing starts from long inputs and its mutations
// of them show a parser that grows faster than linearly (as a time-out):
//
//   fuzz_seeds OUTPUT_FOLDER [TARGET]
//
// makes OUTPUT_FOLDER/url_fuzzer, title_fuzzer and project_fuzzer (or only TARGET's folder), each input
// in the form its target reads (a first byte of 0: a page read whole, a title of VS Code).
#include "support/HostileParserInput.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace tallowmark;

namespace {

constexpr qsizetype kibibyte = 1024;
constexpr qsizetype sizes[] = {64 * kibibyte, 256 * kibibyte, 1024 * kibibyte - 4 * kibibyte};

const char *targetOf(hostile::Reader reader)
{
    switch (reader) {
    case hostile::Reader::linkDetector:
    case hostile::Reader::siteName:
        return "url_fuzzer";
    case hostile::Reader::pageTitles:
        return "title_fuzzer";
    case hostile::Reader::windowTitle:
    case hostile::Reader::projectKey:
        return "project_fuzzer";
    }
    return "";
}

// The shape's UTF-8 at most `bytes` long (characters beyond ASCII take more than one byte).
QByteArray utf8OfAtMost(const hostile::Shape &shape, qsizetype bytes)
{
    qsizetype characters = bytes;
    QByteArray text = shape.build(characters).toUtf8();
    while (text.size() > bytes && characters > 0) {
        characters = characters * bytes / text.size() - 64;
        text = shape.build(characters).toUtf8();
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_FOLDER [TARGET]\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QString onlyTarget = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    int written = 0;
    for (const hostile::Shape &shape : hostile::shapes()) {
        const QString target = QString::fromLatin1(targetOf(shape.reader));
        if (!onlyTarget.isEmpty() && target != onlyTarget)
            continue;
        if (!output.mkpath(target)) {
            std::fprintf(stderr, "fuzz_seeds: cannot make %s\n", qPrintable(output.filePath(target)));
            return 1;
        }
        const bool leadingByte = shape.reader != hostile::Reader::linkDetector && shape.reader != hostile::Reader::siteName;
        for (const qsizetype size : sizes) {
            QByteArray input = utf8OfAtMost(shape, leadingByte ? size - 1 : size);
            if (leadingByte)
                input.prepend('\0');
            QFile file(output.filePath(target + QStringLiteral("/%1-%2k").arg(QLatin1String(shape.name)).arg(size / kibibyte)));
            if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size()) {
                std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
            ++written;
        }
    }
    std::printf("fuzz_seeds: %d seeds in %s\n", written, qPrintable(output.path()));
    return 0;
}
