#include "overlay/card/CardSupport.h"

#include "platform/Logger.h"

namespace tallowmark {

void cardLog(const QString &message, TallowMarkDiagnosticsLevel level)
{
    static const Logger logger(QStringLiteral("Overlay"));
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkOverlay]"), logger, level);
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace tallowmark
