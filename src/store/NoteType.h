#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tallowmark {

// The kind of an item. The stored word is the kind's only coded form: the "type" column, the
// "type" key of a keyed document and the argument of every statement.
enum class NoteType { note, task, link, media };

inline constexpr std::array<NoteType, 4> allNoteTypes{NoteType::note, NoteType::task, NoteType::link,
                                                      NoteType::media};

inline QString rawValue(NoteType type)
{
    switch (type) {
    case NoteType::note: return QStringLiteral("note");
    case NoteType::task: return QStringLiteral("task");
    case NoteType::link: return QStringLiteral("link");
    case NoteType::media: return QStringLiteral("media");
    }
    return {};
}

// Exact and case-sensitive: "Note" gives no kind.
inline std::optional<NoteType> noteTypeFromRawValue(QStringView raw)
{
    for (const NoteType type : allNoteTypes) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

inline size_t qHash(NoteType type, size_t seed = 0) noexcept
{
    return qHash(rawValue(type), seed);
}

} // namespace tallowmark
