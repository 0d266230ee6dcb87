#include "capture/BrowserContextService.h"

#include "capture/BrowserAutomationPermissionService.h"
#include "capture/CaptureLogRedaction.h"
#include "capture/DomainDisplayNameFormatter.h"
#include "capture/LinuxBrowsers.h"
#include "capture/URLNormalizer.h"
#include "capture/WebsiteIconService.h"
#include "core/OutsideText.h"
#include "store/TallowMarkDiagnostics.h"

#include <QTimer>

#include <algorithm>
#include <thread>

namespace tallowmark {

namespace {

QString shownPageTitle(const QString &title)
{
    return OutsideText::cappedToLength(OutsideText::withoutBidiControls(title).trimmed(), OutsideText::maximumTitleLength)
        .trimmed();
}

} // namespace

BrowserContextService::BrowserContextService(BrowserAutomationPermissionService &permissionService,
                                             WebsiteIconService &websiteIconService, BrowserAccessibility &accessibility,
                                             WindowList &windowList, const Clock &clock)
    : m_permissionService(permissionService)
    , m_websiteIconService(websiteIconService)
    , m_accessibility(accessibility)
    , m_windowList(windowList)
    , m_clock(clock)
{
    QObject::connect(&m_accessibility, &BrowserAccessibility::applicationsChanged, &m_retryContext,
                     [this] { applicationsChanged(); });
    // The switch turned on or off changes what the browser in front is, though nothing on the desktop
    // moved. A page read before it turned stands no more: turned off, a browser is its app at once.
    QObject::connect(&m_accessibility, &BrowserAccessibility::switchChanged, &m_retryContext, [this] {
        m_readPages.clear();
        if (onRetryDue)
            onRetryDue();
    });
}

void BrowserContextService::applicationsChanged()
{
    // A browser joins some time after the switch turns on, on a loaded machine seconds later: the
    // browser in front that had not joined is read again as soon as the service announces it.
    bool dropped = false;
    for (auto it = m_pauses.begin(); it != m_pauses.end();) {
        if (it->untilJoined) {
            it = m_pauses.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    if (dropped && onRetryDue)
        onRetryDue();
}

std::optional<BrowserContextService::BrowserTarget> BrowserContextService::browserTarget(const ActiveAppContext &app)
{
    const QString identifier = app.bundleIdentifier.value_or(QString()).toLower();
    const QString name = app.appName.toLower();
    struct Row {
        const char *bundleIdentifier;
        const char *applicationName;
    };
    static constexpr Row rows[] = {
        {"com.apple.safari", "Safari"},
        {"com.google.chrome", "Google Chrome"},
        {"com.brave.browser", "Brave Browser"},
        {"com.microsoft.edgemac", "Microsoft Edge"},
        {"company.thebrowser.browser", "Arc"},
    };
    for (const Row &row : rows) {
        if (identifier == QLatin1String(row.bundleIdentifier))
            return BrowserTarget{QString::fromLatin1(row.applicationName), app.bundleIdentifier};
    }
    // Firefox, which no script reads on the Mac, is read like the others through accessibility.
    if (const auto linuxName = LinuxBrowsers::displayName(app.bundleIdentifier))
        return BrowserTarget{*linuxName, app.bundleIdentifier};
    if (name.contains(QLatin1String("safari")))
        return BrowserTarget{QStringLiteral("Safari"), app.bundleIdentifier};
    if (LinuxBrowsers::isKnownBrowserName(app.appName))
        return BrowserTarget{app.appName, app.bundleIdentifier};
    return std::nullopt;
}

std::optional<QString> BrowserContextService::titleWithoutBrowserSuffix(const QString &windowTitle)
{
    // Chromium's browsers end their titles with " - " and their name, Firefox with an em dash.
    const qsizetype dash = std::max(windowTitle.lastIndexOf(QLatin1String(" - ")), windowTitle.lastIndexOf(QStringLiteral(" \u2014 ")));
    if (dash <= 0)
        return std::nullopt;
    const QString title = windowTitle.left(dash).trimmed();
    return title.isEmpty() ? std::nullopt : std::optional<QString>(title);
}

void BrowserContextService::pause(const ActiveAppContext &app, const QString &key, std::chrono::milliseconds length,
                                  bool askAgain, bool untilJoined)
{
    m_pauses.insert(key, Pause{m_clock.monotonicNow() + length, app.processIdentifier, untilJoined, false, std::nullopt});
    if (askAgain)
        askAgainAfter(length);
}

void BrowserContextService::askAgainAfter(std::chrono::milliseconds delay)
{
    QTimer::singleShot(delay, Qt::PreciseTimer, &m_retryContext, [this] {
        if (onRetryDue)
            onRetryDue();
    });
}

std::optional<std::chrono::milliseconds> BrowserContextService::takeShortAsk(const ActiveAppContext &app, const QString &key)
{
    PageRetries retries = m_pageRetries.value(key);
    if (retries.processIdentifier != app.processIdentifier)
        retries = PageRetries{app.processIdentifier, 0};
    if (retries.made >= pageRetries)
        return std::nullopt;
    const std::chrono::milliseconds delay = m_pageRetryDelay * (1 << retries.made);
    ++retries.made;
    m_pageRetries.insert(key, retries);
    return delay;
}

void BrowserContextService::pauseWhileTitled(const ActiveAppContext &app, const BrowserWindow &window, const QString &key,
                                             std::chrono::milliseconds length)
{
    pause(app, key, length, true);
    m_pauses[key].whileTitled = true;
    m_pauses[key].windowTitle = window.title;
}

std::optional<BrowserTabContext> BrowserContextService::pageReadMomentsBefore(const QString &key,
                                                                             const BrowserWindow &window) const
{
    const auto read = m_readPages.constFind(key);
    // A window that names no process is the browser's that read it while its title stays.
    if (read == m_readPages.cend() || !window.title || read->windowTitle != *window.title
        || (window.processIdentifier > 0 && read->processIdentifier != window.processIdentifier)
        || m_clock.monotonicNow() - read->at > readPageStands)
        return std::nullopt;
    return read->context;
}

std::expected<AccessibleTab, AccessibleTabError> BrowserContextService::readForCard(const BrowserWindow &window,
                                                                                    const QString &key, const QString &name)
{
    using Kind = AccessibleTabError::Kind;
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    const auto start = steady_clock::now();
    // The user sees a page where the window is titled for one, and the card is filed once: the
    // browser is building it (a freshly started one builds its tree on the first ask, slowly under
    // load; Firefox names its window's tree some time after the window). It is asked until it is
    // built, each ask waiting for its answer, within the card's wait. Without a page title the page
    // is often built a few tens of milliseconds later, within one read's deadline.
    // Where the page read moments before stands for the window, it is the page, and nothing is waited for.
    const bool titledForPage = window.title && titleWithoutBrowserSuffix(OutsideText::withoutBidiControls(*window.title))
        && !pageReadMomentsBefore(key, window);
    const auto end = start + (titledForPage ? m_cardPageWait : readDeadline);
    const auto left = [&] {
        return std::max(std::chrono::duration_cast<milliseconds>(end - steady_clock::now()), milliseconds(1));
    };
    auto tab = m_accessibility.readActiveTab(window, left());
    const auto building = [&] {
        if (tab)
            return false;
        const Kind kind = tab.error().kind;
        return kind == Kind::pageNotReady || (titledForPage && (kind == Kind::noWindow || kind == Kind::timedOut));
    };
    int asks = 1;
    while (building() && end - steady_clock::now() > cardAskAgain) {
        std::this_thread::sleep_for(cardAskAgain);
        tab = m_accessibility.readActiveTab(window, left());
        ++asks;
    }
    // A first answer later than one read's deadline is a wait too.
    const auto waited = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
    if (titledForPage && (asks > 1 || !tab || waited > readDeadline)) {
        log(QStringLiteral("card waited for the page being built; browser=") + name + QStringLiteral(" waited=")
            + QString::number(waited.count()) + QStringLiteral("ms asks=") + QString::number(asks)
            + (tab ? QStringLiteral(" built") : QStringLiteral(" then: ") + tab.error().message));
    }
    return tab;
}

std::optional<BrowserTabContext> BrowserContextService::activeTabContext(const ActiveAppContext &frontApp, Purpose purpose)
{
    const auto target = browserTarget(frontApp);
    if (!target) {
        log(QStringLiteral("fallback to app context; browser=") + frontApp.appName
            + QStringLiteral(" reason=unsupported browser scripting"));
        return std::nullopt;
    }
    const QString &name = target->applicationName;
    const QString key = target->bundleIdentifier.value_or(name);
    BrowserWindow window{frontApp.processIdentifier};
    if (const auto focused = m_windowList.focusedWindow(frontApp.processIdentifier)) {
        window.title = focused->name;
        window.frame = focused->frame;
    }
    if (purpose == Purpose::known)
        return pageReadMomentsBefore(key, window);
    // A native Wayland window names no process: its browser's process is found on the accessibility
    // service by the app it is and its title, and the browser is read from then on as any other.
    ActiveAppContext app = frontApp;
    if (app.processIdentifier <= 0) {
        window.application = app.bundleIdentifier;
        const auto process = m_accessibility.processOf(window, readDeadline);
        if (!process) {
            recordLookupFailure(app, key, name, process.error());
            return std::nullopt;
        }
        app.processIdentifier = window.processIdentifier = *process;
    }
    const auto paused = m_pauses.constFind(key);
    if (paused != m_pauses.cend() && paused->processIdentifier == app.processIdentifier
        && m_clock.monotonicNow() < paused->until && (!paused->whileTitled || paused->windowTitle == window.title)
        && (paused->holdsCards || purpose != Purpose::card)) {
        if (auto read = pageReadMomentsBefore(key, window)) {
            log(QStringLiteral("page read moments before; browser=") + name + QStringLiteral(" reason=recent failure throttled"
                                                                                          " finalContextKey=domain:")
                + read->domain);
            return read;
        }
        log(QStringLiteral("fallback to app context; browser=") + name
            + QStringLiteral(" reason=recent AppleScript failure throttled"));
        return std::nullopt;
    }
    log(QStringLiteral("browser detected; browser=") + name + QStringLiteral(" bundleIdentifier=")
        + target->bundleIdentifier.value_or(QStringLiteral("nil")));

    auto tab = purpose == Purpose::card ? readForCard(window, key, name) : m_accessibility.readActiveTab(window, readDeadline);
    if (!tab) {
        // Late, a page being built anew, or its window not found for a moment: the page read moments
        // before under the same title stands.
        const bool passing = tab.error().kind == AccessibleTabError::Kind::timedOut
            || tab.error().kind == AccessibleTabError::Kind::pageNotReady
            || tab.error().kind == AccessibleTabError::Kind::noWindow;
        recordReadFailure(app, window, key, name, tab.error());
        if (passing) {
            if (auto read = pageReadMomentsBefore(key, window)) {
                log(QStringLiteral("page read moments before; browser=") + name
                    + QStringLiteral(" reason=read came late or page not built finalContextKey=domain:") + read->domain);
                return read;
            }
        }
        return std::nullopt;
    }
    m_pageRetries.remove(key);
    m_answeredProcess.insert(key, app.processIdentifier);

    const auto normalized = URLNormalizer::normalizeBrowserURL(tab->address);
    if (!normalized) {
        log(QStringLiteral("fallback to app context; browser=") + name + QStringLiteral(" rawURL=")
            + TallowMarkDiagnostics::outside(CaptureLogRedaction::redactedText(tab->address))
                + QStringLiteral(" reason=unsupported or invalid URL"),
            TallowMarkDiagnosticsLevel::warning);
        return std::nullopt;
    }
    BrowserTabContext context;
    context.url = normalized->url;
    context.domain = normalized->domain;
    context.displayTitle = DomainDisplayNameFormatter::displayName(normalized->domain);
    context.iconPath = m_websiteIconService.cachedIconPath(normalized->domain);
    context.icon = m_websiteIconService.cachedIcon(normalized->domain);
    // A page without a name of its own (a PDF, or Firefox before it has named the page) is
    // called what its window is called. Either is the page's own text: shown in its own order, and
    // cut to a title's length before it names a stored context.
    const QString title = shownPageTitle(tab->title);
    if (!title.isEmpty())
        context.title = title;
    else if (window.title)
        if (const auto fromWindow = titleWithoutBrowserSuffix(OutsideText::withoutBidiControls(*window.title)))
            context.title = shownPageTitle(*fromWindow);
    // A title that names no page (the browser's name alone, before a page is up) tells no page apart.
    if (window.title && titleWithoutBrowserSuffix(OutsideText::withoutBidiControls(*window.title)))
        m_readPages.insert(key, ReadPage{app.processIdentifier, *window.title, m_clock.monotonicNow(), context});
    else
        m_readPages.remove(key);
    m_lastLoggedFailureByBundleIdentifier.remove(key);
    m_permissionService.recordSuccess(name);
    log(QStringLiteral("AppleScript success; browser=") + name + QStringLiteral(" activeURL=")
        + CaptureLogRedaction::redactedURL(context.url) + QStringLiteral(" title=")
        + (context.title ? CaptureLogRedaction::redactedText(*context.title) : QStringLiteral("nil"))
        + QStringLiteral(" normalizedDomain=") + context.domain + QStringLiteral(" finalContextKey=domain:")
        + context.domain);
    return context;
}

void BrowserContextService::recordReadFailure(const ActiveAppContext &app, const BrowserWindow &window, const QString &key,
                                              const QString &name, AccessibleTabError error)
{
    using Kind = AccessibleTabError::Kind;
    if (error.kind == Kind::switchedOff) {
        // Website notes are off: the browser is its app, as it would be without the permission, and
        // nothing is wrong with the browser.
        m_permissionService.recordSwitchedOff();
        log(QStringLiteral("fallback to app context; browser=") + name + QStringLiteral(" reason=accessibility switch off"));
        return;
    }
    const bool building = error.kind == Kind::pageNotReady
        || (error.kind == Kind::timedOut && m_answeredProcess.value(key) != app.processIdentifier);
    // A browser that answered before and came late this once (a loaded machine) is asked again
    // shortly, as a page being built is: one late answer costs one card, not the whole pause. One
    // that keeps coming late is paused in full once the asks are spent.
    const bool late = error.kind == Kind::timedOut && !building;
    if (building || late) {
        if (const auto delay = takeShortAsk(app, key)) {
            if (error.kind == Kind::pageNotReady)
                pauseWhileTitled(app, window, key, *delay);
            else
                pause(app, key, *delay, true);
            m_pauses[key].holdsCards = false;
            log(QStringLiteral("fallback to app context; browser=") + name
                + (building ? QStringLiteral(" reason=page not built yet") : QStringLiteral(" reason=read came late")));
            return;
        }
    }
    error = toldApart(app, std::move(error));
    // None of the browser's windows matching the window in front is the program's own lookup failing
    // (the browser names its window a moment after the desktop does): a pause would spare the browser
    // nothing and hold back a card over the page the user sees. Nothing else wakes a read once the
    // browser's frame takes the title (Firefox under load names it seconds after the desktop): it is
    // asked again shortly, a few times.
    if (error.kind == Kind::noWindow) {
        m_pauses.remove(key);
        if (const auto delay = takeShortAsk(app, key))
            askAgainAfter(*delay);
        recordFailure(key, name, error);
        return;
    }
    // A browser that has not joined the bus, or cannot, changes only when the user starts it anew,
    // which the desktop announces; one that was slow or busy may answer later by itself.
    const bool mayAnswerLater = error.kind == Kind::timedOut || error.kind == Kind::pageNotReady || error.kind == Kind::failed;
    if (error.kind == Kind::pageNotReady)
        pauseWhileTitled(app, window, key, m_failurePause);
    else
        pause(app, key, m_failurePause, mayAnswerLater, error.kind == Kind::notJoined);
    // A page still being built when the asks were spent is still the page the user sees.
    m_pauses[key].holdsCards = !building;
    recordFailure(key, name, error);
}

AccessibleTabError BrowserContextService::toldApart(const ActiveAppContext &app, AccessibleTabError error)
{
    const std::optional<QString> desktopFile =
        app.bundleURL && app.bundleURL->isLocalFile() ? std::optional<QString>(app.bundleURL->toLocalFile()) : std::nullopt;
    if (error.kind == AccessibleTabError::Kind::notJoined && LinuxBrowsers::isSandboxed(desktopFile)) {
        error = AccessibleTabError{AccessibleTabError::Kind::sandboxed,
                                   QStringLiteral("The browser runs in a sandbox that hides it from the accessibility bus")};
    }
    return error;
}

void BrowserContextService::recordLookupFailure(const ActiveAppContext &app, const QString &key, const QString &name,
                                                const AccessibleTabError &error)
{
    if (error.kind == AccessibleTabError::Kind::switchedOff) {
        m_permissionService.recordSwitchedOff();
        log(QStringLiteral("fallback to app context; browser=") + name + QStringLiteral(" reason=accessibility switch off"));
        return;
    }
    // The program's own lookup asked no browser (or only for its windows' names): a pause would spare
    // the browser nothing and only hide it once it is found.
    recordFailure(key, name, toldApart(app, error));
}

void BrowserContextService::recordFailure(const QString &key, const QString &name, const AccessibleTabError &error)
{
    m_permissionService.recordFailure(name, error);
    // A browser that keeps failing the same way is an error once, then only when the error changes;
    // each repeat is still told in developer mode, so that every card that fell back says why.
    const bool repeated = m_lastLoggedFailureByBundleIdentifier.value(key) == error.message;
    m_lastLoggedFailureByBundleIdentifier.insert(key, error.message);
    const auto level = repeated ? TallowMarkDiagnosticsLevel::verbose : TallowMarkDiagnosticsLevel::error;
    log(QStringLiteral("AppleScript failure; browser=") + name + QStringLiteral(" error=") + error.message, level);
    log(QStringLiteral("fallback to app context; browser=") + name
        + QStringLiteral(" reason=AppleScript failed or permission missing"), level);
}

void BrowserContextService::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkBrowserContext]"), m_logger, level);
}

} // namespace tallowmark
