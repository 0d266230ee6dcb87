#pragma once

#include "core/EnumText.h"

namespace tallowmark {

// The kind of an item. The stored word is the kind's only coded form: the "type" column, the
// "type" key of a keyed document and the argument of every statement.
enum class NoteType { note, task, link, media };

inline constexpr EnumText<NoteType, 4> noteTypeText{{{
    {NoteType::note, "note"},
    {NoteType::task, "task"},
    {NoteType::link, "link"},
    {NoteType::media, "media"},
}}};

inline constexpr std::array<NoteType, 4> allNoteTypes = noteTypeText.values();

inline QString rawValue(NoteType value) { return noteTypeText.word(value); }

inline std::optional<NoteType> noteTypeFromRawValue(QStringView raw) { return noteTypeText.parse(raw); }

inline size_t qHash(NoteType value, size_t seed = 0) noexcept { return noteTypeText.hash(value, seed); }

} // namespace tallowmark
