#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <chrono>
#include <expected>
#include <optional>

namespace tallowmark {

// The browser window whose active tab is wanted, as the window system reports it.
struct BrowserWindow {
    // 0 where the window names no process (a native Wayland window).
    qint32 processIdentifier = 0;
    // Its title; the browser's own window of that name is the one read.
    std::optional<QString> title = std::nullopt;
    // Where it lies on the screen; the last way to tell its window apart from the others.
    std::optional<QRect> frame = std::nullopt;
    // The app the window is, as the workspace names it (its desktop id), for a window that names no
    // process: the browser is then the service's applications whose process is that app.
    std::optional<QString> application = std::nullopt;
};

// The active tab of a browser window, as the browser describes it to assistive programs.
struct AccessibleTab {
    // The page's address as the browser gives it: the page opened, never what is typed in the address bar.
    QString address;
    // The page's name; empty when the browser gives none (a PDF viewer, a page still loading).
    QString title;
};

// Why a tab could not be read.
struct AccessibleTabError {
    enum class Kind {
        // The desktop has no accessibility service.
        busUnavailable,
        // The session's accessibility switch is off.
        switchedOff,
        // The switch is on but the browser has not joined (most read the switch only when they start).
        notJoined,
        // The browser was started with an environment that turns accessibility off.
        turnedOffByEnvironment,
        // The browser runs in a sandbox that hides it from the accessibility service.
        sandboxed,
        // None of the browser's windows is the one in front.
        noWindow,
        // The window shows no page yet; browsers build their page tree only once asked.
        pageNotReady,
        // The browser did not answer in time.
        timedOut,
        // Any other failure; the message says which.
        failed,
    };

    Kind kind = Kind::failed;
    // For the log: what went wrong, naming no address.
    QString message;
};

// Reads browsers' active tabs through the desktop's accessibility service, the way screen readers
// do, and owns the session-wide switch that lets programs join that service.
class BrowserAccessibility : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The desktop has an accessibility service to ask.
    virtual bool isAvailable() = 0;
    // The session-wide switch; false where there is no service.
    virtual bool isSwitchOn() = 0;
    // Turns the switch on or off for the whole session (it outlives this program); false when it could not.
    virtual bool setSwitchOn(bool on) = 0;

    // The process of the browser whose window names none (a native Wayland window): the one application
    // of the window's app on the service, or among several the one showing a window of the window's
    // title. Asks no browser where the app has one process there; gives up when the deadline has passed.
    virtual std::expected<qint32, AccessibleTabError> processOf(const BrowserWindow &window,
                                                               std::chrono::milliseconds deadline) = 0;
    // Reads the window's active tab; gives up when the deadline has passed.
    virtual std::expected<AccessibleTab, AccessibleTabError> readActiveTab(const BrowserWindow &window,
                                                                           std::chrono::milliseconds deadline) = 0;
    // Whether the window's browser (its process, else its app) has joined the service and answers;
    // why not when it has not. The window's title and frame are not used.
    virtual std::expected<void, AccessibleTabError> probe(const BrowserWindow &browser,
                                                         std::chrono::milliseconds deadline) = 0;

    static BrowserAccessibility &shared();

signals:
    // The switch was turned, by this program or another.
    void switchChanged(bool on);
    // A program joined or left the accessibility service while the switch is on: a browser that had
    // not joined may be read now. Browsers join on their own time (a loaded machine takes seconds).
    void applicationsChanged();
};

} // namespace tallowmark
