#include "overlay/card/ComposerRefusals.h"

#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardStatusLine.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/CardWindow.h"
#include "views/ComposerRules.h"
#include "views/PlatformTexts.h"

#include <QLatin1String>

#include <algorithm>
#include <array>
#include <iterator>

namespace tallowmark {

bool ComposerRefusals::isInternalDiagnosticDraft(const QString &text)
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

ComposerRefusals::ComposerRefusals(CardErrorLine &errorLine, CardStatusLine &statusLine, CardWindow &window)
    : m_errorLine(errorLine)
    , m_statusLine(statusLine)
    , m_window(window)
{
}

bool ComposerRefusals::refuseDiagnosticText(const QString &text)
{
    if (!isInternalDiagnosticDraft(text))
        return false;
    // Refused, never destroyed: the text may be the user's own that happens to read like ours.
    m_errorLine.setMessage(std::nullopt);
    m_statusLine.show(diagnosticTextSkippedMessage, CardStatusLine::hintColor());
    cardLog(QStringLiteral("blocked diagnostic draft save"));
    m_window.requestInputFocus();
    return true;
}

void ComposerRefusals::refusePasteTooLong()
{
    m_statusLine.show(PlatformTexts::text(pasteTooLongMessage), CardStatusLine::hintColor());
    cardLog(QStringLiteral("paste refused; text too long"), TallowMarkDiagnosticsLevel::warning);
}

bool ComposerRefusals::refuseOverlongText(const QString &text)
{
    if (text.size() <= ComposerRules::maximumItemTextLength)
        return false;
    m_statusLine.show(PlatformTexts::text(textTooLongMessage), CardStatusLine::hintColor());
    cardLog(QStringLiteral("save refused; text too long length=") + QString::number(text.size()),
            TallowMarkDiagnosticsLevel::warning);
    m_window.requestInputFocus();
    return true;
}

} // namespace tallowmark
