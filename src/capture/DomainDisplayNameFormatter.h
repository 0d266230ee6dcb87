#pragma once

#include <QString>

namespace tallowmark {

// A short, readable website name from a domain: a fixed name for a few well-known sites, else the
// site's main label, title-cased.
namespace DomainDisplayNameFormatter {

QString displayName(const QString &domain);

} // namespace DomainDisplayNameFormatter

} // namespace tallowmark
