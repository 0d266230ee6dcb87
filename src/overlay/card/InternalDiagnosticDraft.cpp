#include "overlay/card/InternalDiagnosticDraft.h"

#include <QLatin1String>

#include <algorithm>
#include <array>
#include <iterator>

namespace tallowmark {

bool isInternalDiagnosticDraft(const QString &text)
{
    const QString lowered = text.trimmed().toLower();
    if (lowered.isEmpty())
        return false;
    static const std::array<QString, 3> frameWords{QStringLiteral("visibleframe"), QStringLiteral("screenframe"),
                                                   QStringLiteral("panelframe")};
    if (lowered.startsWith(QLatin1String("[tallowmark")))
        return true;
    for (const QString &word : frameWords) {
        if (lowered.startsWith(word))
            return true;
    }
    const auto containsAny = [&lowered](const auto &words) {
        return std::any_of(std::begin(words), std::end(words),
                           [&lowered](const QString &word) { return lowered.contains(word); });
    };
    static const std::array<QString, 3> frameMarks{QStringLiteral("{{"), QStringLiteral("}, {"),
                                                   QStringLiteral("frame=")};
    if (containsAny(frameWords) && containsAny(frameMarks))
        return true;
    static const std::array<QString, 9> internalDiagnosticTokens{
        QStringLiteral("source="),        QStringLiteral("mode=quickcard"), QStringLiteral("visibleframe"),
        QStringLiteral("screenframe"),    QStringLiteral("panelframe"),     QStringLiteral("lockedcontext="),
        QStringLiteral("livecontext="),   QStringLiteral("trigger="),       QStringLiteral("resolutionsource=")};
    const auto tokens = std::count_if(internalDiagnosticTokens.begin(), internalDiagnosticTokens.end(),
                                      [&lowered](const QString &token) { return lowered.contains(token); });
    return tokens >= 2;
}

} // namespace tallowmark
