#include "store/TallowMarkDiagnostics.h"

#include "platform/UserDefaults.h"
#include "store/LogVolumeCap.h"

#include <algorithm>
#include <atomic>

namespace tallowmark::TallowMarkDiagnostics {

namespace {

// Private-use characters: no text the program shows or stores gives them a meaning.
constexpr QChar outsideBegins(0xE000);
constexpr QChar outsideEnds(0xE001);
constexpr QStringView hiddenOutsideText = u"<private>";

// The message with every marked piece replaced: the calling code's own words around them stay.
QString replacingOutsideText(const QString &message, QStringView replacement)
{
    if (!message.contains(outsideBegins))
        return message;
    QString result;
    result.reserve(message.size());
    int depth = 0;
    for (const QChar c : message) {
        if (c == outsideBegins) {
            if (depth++ == 0)
                result += replacement;
        } else if (c == outsideEnds) {
            depth = std::max(0, depth - 1);
        } else if (depth == 0) {
            result += c;
        }
    }
    return result;
}

std::atomic<LogVolumeCap *> g_volumeCap{nullptr};

} // namespace

void installVolumeCap(LogVolumeCap *cap)
{
    g_volumeCap.store(cap);
}

QString outside(const QString &text)
{
    QString plain = text;
    plain.remove(outsideBegins);
    plain.remove(outsideEnds);
    return outsideBegins + plain + outsideEnds;
}

QString writtenText(const QString &message, bool showOutsideText)
{
    if (!showOutsideText)
        return replacingOutsideText(message, hiddenOutsideText);
    QString shown = message;
    shown.remove(outsideBegins);
    shown.remove(outsideEnds);
    return shown;
}

bool isVerboseLoggingEnabled()
{
    const UserDefaults &defaults = UserDefaults::standard();
    return developerModeEnabledKey.read(defaults) || developerModeEnabledKey.readLegacy(defaults);
}

void log(const QString &message, const QString &prefix, const Logger &logger,
         std::optional<TallowMarkDiagnosticsLevel> level)
{
    const TallowMarkDiagnosticsLevel resolved = level.value_or(TallowMarkDiagnosticsLevel::verbose);
    const bool developerMode = isVerboseLoggingEnabled();
    if (resolved == TallowMarkDiagnosticsLevel::verbose && !developerMode)
        return;
    QString line = prefix + QLatin1Char(' ') + writtenText(message, developerMode);
    LogVolumeCap::Admission admission;
    if (LogVolumeCap *cap = g_volumeCap.load()) {
        line = LogVolumeCap::bounded(line);
        admission = cap->admit(line.size(), resolved == TallowMarkDiagnosticsLevel::verbose);
    }
    for (const QString &note : std::as_const(admission.notes)) {
        SystemLog::shared().writeStandardOutput(note);
        logger.write(SystemLog::Type::Default, note);
    }
    if (!admission.write)
        return;
    SystemLog::shared().writeStandardOutput(line);
    logger.write(resolved == TallowMarkDiagnosticsLevel::verbose ? SystemLog::Type::Debug : SystemLog::Type::Error,
                 line);
}

} // namespace tallowmark::TallowMarkDiagnostics
