#include "dashboard/DashboardWindowController.h"

#include "dashboard/DashboardRootView.h"
#include "dashboard/DashboardSurfaces.h"
#include "dashboard/DashboardWindow.h"
#include "platform/FreedMemory.h"
#include "store/TallowMarkDiagnostics.h"
#include "views/Painting.h"
#include "views/PlatformTexts.h"
#include "views/Symbols.h"

namespace tallowmark {

namespace {

// The rectangle as the log has always written it: origin, then size.
QString rectangleText(const QRect &rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

DashboardWindowController::DashboardWindowController(DashboardServices services, std::function<void()> onShowSettings,
                                                     QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_onShowSettings(std::move(onShowSettings))
    , m_loader(m_services.contexts, m_services.notes, m_services.attachments)
    , m_handoff(m_services.pasteboard, m_services.workspace, m_services.mediaStorage)
    , m_controller(m_loader, m_services.contexts, m_services.notes, m_handoff, m_services.memoryChanges,
                   m_services.isVerboseLoggingEnabled)
    , m_contextIcons(m_services.appIcons)
{
    m_release.setSingleShot(true);
    m_release.setInterval(releaseDelay);
    connect(&m_release, &QTimer::timeout, this, &DashboardWindowController::releaseWhileHidden);
    window();
}

DashboardWindowController::~DashboardWindowController() = default;

DashboardWindow &DashboardWindowController::window()
{
    if (m_window)
        return *m_window;
    m_window = std::make_unique<DashboardWindow>(m_services.settings);
    m_rootView = new DashboardRootView(m_controller, m_services.images, m_contextIcons, m_onShowSettings);
    m_window->setContent(m_rootView);
    connect(m_window.get(), &DashboardWindow::searchRequested, m_rootView, &DashboardRootView::focusSearch);
    // The desktop can hide and show the window by itself (minimising, another workspace).
    connect(m_window.get(), &DashboardWindow::appeared, this, [this] {
        if (!m_controller.isShown())
            m_controller.appear(std::nullopt);
    });
    connect(m_window.get(), &DashboardWindow::disappeared, &m_controller, &DashboardController::disappear);
    connect(m_window.get(), &DashboardWindow::disappeared, &m_release, qOverload<>(&QTimer::start));
    connect(m_window.get(), &DashboardWindow::appeared, &m_release, &QTimer::stop);
    if (m_services.windowBuilt)
        m_services.windowBuilt(*m_window);
    return *m_window;
}

DashboardRootView &DashboardWindowController::rootView()
{
    window();
    return *m_rootView;
}

QString DashboardWindowController::unreadableFrontmostNotice()
{
    return PlatformTexts::text(u"The app in front could not be read. Notes taken over it are filed under the file manager.");
}

void DashboardWindowController::show(const std::optional<QString> &contextId, const QString &source)
{
    log(QStringLiteral("open requested source=") + source + QStringLiteral(" contextId=")
        + contextId.value_or(QStringLiteral("nil")));
    // Said in one showing of the session, the first after a card met an app in front it could not read.
    const bool saysUnreadableFrontmost = !m_saidUnreadableFrontmost && m_services.hasMetUnreadableFrontmost
        && m_services.hasMetUnreadableFrontmost();
    m_saidUnreadableFrontmost = m_saidUnreadableFrontmost || saysUnreadableFrontmost;
    m_controller.setNotice(saysUnreadableFrontmost ? std::optional(unreadableFrontmostNotice()) : std::nullopt);
    // Applied on every request, also to a window already on screen.
    m_controller.appear(contextId ? std::optional(DashboardSidebarSelection::context(*contextId)) : std::nullopt);
    rootView().startPagesAfresh();
    log(QStringLiteral("window ") + (m_hasShownWindow ? QStringLiteral("reused") : QStringLiteral("created")));
    window().present();
    m_hasShownWindow = true;
    log(QStringLiteral("window shown frame=") + rectangleText(m_window->frameGeometry()));
}

void DashboardWindowController::releaseWhileHidden()
{
    // A minimised window still counts as shown.
    if (!m_window || m_window->isVisible())
        return;
    m_controller.releaseLoadedData();
    // The content holds its own copies of the rows (the lists' models), and the window its image
    // to draw into, which Qt keeps while the widget lives; neither keeps state of its own (the
    // frame is saved), so the whole window is simply built again.
    m_window.reset();
    m_rootView = nullptr;
    m_hasShownWindow = false;
    m_contextIcons.clear();
    m_services.images.keepAtMost(0);
    if (m_services.releaseStoreMemory)
        m_services.releaseStoreMemory();
    // After the views' deferred deletions have run. An empty window is built again, as at start, so
    // that no opening spends its first frame building one.
    QTimer::singleShot(0, this, [this] {
        forgetDrawingCaches();
        FreedMemory::giveBack();
        if (!m_window)
            window();
    });
    log(QStringLiteral("window hidden; loaded items and icons released"));
}

void DashboardWindowController::forgetDrawingCaches()
{
    // The surfaces' painted pieces stay, a few kilobytes: painting them again was a tenth of the
    // next opening's first frame.
    DashboardSurfaces::keepOnlyPieces();
    // The symbols last drawn stay: the next opening draws the same few, and reading them again from
    // their SVGs was a fifth of its first frame.
    Symbols::keepOnlyRecent(keptSymbolBytes);
    // Its decoded images went with the window, and with them what was scaled from them.
    Painting::keepOnlyRecentScaled(0);
}

void DashboardWindowController::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QString::fromLatin1(DashboardController::logPrefix), m_logger, level);
}

} // namespace tallowmark

#include "moc_DashboardWindowController.cpp"
