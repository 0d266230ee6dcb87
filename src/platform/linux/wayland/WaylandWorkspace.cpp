#include "platform/linux/wayland/WaylandWorkspace.h"

#include "platform/linux/X11AppIdentity.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/wayland/ActiveToplevelSource.h"

#include <QFileInfo>

namespace tallowmark {

WaylandWorkspace::WaylandWorkspace(std::unique_ptr<X11Workspace> x11, ActiveToplevelSource *toplevels, QObject *parent)
    : Workspace(parent)
    , m_x11(std::move(x11))
    , m_toplevels(toplevels)
    , m_index(DesktopEntryIndex::standardApplicationDirectories(), DesktopEntryIndex::standardMimeAppsFiles())
{
    connect(m_x11.get(), &Workspace::applicationActivated, this, &Workspace::applicationActivated);
    connect(m_x11.get(), &Workspace::frontmostWindowTitleChanged, this, &Workspace::frontmostWindowTitleChanged);
    if (m_toplevels) {
        connect(m_toplevels, &ActiveToplevelSource::activatedChanged, this, &Workspace::applicationActivated);
        connect(m_toplevels, &ActiveToplevelSource::activatedTitleChanged, this, &Workspace::frontmostWindowTitleChanged);
    }
}

WaylandWorkspace::~WaylandWorkspace() = default;

bool WaylandWorkspace::isAvailable() const
{
    return m_x11->isAvailable() || m_toplevels != nullptr;
}

bool WaylandWorkspace::announcesWindowChanges() const
{
    // Without the toplevel list a native window's arrival is announced by nobody, and asking on a
    // timer would learn nothing more; X11's announcements are all there is.
    return m_x11->announcesWindowChanges() || listening();
}

bool WaylandWorkspace::listening() const
{
    return m_toplevels && m_toplevels->isListening();
}

RunningApplication WaylandWorkspace::applicationForProcess(qint32 processId, DesktopEntryIndex &index,
                                                           std::optional<DesktopEntry> *matchedEntry,
                                                           const QString &procRoot)
{
    // A window known by its process is known as an X11 window of that process without a class would
    // be: by the desktop id it was started as, else its executable's name, matched to a desktop entry
    // of that name where there is one.
    const QString executable = QFileInfo(QFileInfo(procRoot + QLatin1Char('/') + QString::number(processId)
                                                   + QStringLiteral("/exe")).symLinkTarget()).fileName();
    X11WindowFacts facts;
    facts.pid = processId;
    facts.wmClassClass = executable;
    facts.wmClassInstance = executable;
    return X11AppIdentity::resolve(facts, index, {}, matchedEntry, procRoot);
}

RunningApplication WaylandWorkspace::applicationForAppId(const QString &appId, DesktopEntryIndex &index,
                                                         std::optional<DesktopEntry> *matchedEntry)
{
    // The app id is what the window class is on X11: a desktop-file id by convention, else a name.
    X11WindowFacts facts;
    facts.gtkApplicationId = appId;
    facts.wmClassClass = appId;
    facts.wmClassInstance = appId;
    RunningApplication application = X11AppIdentity::resolve(facts, index, {}, matchedEntry);
    // No process id reaches a Wayland client; the identity above never came from one.
    application.processIdentifier = 0;
    return application;
}

QImage WaylandWorkspace::themeIcon(const QString &iconName)
{
    if (iconName.isEmpty())
        return {};
    if (const auto it = m_themeIcons.constFind(iconName); it != m_themeIcons.cend())
        return *it;
    const QImage image = X11Workspace::loadThemeIcon(iconName);
    m_themeIcons.insert(iconName, image);
    return image;
}

std::optional<RunningApplication> WaylandWorkspace::frontmostApplication()
{
    if (m_toplevels)
        m_toplevels->confirmListening();
    // Xwayland names its active window only while an X11 window has the keyboard.
    if (auto application = m_x11->frontmostApplication())
        return application;
    if (!m_toplevels)
        return std::nullopt;
    const std::optional<WaylandToplevel> front = m_toplevels->activated();
    if (!front)
        return std::nullopt;
    std::optional<DesktopEntry> entry;
    RunningApplication application;
    if (!front->appId.trimmed().isEmpty())
        application = applicationForAppId(front->appId.trimmed(), m_index, &entry);
    else if (front->processId > 0)
        application = applicationForProcess(front->processId, m_index, &entry);
    else
        return std::nullopt;
    if (entry)
        application.icon = themeIcon(entry->icon);
    return application;
}

bool WaylandWorkspace::frontmostIsUnreadable()
{
    if (m_x11->frontmostApplication())
        return false;
    // Without a source that tells, no X11 window in front means a Wayland window is (or nothing).
    if (!listening())
        return true;
    const std::optional<WaylandToplevel> front = m_toplevels->activated();
    if (!front)
        return !m_toplevels->knowsEveryWindow();
    return front->appId.trimmed().isEmpty() && front->processId <= 0;
}

QList<RunningApplication> WaylandWorkspace::runningApplications()
{
    QList<RunningApplication> applications = m_x11->runningApplications();
    if (const auto front = frontmostApplication()) {
        const bool listed = std::any_of(applications.cbegin(), applications.cend(), [&](const RunningApplication &each) {
            return each.bundleIdentifier == front->bundleIdentifier
                || (front->processIdentifier > 0 && each.processIdentifier == front->processIdentifier);
        });
        if (!listed)
            applications.prepend(*front);
    }
    return applications;
}

std::optional<QString> WaylandWorkspace::urlForApplication(const QString &bundleIdentifier)
{
    return m_x11->urlForApplication(bundleIdentifier);
}

QImage WaylandWorkspace::iconForFile(const QString &path)
{
    return m_x11->iconForFile(path);
}

std::optional<RunningApplication> WaylandWorkspace::fileManagerApplication()
{
    return m_x11->fileManagerApplication();
}

bool WaylandWorkspace::openURL(const QUrl &url)
{
    return m_x11->openURL(url);
}

void WaylandWorkspace::revealFile(const QString &path)
{
    m_x11->revealFile(path);
}

} // namespace tallowmark

#include "moc_WaylandWorkspace.cpp"
