#pragma once

#include "overlay/MediaPreviewContent.h"
#include "overlay/PanelSurface.h"
#include "platform/PointerAndScreens.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tallowmark {

class AttachmentRepository;
class ContextRepository;
class LinkMetadataService;
class MediaStorageService;
class NoteRepository;
class OverlayContextSource;
class Pasteboard;
class ProjectRepository;
class WebsiteIconService;
class Workspace;

// Every service the card uses; none is owned, all outlive it.
struct CardServices {
    OverlayContextSource &contextSource;
    ContextRepository &contextRepository;
    NoteRepository &noteRepository;
    AttachmentRepository &attachmentRepository;
    ProjectRepository &projectRepository;
    MediaStorageService &mediaStorageService;
    LinkMetadataService &linkMetadataService;
    WebsiteIconService &websiteIconService;
    PointerAndScreens &pointerAndScreens;
    PanelFactory &panelFactory;
    Pasteboard &pasteboard;
    Workspace &workspace;
    // Where drafts whose save failed are kept when the store's folder cannot be written.
    std::optional<QString> keptDraftsFallbackFolder = std::nullopt;
};

// Set by the window coordinator and never changed.
struct CardCallbacks {
    std::function<void()> onOpenDashboard;
    std::function<void()> onShowSettings;
    // After a hide of a shown overlay: the hot corner cools down.
    std::function<void()> onDidHide;
    // The media preview panel's content for one image; the panel owns what it returns. Without
    // it the panel shows no content.
    std::function<QWidget *(MediaPreviewContent content)> makeMediaPreviewContent;
};

} // namespace tallowmark
