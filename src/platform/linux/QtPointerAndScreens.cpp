#include "platform/linux/QtPointerAndScreens.h"

#include "platform/DesktopSession.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace tallowmark {

namespace {

ScreenGeometry geometryOf(const QScreen &screen)
{
    return {screen.name(), QRectF(screen.geometry()), QRectF(screen.availableGeometry())};
}

} // namespace

QtPointerAndScreens::QtPointerAndScreens(QObject *parent)
    : PointerAndScreens(parent)
{
    const QList<QScreen *> attached = QGuiApplication::screens();
    for (QScreen *screen : attached)
        followScreen(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        followScreen(screen);
        emit screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &PointerAndScreens::screensChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &PointerAndScreens::screensChanged);
    connect(&m_timedPointerQuery, &X11TimedPointerQuery::located, this,
            [this](quint64 ask, QPoint pointer) { emit pointerLocated(ask, QPointF(pointer)); });
    // Every ask is answered: a lost server connection answers with the pointer read as usual.
    connect(&m_timedPointerQuery, &X11TimedPointerQuery::failed, this,
            [this](quint64 ask) { emit pointerLocated(ask, pointerLocation()); });
}

void QtPointerAndScreens::followScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &PointerAndScreens::screensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &PointerAndScreens::screensChanged);
}

QPointF QtPointerAndScreens::pointerLocation() const
{
    // The server's pixels are Qt's only while no screen is scaled.
    if (qGuiApp->devicePixelRatio() == 1.0) {
        if (const std::optional<QPoint> pointer = m_pointerQuery.pointer())
            return QPointF(*pointer);
    }
    return QPointF(QCursor::pos());
}

std::optional<quint64> QtPointerAndScreens::locatePointerAfter(std::chrono::milliseconds wait, LookAgain lookAgain,
                                                              bool orOnceRested)
{
    // As for pointerLocation(): only while the server's pixels are Qt's.
    if (qGuiApp->devicePixelRatio() != 1.0)
        return std::nullopt;
    X11TimedPointerQuery::LookAgain again;
    if (lookAgain)
        again = [lookAgain = std::move(lookAgain)](QPoint place) { return lookAgain(QPointF(place)); };
    return m_timedPointerQuery.locateAfter(wait, std::move(again), orOnceRested);
}

void QtPointerAndScreens::cancelPointerLocation(quint64 ask)
{
    m_timedPointerQuery.cancel(ask);
}

bool QtPointerAndScreens::timedLooksSeeThePointerRest()
{
    return qGuiApp->devicePixelRatio() == 1.0 && m_timedPointerQuery.seesThePointerRest();
}

QList<ScreenGeometry> QtPointerAndScreens::screens() const
{
    QList<ScreenGeometry> result;
    const QList<QScreen *> attached = QGuiApplication::screens();
    result.reserve(attached.size());
    for (const QScreen *screen : attached)
        result.append(geometryOf(*screen));
    return result;
}

std::optional<ScreenGeometry> QtPointerAndScreens::mainScreen() const
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return std::nullopt;
    return geometryOf(*primary);
}

bool QtPointerAndScreens::followsPointerEverywhere() const
{
    // Through Xwayland, X11 sees the pointer only while it is over an X11 window.
    return !DesktopSession::current().isWayland();
}

} // namespace tallowmark

#include "moc_QtPointerAndScreens.cpp"
