#pragma once

#include "dashboard/DashboardContextIcons.h"
#include "dashboard/DashboardController.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardHandoffActions.h"
#include "platform/Logger.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tallowmark {

class AppIconService;
class AttachmentRepository;
class ContextRepository;
class DashboardRootView;
class DashboardWindow;
class ImageCache;
class MediaStorageService;
class MemoryChangeNotifier;
class NoteRepository;
class Pasteboard;
class UserDefaults;
class Workspace;

// What the dashboard uses of the rest of the program; the composition root hands it over.
struct DashboardServices {
    ContextRepository &contexts;
    NoteRepository &notes;
    AttachmentRepository &attachments;
    MemoryChangeNotifier &memoryChanges;
    Pasteboard &pasteboard;
    Workspace &workspace;
    const MediaStorageService &mediaStorage;
    // Thumbnails and favicons, decoded off the main thread.
    ImageCache &images;
    // Icons of stored contexts.
    AppIconService &appIcons;
    // Where the window's frame is remembered.
    UserDefaults &settings;
    // Developer mode, read anew each time an item menu is built.
    std::function<bool()> isVerboseLoggingEnabled;
    // A card of this session met an app in front it could not read; unset: never.
    std::function<bool()> hasMetUnreadableFrontmost{};
    // Lets go of the store's cached pages that the dashboard's reads filled; unset: nothing to do.
    std::function<void()> releaseStoreMemory{};
    // Each window built (the first, and again after a closed one was let go); unset: nothing to do.
    std::function<void(QWidget &window)> windowBuilt{};
};

// Owns the one dashboard window of the program and its state. Made on the first request to show
// the dashboard and kept until the program ends; every request ends in show(). A while after the
// window was closed, it lets go of what the window loaded and drew (the items, the whole window
// with its content, the thumbnails and icons, the store's cached pages) and gives the freed memory
// back; the next show() builds, loads and draws afresh.
class DashboardWindowController final : public QObject {
    Q_OBJECT

public:
    // How long a closed window keeps what it loaded: a quick close and reopen reads nothing again.
    static constexpr std::chrono::milliseconds releaseDelay{2000};

    DashboardWindowController(DashboardServices services, std::function<void()> onShowSettings,
                              QObject *parent = nullptr);
    ~DashboardWindowController() override;

    // Shows the dashboard, on the page of the context when one is given, else on the page it
    // showed last; loads the store. `source` names the requester in the log only.
    void show(const std::optional<QString> &contextId, const QString &source);

    // The window and its content, built again after they were let go.
    DashboardWindow &window();
    DashboardRootView &rootView();
    DashboardController &controller() { return m_controller; }

    // The dashboard's line when a card met an app in front it could not read.
    static QString unreadableFrontmostNotice();

    // What the closed dashboard lets go of besides its window and data: the shapes drawn, and the
    // symbols drawn beyond the most recent keptSymbolBytes. Call with no painting under way.
    static void forgetDrawingCaches();
    // Room for the symbols an opening draws (a dozen, 9 KB) at a pixel ratio of 2, with some to spare.
    static constexpr qsizetype keptSymbolBytes = 64 * 1024;

private:
    void releaseWhileHidden();
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    DashboardServices m_services;
    std::function<void()> m_onShowSettings;
    Logger m_logger{QStringLiteral("Dashboard")};
    DashboardDataLoader m_loader;
    DashboardHandoffActions m_handoff;
    DashboardController m_controller;
    DashboardContextIcons m_contextIcons;
    std::unique_ptr<DashboardWindow> m_window;
    DashboardRootView *m_rootView = nullptr; // owned by the window
    bool m_hasShownWindow = false;
    bool m_saidUnreadableFrontmost = false;
    QTimer m_release;
};

} // namespace tallowmark
