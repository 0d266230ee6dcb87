#pragma once

#include <QString>

namespace tallowmark {

// A short, readable website name from a domain: a fixed name for a few well-known sites, else the
// site's main label, title-cased. A punycode main label is shown decoded only where that cannot make
// the site pass for another one; otherwise the name is the domain in its ASCII form.
namespace DomainDisplayNameFormatter {

QString displayName(const QString &domain);

} // namespace DomainDisplayNameFormatter

} // namespace tallowmark
