#include "capture/WindowTitleService.h"

#include "capture/CaptureLogRedaction.h"
#include "core/OutsideText.h"
#include "store/TallowMarkDiagnostics.h"

namespace tallowmark {

namespace {

std::optional<QString> trimmedTitle(const std::optional<QString> &title)
{
    if (!title)
        return std::nullopt;
    // A window names itself as it likes; the characters that would show its title reordered go.
    const QString trimmed = OutsideText::withoutBidiControls(*title).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

WindowTitleService::WindowTitleService(PermissionService &permissionService, WindowList &windowList,
                                       const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_permissionService(permissionService)
    , m_windowList(windowList)
    , m_clock(clock)
    , m_permissionStatus(permissionService.accessibilityGranted() ? WindowTitlePermissionStatus::granted
                                                                   : WindowTitlePermissionStatus::missing)
{
}

std::optional<ActiveWindowContext> WindowTitleService::getActiveWindowTitle(const ActiveAppContext &app)
{
    m_permissionStatus = m_permissionService.checkAccessibilityPermission(false) ? WindowTitlePermissionStatus::granted
                                                                                 : WindowTitlePermissionStatus::missing;
    emit permissionStatusChanged();

    if (m_permissionStatus == WindowTitlePermissionStatus::granted) {
        if (auto window = accessibilityWindowContext(app)) {
            log(app, *window, QStringLiteral("accessibility"));
            return window;
        }
    }
    if (auto window = windowListContext(app)) {
        log(app, *window, QStringLiteral("CGWindowList fallback"));
        return window;
    }
    const ActiveWindowContext none{std::nullopt, app.appName, app.processIdentifier, std::nullopt, m_clock.now()};
    log(app, none, QStringLiteral("none"));
    return none;
}

std::optional<ActiveWindowContext> WindowTitleService::accessibilityWindowContext(const ActiveAppContext &app)
{
    // The focused window first; a focused window without a title text falls through to the
    // application's first window, as a blank title does not.
    std::optional<WindowListEntry> window = m_windowList.focusedWindow(app.processIdentifier);
    if (!window || !window->name) {
        const QList<WindowListEntry> windows = m_windowList.windows(app.processIdentifier);
        window = windows.isEmpty() ? std::nullopt : std::optional<WindowListEntry>(windows.first());
    }
    if (!window || !window->name)
        return std::nullopt;
    return ActiveWindowContext{trimmedTitle(window->name), app.appName, app.processIdentifier, std::nullopt, m_clock.now()};
}

std::optional<ActiveWindowContext> WindowTitleService::windowListContext(const ActiveAppContext &app)
{
    const auto windows = m_windowList.onScreenWindows();
    if (!windows)
        return std::nullopt;
    for (const WindowListEntry &entry : *windows) {
        if (entry.ownerPID != app.processIdentifier || entry.layer != 0)
            continue;
        std::optional<qint64> number;
        if (entry.windowNumber)
            number = qint64(*entry.windowNumber);
        return ActiveWindowContext{trimmedTitle(entry.name), entry.ownerName, entry.ownerPID, number, m_clock.now()};
    }
    return std::nullopt;
}

void WindowTitleService::log(const ActiveAppContext &app, const ActiveWindowContext &window, const QString &method)
{
    const QString permission = rawValue(m_permissionStatus);
    const QString signature = app.bundleIdentifier.value_or(app.appName) + QLatin1Char('|')
        + window.title.value_or(QStringLiteral("nil")) + QLatin1Char('|') + method + QLatin1Char('|') + permission;
    if (signature == m_lastLogSignature)
        return;
    m_lastLogSignature = signature;
    const QString title = window.title ? CaptureLogRedaction::redactedText(*window.title) : QStringLiteral("nil");
    TallowMarkDiagnostics::log(QStringLiteral("[TallowMarkWindowTitle] app=") + app.appName
                                   + QStringLiteral(" bundleIdentifier=") + app.bundleIdentifier.value_or(QStringLiteral("nil"))
                                   + QStringLiteral(" title=") + title + QStringLiteral(" method=") + method
                                   + QStringLiteral(" permission=") + permission,
                               QString(), m_logger);
}

} // namespace tallowmark

#include "moc_WindowTitleService.cpp"
