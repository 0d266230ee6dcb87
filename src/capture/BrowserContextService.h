#pragma once

#include "capture/BrowserTabReader.h"
#include "core/ActiveAppContext.h"
#include "core/BrowserTabContext.h"
#include "platform/BrowserAccessibility.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/WindowList.h"
#include "store/TallowMarkDiagnostics.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace tallowmark {

class BrowserAutomationPermissionService;
class WebsiteIconService;

// Reads the URL and title of the frontmost browser's active tab through the desktop's
// accessibility service. A browser whose read failed is not asked again for ten seconds; one whose
// page was not built yet, or whose answer came late, is asked again shortly a few times first; one
// showing no frame of the window's title yet is asked again the same way, held back meanwhile by nothing.
// Where a read comes late, finds the page being built anew or is held back, the page read moments
// before for the same window under the same title (one that names a page) stands.
class BrowserContextService final : public BrowserTabReader {
public:
    // A browser that does not answer never holds the main thread longer than this (a card over a
    // window titled for a page waits longer, cardPageWait).
    static constexpr std::chrono::milliseconds readDeadline{150};
    static constexpr std::chrono::milliseconds failurePause{std::chrono::seconds(10)};
    // Browsers build a window's page tree only once asked (Chromium takes a few tenths of a
    // second, a browser that has just joined the service seconds on a loaded machine): a window
    // without a page yet is asked again after this delay, doubled at each ask, a few times before
    // the ordinary pause. A browser process that has not answered a read yet is building its tree
    // when it does not answer in time, and is asked again the same way; so is one that answered
    // before and came late once.
    static constexpr std::chrono::milliseconds pageRetryDelay{300};
    static constexpr int pageRetries = 5;
    // A card's read of a page not built yet asks again this much later.
    static constexpr std::chrono::milliseconds cardAskAgain{25};
    // A browser is building the page the user sees under a window titled for one: a card asks it
    // until the page is built, waiting for each answer, for at most this long.
    static constexpr std::chrono::milliseconds cardPageWait{2000};
    // How long a page read stands for its window while the title stays.
    static constexpr std::chrono::milliseconds readPageStands{std::chrono::seconds(10)};

    struct BrowserTarget {
        QString applicationName;
        std::optional<QString> bundleIdentifier;
    };

    BrowserContextService(BrowserAutomationPermissionService &permissionService, WebsiteIconService &websiteIconService,
                          BrowserAccessibility &accessibility, WindowList &windowList, const Clock &clock);

    using BrowserTabReader::activeTabContext;
    std::optional<BrowserTabContext> activeTabContext(const ActiveAppContext &frontApp, Purpose purpose) override;

    // Which browser to read, named as its makers name it; nothing for an application that is none.
    static std::optional<BrowserTarget> browserTarget(const ActiveAppContext &app);
    // A window title without the browser's name after its last dash ("Page - Chromium" gives "Page").
    static std::optional<QString> titleWithoutBrowserSuffix(const QString &windowTitle);

    // Ten seconds in production; tests shorten it.
    void setFailurePause(std::chrono::milliseconds pause) { m_failurePause = pause; }
    // pageRetryDelay in production; tests shorten it.
    void setPageRetryDelay(std::chrono::milliseconds delay) { m_pageRetryDelay = delay; }
    // cardPageWait in production; tests shorten it.
    void setCardPageWait(std::chrono::milliseconds wait) { m_cardPageWait = wait; }

private:
    struct Pause {
        std::chrono::steady_clock::time_point until;
        // A browser started anew is another process, and is asked at once.
        qint32 processIdentifier = 0;
        // Off the accessibility service: asked again as soon as an application joins it.
        bool untilJoined = false;
        // A window or page not built yet holds back only its own window: a window titled anew shows
        // another page (Firefox names its window once the page has loaded), and is asked at once.
        bool whileTitled = false;
        std::optional<QString> windowTitle;
        // A pause while the page is being built, or before a browser that came late is asked again
        // shortly, holds back the live context's reads, not a card's: the user sees the page.
        bool holdsCards = true;
    };

    void recordReadFailure(const ActiveAppContext &app, const BrowserWindow &window, const QString &key,
                           const QString &name, AccessibleTabError error);
    // The browser of a window that names no process was not found: no pause.
    void recordLookupFailure(const ActiveAppContext &app, const QString &key, const QString &name,
                             const AccessibleTabError &error);
    // A browser off the bus because its package's sandbox hides it is told apart.
    static AccessibleTabError toldApart(const ActiveAppContext &app, AccessibleTabError error);
    void recordFailure(const QString &key, const QString &name, const AccessibleTabError &error);
    // With askAgain, a refresh is asked for when the pause ends: nothing else may wake one while the
    // page stays the same.
    void pause(const ActiveAppContext &app, const QString &key, std::chrono::milliseconds length, bool askAgain,
               bool untilJoined = false);
    // Wakes a refresh after the delay, holding nothing back meanwhile.
    void askAgainAfter(std::chrono::milliseconds delay);
    // The delay before the next of the browser's few short asks, each twice the last; nothing once
    // they are spent. An answer gives them back.
    std::optional<std::chrono::milliseconds> takeShortAsk(const ActiveAppContext &app, const QString &key);
    void pauseWhileTitled(const ActiveAppContext &app, const BrowserWindow &window, const QString &key,
                          std::chrono::milliseconds length);
    void applicationsChanged();
    // The page read moments before for this window under its title, where one stands.
    std::optional<BrowserTabContext> pageReadMomentsBefore(const QString &key, const BrowserWindow &window) const;
    // A card's read: asks again while the browser builds the page.
    std::expected<AccessibleTab, AccessibleTabError> readForCard(const BrowserWindow &window, const QString &key,
                                                                 const QString &name);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    BrowserAutomationPermissionService &m_permissionService;
    WebsiteIconService &m_websiteIconService;
    BrowserAccessibility &m_accessibility;
    WindowList &m_windowList;
    const Clock &m_clock;
    Logger m_logger{QStringLiteral("BrowserContext")};
    std::chrono::milliseconds m_failurePause = failurePause;
    std::chrono::milliseconds m_pageRetryDelay = pageRetryDelay;
    std::chrono::milliseconds m_cardPageWait = cardPageWait;
    // When each browser may be asked again, by its bundle identifier (else its name).
    QHash<QString, Pause> m_pauses;
    QHash<QString, QString> m_lastLoggedFailureByBundleIdentifier;
    struct PageRetries {
        qint32 processIdentifier = 0;
        int made = 0;
    };
    // The asks made since the browser last answered, for browsers whose page is being built.
    QHash<QString, PageRetries> m_pageRetries;
    // The process of each browser that answered a read, by the browser's key.
    QHash<QString, qint32> m_answeredProcess;
    struct ReadPage {
        qint32 processIdentifier = 0;
        QString windowTitle;
        std::chrono::steady_clock::time_point at;
        BrowserTabContext context;
    };
    // The last page read of each browser, by the browser's key, where its window's title names a page.
    QHash<QString, ReadPage> m_readPages;
    // Drops the pending asks when the service goes.
    QObject m_retryContext;
};

} // namespace tallowmark
