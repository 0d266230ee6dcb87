#include "platform/linux/QtMessageFilter.h"

#include <QLatin1StringView>
#include <QMessageLogContext>

namespace tallowmark {

namespace {

// Qt 6.11's accessibility bridge warns each time an accessibility client (Orca, any libatspi tool)
// first meets the program: the client asks it for a bus of its own, which the bridge does not offer,
// and then keeps to the shared bus. Nothing is wrong, yet a client started every few seconds fills
// the output with it.
constexpr QLatin1StringView accessibilityCategory("qt.accessibility.atspi");
constexpr QLatin1StringView noBusOfItsOwn("AtSpiAdaptor::applicationInterface does not implement \"GetApplicationBusAddress\"");

QtMessageHandler handlerBefore = nullptr;

void filtered(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!QtMessageFilter::drops(type, context.category, message))
        handlerBefore(type, context, message);
}

} // namespace

bool QtMessageFilter::drops(QtMsgType type, const char *category, const QString &message)
{
    return type == QtWarningMsg && category != nullptr && QLatin1StringView(category) == accessibilityCategory
        && message.startsWith(noBusOfItsOwn);
}

void QtMessageFilter::install()
{
    handlerBefore = qInstallMessageHandler(filtered);
}

} // namespace tallowmark
