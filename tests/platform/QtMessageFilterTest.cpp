#include "platform/linux/QtMessageFilter.h"

#include <QMessageLogContext>
#include <QStringList>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

QStringList passedOn;

void recordingHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    passedOn.append(message);
}

} // namespace

// Qt's messages go on to the handler in place before, but for the accessibility bridge's warning of a
// client asking for a bus of the program's own: its other warnings, and the same words elsewhere, stay.
TEST(QtMessageFilterTest, OnlyTheBridgesWarningOfAClientAskingForABusOfItsOwnIsDropped)
{
    const char *bridge = "qt.accessibility.atspi";
    const QString busOfItsOwn = QStringLiteral(
        R"(AtSpiAdaptor::applicationInterface does not implement "GetApplicationBusAddress" "/org/a11y/atspi/accessible/root")");
    struct Case {
        const char *name;
        QtMsgType type;
        const char *category;
        QString message;
        bool dropped;
    };
    const Case cases[] = {
        {"the warning, as Qt 6.11 writes it", QtWarningMsg, bridge, busOfItsOwn, true},
        {"another method the bridge lacks", QtWarningMsg, bridge,
         QStringLiteral(R"(AtSpiAdaptor::applicationInterface does not implement "GetApplicationBusAddresses" "/org/a11y/atspi/accessible/root")"),
         false},
        {"another warning of the bridge", QtWarningMsg, bridge, QStringLiteral(R"(Subscription string not handled: "Window:Destroy:")"), false},
        {"the bridge not reaching the registry", QtWarningMsg, bridge,
         QStringLiteral(R"(Error in contacting registry: "org.freedesktop.DBus.Error.NoReply" "Did not receive a reply.")"), false},
        {"the same words in another category", QtWarningMsg, "default", busOfItsOwn, false},
        {"the same words without a category", QtWarningMsg, nullptr, busOfItsOwn, false},
        {"the same words as a critical message", QtCriticalMsg, bridge, busOfItsOwn, false},
    };

    const QtMessageHandler original = qInstallMessageHandler(recordingHandler);
    QtMessageFilter::install();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        passedOn.clear();
        qt_message_output(c.type, QMessageLogContext(nullptr, 0, nullptr, c.category), c.message);
        EXPECT_EQ(passedOn, c.dropped ? QStringList() : QStringList{c.message});
    }
    qInstallMessageHandler(original);
}
