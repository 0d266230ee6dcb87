#pragma once

#include <QString>

#include <optional>

namespace tallowmark {

// How a context's name is shown beside its title (the title itself: core/ContextTitle.h). Pure
// functions; safe from any thread.
namespace ContextTitle {

// A context's subtitle as shown: the words the store keeps in English for every context of a kind
// ("App notes", "Project", "Website", "App") in the user's language; a domain, or any other
// subtitle, as it stands.
QString shownSubtitle(const QString &subtitle);

// The subtitle worth showing under a context's title beside its kind pill, as shown, or nothing when
// it only repeats the kind ("App notes", "Garden Project" beside "Project", "Reading notes" beside
// "Website"). The pill's text may be its English word or the word shown: both are compared as shown.
std::optional<QString> usefulSubtitle(const QString &subtitle, const QString &pillText);

// The first user-perceived character of the trimmed text, upper-cased (may be two letters); the
// fallback when the trimmed text is empty.
QString initial(const QString &text, const QString &fallback);

} // namespace ContextTitle

} // namespace tallowmark
