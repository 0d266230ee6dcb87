#pragma once

#include <QString>

#include <optional>

namespace tallowmark {

// How a context's name is shown beside its title (the title itself: core/ContextTitle.h). Pure
// functions; safe from any thread.
namespace ContextTitle {

// The subtitle worth showing under a context's title beside its kind pill, or nothing when it only
// repeats the kind ("App notes", "Garden Project" beside "Project", "Reading notes" beside "Website").
std::optional<QString> usefulSubtitle(const QString &subtitle, const QString &pillText);

// The first user-perceived character of the trimmed text, upper-cased (may be two letters); the
// fallback when the trimmed text is empty.
QString initial(const QString &text, const QString &fallback);

} // namespace ContextTitle

} // namespace tallowmark
