#pragma once

#include <QString>

namespace tallowmark {

// One step of a running export or import, handed to the main thread by value.
struct TallowMarkDataTransferProgress {
    enum class Kind { exportJSONBackup, exportMarkdown, importBackup };

    Kind kind = Kind::exportJSONBackup;
    QString title;
    QString detail;
    qint64 completedUnitCount = 0;
    qint64 totalUnitCount = 0;

    bool operator==(const TallowMarkDataTransferProgress &) const = default;

    // The stored word of a kind: the case name.
    static QString rawValue(Kind kind);
};

inline QString TallowMarkDataTransferProgress::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::exportJSONBackup:
        return QStringLiteral("exportJSONBackup");
    case Kind::exportMarkdown:
        return QStringLiteral("exportMarkdown");
    case Kind::importBackup:
        return QStringLiteral("importBackup");
    }
    return {};
}

} // namespace tallowmark
