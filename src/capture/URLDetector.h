#pragma once

#include "capture/DetectedURL.h"

#include <QString>

#include <optional>

namespace tallowmark {

// Finds the first web link in typed text: an http or https address or a "www." host first, a bare
// domain name second. A link counts only when its host has a dot; e-mail addresses are not links.
namespace URLDetector {

std::optional<DetectedURL> detect(const QString &text);

} // namespace URLDetector

} // namespace tallowmark
