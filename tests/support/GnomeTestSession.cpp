#include "support/GnomeTestSession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QStandardPaths>

namespace tallowmark {

namespace {

const QString remoteDesktopService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");

constexpr quint32 altKeysym = 0xffe9; // Alt_L
constexpr quint32 tabKeysym = 0xff09; // Tab
constexpr quint32 shiftKeysym = 0xffe1; // Shift_L
constexpr quint32 returnKeysym = 0xff0d; // Return
constexpr quint32 controlKeysym = 0xffe3; // Control_L

} // namespace

bool GnomeTestSession::canRun()
{
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP") != QLatin1String("GNOME") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.gnome.Shell")).value();
}

bool GnomeTestSession::setAccessibilitySwitch(bool on)
{
    QDBusMessage set = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(on))});
    return QDBusConnection::sessionBus().call(set, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

QProcessEnvironment GnomeTestSession::nativeEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("MOZ_ENABLE_WAYLAND"), QStringLiteral("1"));
    return environment;
}

std::unique_ptr<GnomeTestWindow> GnomeTestWindow::gtk3(const QString &program, const QString &title)
{
    std::unique_ptr<GnomeTestWindow> window(new GnomeTestWindow);
    const QString zenity = QStandardPaths::findExecutable(QStringLiteral("zenity"));
    const QString copy = window->m_folder.filePath(program);
    if (zenity.isEmpty() || !QFile::copy(zenity, copy))
        return window;
    window->m_process.setProcessEnvironment(GnomeTestSession::nativeEnvironment());
    window->m_process.setStandardOutputFile(QProcess::nullDevice());
    window->m_process.setStandardErrorFile(QProcess::nullDevice());
    window->m_process.start(copy, {QStringLiteral("--info"), QStringLiteral("--title=") + title,
                                   QStringLiteral("--text=A window of another program"), QStringLiteral("--no-wrap")});
    return window;
}

GnomeTestWindow::GnomeTestWindow(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program, arguments);
}

GnomeTestWindow::~GnomeTestWindow()
{
    close();
}

bool GnomeTestWindow::started()
{
    return m_process.waitForStarted(10000);
}

qint32 GnomeTestWindow::pid() const
{
    return qint32(m_process.processId());
}

void GnomeTestWindow::close()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

GnomeVirtualKeyboard::GnomeVirtualKeyboard()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusReply<QDBusObjectPath> session = bus.call(
        QDBusMessage::createMethodCall(remoteDesktopService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                       QStringLiteral("org.gnome.Mutter.RemoteDesktop"), QStringLiteral("CreateSession")),
        QDBus::Block, 10000);
    if (!session.isValid())
        return;
    m_session = session.value();
    const QDBusMessage started = bus.call(QDBusMessage::createMethodCall(remoteDesktopService, m_session.path(),
                                                                         QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"),
                                                                         QStringLiteral("Start")),
                                          QDBus::Block, 10000);
    // The seat gains its keyboard with the device's first key: until then no window is given the
    // keyboard, and none says it is active.
    m_valid = started.type() == QDBusMessage::ReplyMessage && key(shiftKeysym, true) && key(shiftKeysym, false);
}

GnomeVirtualKeyboard::~GnomeVirtualKeyboard()
{
    if (m_session.path().isEmpty())
        return;
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(remoteDesktopService, m_session.path(),
                                                                      QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"),
                                                                      QStringLiteral("Stop")),
                                       QDBus::Block, 10000);
}

bool GnomeVirtualKeyboard::key(quint32 keysym, bool pressed)
{
    QDBusMessage call = QDBusMessage::createMethodCall(remoteDesktopService, m_session.path(),
                                                       QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"),
                                                       QStringLiteral("NotifyKeyboardKeysym"));
    call.setArguments({QVariant::fromValue(keysym), pressed});
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

bool GnomeVirtualKeyboard::altTab(int times, const std::function<bool()> &cameInFront)
{
    if (!m_valid || !key(altKeysym, true))
        return false;
    // The shell's switcher ends at the first key it handles once Alt is up on the seat, and the seat
    // may be ahead of the keys the shell handled: Alt let go with the last Tab could end it before
    // all Tabs were seen. Return takes the selection while Alt is held, after every Tab.
    bool sent = true;
    for (int i = 0; i < times; ++i)
        sent = sent && key(tabKeysym, true) && key(tabKeysym, false);
    sent = sent && key(returnKeysym, true) && key(returnKeysym, false);
    const bool came = sent && cameInFront();
    const bool released = key(altKeysym, false);
    // A switcher that let the Return pass (shown late, under load) ends at Alt's release instead:
    // pressed again before that, Alt+Tab would switch straight back.
    return released && (came || (sent && cameInFront()));
}

bool GnomeVirtualKeyboard::pressWithControl(char letter)
{
    const quint32 keysym = quint32(letter);
    return m_valid && key(controlKeysym, true) && key(keysym, true) && key(keysym, false) && key(controlKeysym, false);
}

bool GnomeVirtualKeyboard::typeLine(const QString &text)
{
    if (!m_valid)
        return false;
    for (const char32_t character : text.toUcs4()) {
        // Latin-1 keysyms are the characters' own codes; others are Unicode keysyms.
        const quint32 keysym = character < 0x100 ? quint32(character) : 0x01000000 + quint32(character);
        if (!key(keysym, true) || !key(keysym, false))
            return false;
    }
    return key(returnKeysym, true) && key(returnKeysym, false);
}

} // namespace tallowmark
