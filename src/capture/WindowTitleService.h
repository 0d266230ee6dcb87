#pragma once

#include "capture/PermissionService.h"
#include "core/ActiveAppContext.h"
#include "core/ActiveWindowContext.h"
#include "core/WindowTitlePermissionStatus.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/WindowList.h"

#include <QObject>

#include <optional>

namespace tallowmark {

// Which window of the frontmost application the user works in, and its title. Asks the window
// titles first (when trusted), then the on-screen window list, and always names the application.
class WindowTitleService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString permissionStatus READ permissionStatusText NOTIFY permissionStatusChanged)

public:
    WindowTitleService(PermissionService &permissionService, WindowList &windowList, const Clock &clock,
                       QObject *parent = nullptr);

    // Always present.
    std::optional<ActiveWindowContext> getActiveWindowTitle(const ActiveAppContext &app);

    WindowTitlePermissionStatus permissionStatus() const { return m_permissionStatus; }
    QString permissionStatusText() const { return rawValue(m_permissionStatus); }
    PermissionService &permissionService() const { return m_permissionService; }

signals:
    void permissionStatusChanged();

private:
    std::optional<ActiveWindowContext> accessibilityWindowContext(const ActiveAppContext &app);
    std::optional<ActiveWindowContext> windowListContext(const ActiveAppContext &app);
    void log(const ActiveAppContext &app, const ActiveWindowContext &window, const QString &method);

    PermissionService &m_permissionService;
    WindowList &m_windowList;
    const Clock &m_clock;
    Logger m_logger{QStringLiteral("WindowTitle")};
    WindowTitlePermissionStatus m_permissionStatus;
    std::optional<QString> m_lastLogSignature;
};

} // namespace tallowmark
