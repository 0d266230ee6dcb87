#pragma once

#include "core/EnumText.h"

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

inline constexpr EnumText<TallowMarkDataTransferProgress::Kind, 3> transferProgressKindText{{{
    {TallowMarkDataTransferProgress::Kind::exportJSONBackup, "exportJSONBackup"},
    {TallowMarkDataTransferProgress::Kind::exportMarkdown, "exportMarkdown"},
    {TallowMarkDataTransferProgress::Kind::importBackup, "importBackup"},
}}};

inline QString TallowMarkDataTransferProgress::rawValue(Kind kind)
{
    return transferProgressKindText.word(kind);
}

} // namespace tallowmark
