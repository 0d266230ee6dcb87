#include "platform/linux/AtSpiCalls.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <algorithm>

namespace tallowmark {

AtSpiDeadline::AtSpiDeadline(std::chrono::milliseconds budget)
    : m_budget(budget)
    , m_end(std::chrono::steady_clock::now() + budget)
{
}

bool AtSpiDeadline::passed() const
{
    return std::chrono::steady_clock::now() >= m_end;
}

int AtSpiDeadline::remainingMilliseconds() const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
    return int(std::max<qint64>(1, left.count()));
}

AccessibleTabError AtSpiDeadline::timedOut() const
{
    return AccessibleTabError{AccessibleTabError::Kind::timedOut,
                              QStringLiteral("The browser did not answer within %1 ms").arg(m_budget.count())};
}

namespace AtSpiCalls {

namespace {

bool hasSignature(const QVariant &value, const char *signature)
{
    return value.canConvert<QDBusArgument>() && value.value<QDBusArgument>().currentSignature() == QLatin1String(signature);
}

QList<AtSpiReference> referencesIn(const QDBusArgument &argument, qsizetype limit)
{
    QList<AtSpiReference> result;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        if (result.size() < limit)
            result.append({service, path.path()});
    }
    argument.endArray();
    return result;
}

} // namespace

QDBusPendingCall send(const QDBusConnection &bus, const QString &service, const QString &path, const QString &interface,
                      const QString &method, const QVariantList &arguments, const AtSpiDeadline &deadline)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.asyncCall(message, deadline.remainingMilliseconds());
}

QDBusPendingCall getProperty(const QDBusConnection &bus, const QString &service, const QString &path,
                             const QString &interface, const QString &property, const AtSpiDeadline &deadline)
{
    return send(bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                {interface, property}, deadline);
}

bool isTimeout(const QString &errorName)
{
    return errorName == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || errorName == QLatin1String("org.freedesktop.DBus.Error.Timeout")
        || errorName == QLatin1String("org.freedesktop.DBus.Error.TimedOut");
}

std::expected<QVariant, AccessibleTabError> answer(QDBusPendingCall &call, const AtSpiDeadline &deadline)
{
    call.waitForFinished();
    const QDBusMessage reply = call.reply();
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply.arguments().value(0);
    if (isTimeout(reply.errorName()) || deadline.passed())
        return std::unexpected(deadline.timedOut());
    return std::unexpected(AccessibleTabError{AccessibleTabError::Kind::failed,
                                              reply.errorName() + QStringLiteral(": ") + reply.errorMessage()});
}

QVariant unwrapped(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>())
        return qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

QList<AtSpiReference> references(const QVariant &value, qsizetype limit)
{
    if (!hasSignature(value, "a(so)"))
        return {};
    return referencesIn(value.value<QDBusArgument>(), limit);
}

std::optional<AtSpiReference> reference(const QVariant &value)
{
    if (!hasSignature(value, "(so)"))
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    QString service;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> service >> path;
    argument.endStructure();
    return AtSpiReference{service, path.path()};
}

uint firstStateWord(const QVariant &value)
{
    if (!hasSignature(value, "au"))
        return 0;
    const QDBusArgument argument = value.value<QDBusArgument>();
    std::optional<uint> first;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint word = 0;
        argument >> word;
        if (!first)
            first = word;
    }
    argument.endArray();
    return first.value_or(0);
}

std::optional<AtSpiReference> relationTarget(const QVariant &value, uint relationType)
{
    if (!hasSignature(value, "a(ua(so))"))
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    std::optional<AtSpiReference> target;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint type = 0;
        argument.beginStructure();
        argument >> type;
        const QList<AtSpiReference> targets = referencesIn(argument, 1);
        argument.endStructure();
        if (!target && type == relationType && !targets.isEmpty())
            target = targets.first();
    }
    argument.endArray();
    return target;
}

QMap<QString, QString> attributes(const QVariant &value)
{
    QMap<QString, QString> result;
    if (!hasSignature(value, "a{ss}"))
        return result;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QString key;
        QString text;
        argument.beginMapEntry();
        argument >> key >> text;
        argument.endMapEntry();
        result.insert(key, text);
    }
    argument.endMap();
    return result;
}

std::optional<QRect> extents(const QVariant &value)
{
    if (!hasSignature(value, "(iiii)"))
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return QRect(x, y, width, height);
}

} // namespace AtSpiCalls

} // namespace tallowmark
