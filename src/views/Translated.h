#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace tallowmark {

// A text kept in English where it was written (a constant tests and callers compare with, marked
// for the catalogues with QT_TRANSLATE_NOOP in the context named), in the user's language where it
// is shown. A text the catalogue does not hold comes back as it is.
inline QString translated(const char *context, const QString &english)
{
    return QCoreApplication::translate(context, english.toUtf8().constData());
}

inline std::optional<QString> translated(const char *context, const std::optional<QString> &english)
{
    return english ? std::optional<QString>(translated(context, *english)) : std::nullopt;
}

} // namespace tallowmark
