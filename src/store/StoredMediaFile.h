#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tallowmark {

// Where a pasted image was stored and what the stored file holds.
struct StoredMediaFile {
    QString filePath;
    std::optional<QString> thumbnailPath;
    QString mimeType;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<qint64> fileSize;

    bool operator==(const StoredMediaFile &) const = default;
};

inline size_t qHash(const StoredMediaFile &file, size_t seed = 0)
{
    using ::qHash;
    const auto value = [](const auto &optional) -> size_t { return optional ? qHash(*optional) + 1 : 0; };
    return qHashMulti(seed, file.filePath, value(file.thumbnailPath), file.mimeType, value(file.width),
                      value(file.height), value(file.fileSize));
}

} // namespace tallowmark
