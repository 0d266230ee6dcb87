#include "platform/linux/X11Workspace.h"

#include "platform/InfoDictionary.h"
#include "platform/linux/FileManagerReveal.h"
#include "platform/linux/X11AppIdentity.h"
#include "platform/linux/X11Session.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmapCache>
#include <QSet>
#include <QWindow>

#include <algorithm>

namespace tallowmark {

namespace {

// Window icons are read once per window; this bounds the memory they take.
constexpr qsizetype maximumCachedIcons = 64;

// The pid is asked for once: the program never forks to go on as another process.
qint32 ownPid()
{
    static const qint32 pid = qint32(QCoreApplication::applicationPid());
    return pid;
}

X11AppIdentity::OwnProcess ownProcess()
{
    const InfoDictionary &info = InfoDictionary::main();
    return {ownPid(), info.bundleIdentifier(), info.value(QStringLiteral("CFBundleDisplayName")).toString(),
            info.bundlePath()};
}

// A window of this process is known without asking the server for its facts: the card, the
// dashboard and the settings come to the front often, and each question is a wait.
std::optional<X11WindowFacts> factsOfOwnWindow(quint32 window)
{
    if (!X11Session::isOwnWindow(window))
        return std::nullopt;
    X11WindowFacts facts;
    facts.pid = ownPid();
    return facts;
}

} // namespace

X11Workspace::X11Workspace(QObject *parent)
    : Workspace(parent)
    , m_session(X11Session::shared())
    , m_index(DesktopEntryIndex::standardApplicationDirectories(), DesktopEntryIndex::standardMimeAppsFiles())
{
    if (m_session) {
        m_session->followActiveWindowTitle();
        connect(m_session, &X11Session::activeWindowChanged, this, &Workspace::applicationActivated);
        connect(m_session, &X11Session::activeWindowTitleChanged, this, &Workspace::frontmostWindowTitleChanged);
    }
}

bool X11Workspace::isAvailable() const
{
    return m_session != nullptr;
}

bool X11Workspace::announcesWindowChanges() const
{
    return m_session != nullptr && m_session->supportsActiveWindow();
}

QImage X11Workspace::themeIcon(const QString &iconName)
{
    if (iconName.isEmpty())
        return {};
    auto it = m_themeIcons.constFind(iconName);
    if (it != m_themeIcons.cend())
        return *it;
    const QImage image = loadThemeIcon(iconName);
    m_themeIcons.insert(iconName, image);
    return image;
}

QImage X11Workspace::loadThemeIcon(const QString &iconName)
{
    if (QFileInfo(iconName).isAbsolute())
        return QImage(iconName);
    // Qt keeps what an icon draws in its shared pixmap cache too, and trims that cache on a timer that
    // wakes the program every 10 to 30 s for a minute or more. The caller keeps the image: with no room
    // in that cache for the while, nothing is put there and no such timer starts.
    const int cacheLimit = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(0);
    const QImage image = QIcon::fromTheme(iconName).pixmap(themeIconSize, themeIconSize).toImage();
    QPixmapCache::setCacheLimit(cacheLimit);
    return image;
}

QImage X11Workspace::windowIcon(quint32 window)
{
    auto it = m_windowIcons.constFind(window);
    if (it != m_windowIcons.cend())
        return *it;
    if (m_windowIcons.size() >= maximumCachedIcons)
        m_windowIcons.clear();
    const QImage image = m_session->icon(window);
    m_windowIcons.insert(window, image);
    return image;
}

void X11Workspace::forgetIconsOfClosedWindows(const QList<quint32> &openWindows)
{
    // Windows come and go all day (the program's own dashboard is a new window at each showing);
    // a closed one's icon is never asked for again.
    const QSet<quint32> open(openWindows.cbegin(), openWindows.cend());
    m_windowIcons.removeIf([&open](const auto &kept) { return !open.contains(kept.key()); });
}

std::optional<RunningApplication> X11Workspace::applicationOfWindow(quint32 window)
{
    if (!m_session || window == 0)
        return std::nullopt;
    const ProcessFiles::Look look(m_processFiles);
    return applicationOfWindow(window, m_session->facts(window));
}

RunningApplication X11Workspace::applicationOfWindow(quint32 window, const X11WindowFacts &facts)
{
    std::optional<DesktopEntry> entry;
    RunningApplication application = X11AppIdentity::resolve(facts, m_index, ownProcess(), m_processFiles, &entry);
    application.icon = windowIcon(window);
    if (application.icon.isNull() && entry)
        application.icon = themeIcon(entry->icon);
    return application;
}

std::optional<RunningApplication> X11Workspace::frontmostApplication()
{
    if (!m_session || m_session->knownNoneActive())
        return std::nullopt;
    const X11Session::Front front = m_session->front();
    const quint32 window = front.activeWindow;
    if (window == 0)
        return std::nullopt;
    const ProcessFiles::Look look(m_processFiles);
    // A window manager that keeps no client list cannot say a window is not among its clients.
    const QList<quint32> &clients = front.clientWindows;
    const std::optional<X11WindowFacts> own = factsOfOwnWindow(window);
    X11WindowFacts facts = own ? *own : m_session->facts(window);
    // Facts kept of a window whose process ended are another's if its id was given to a new window.
    if (!own && facts.pid && !m_processFiles.stillRuns(*facts.pid)) {
        m_session->forgetFacts(window);
        facts = m_session->facts(window);
    }
    if (!X11AppIdentity::namesApplication(facts, clients.isEmpty() || clients.contains(window)))
        return std::nullopt;
    return applicationOfWindow(window, facts);
}

QList<RunningApplication> X11Workspace::runningApplications()
{
    QList<RunningApplication> applications;
    if (!m_session)
        return applications;
    QList<quint32> windows = m_session->clientWindows();
    forgetIconsOfClosedWindows(windows);
    std::reverse(windows.begin(), windows.end());
    QSet<QString> seen;
    for (quint32 window : std::as_const(windows)) {
        auto application = applicationOfWindow(window);
        if (!application)
            continue;
        const QString key = QString::number(application->processIdentifier) + QLatin1Char('|')
            + application->bundleIdentifier.value_or(application->localizedName);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        applications.append(*application);
    }
    return applications;
}

std::optional<QString> X11Workspace::urlForApplication(const QString &bundleIdentifier)
{
    if (const auto entry = m_index.entryForId(bundleIdentifier))
        return entry->path;
    return std::nullopt;
}

QImage X11Workspace::iconForFile(const QString &path)
{
    if (!path.endsWith(QLatin1String(".desktop")))
        return {};
    const auto entry = m_index.entryForPath(path);
    return entry ? themeIcon(entry->icon) : QImage();
}

std::optional<RunningApplication> X11Workspace::fileManagerApplication()
{
    const auto entry = m_index.defaultApplication(QStringLiteral("inode/directory"));
    if (!entry)
        return std::nullopt;
    const QList<RunningApplication> running = runningApplications(entry->id);
    if (!running.isEmpty())
        return running.first();
    RunningApplication application;
    application.localizedName = entry->name;
    application.bundleIdentifier = entry->id;
    application.bundlePath = entry->path;
    application.icon = themeIcon(entry->icon);
    return application;
}

bool X11Workspace::openURL(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void X11Workspace::revealFile(const QString &path)
{
    const FileManagerReveal reveal(QDBusConnection::sessionBus(), [](const QUrl &folder) {
        QDesktopServices::openUrl(folder);
    });
    reveal.reveal(path);
}

} // namespace tallowmark

#include "moc_X11Workspace.cpp"
