#include "overlay/card/CardParts.h"

#include "store/MediaStorageService.h"

namespace tallowmark {

CardParts::CardParts(const CardServices &services, const CardCallbacks &callbacks, OverlayPanelCallbacks panelCallbacks)
    : window(services.panelFactory, services.pointerAndScreens, std::move(panelCallbacks),
             [this] {
                 return CardWindow::QuickCardContent{lists.quickCardRowCount(draft.tab()),
                                                     draft.tab() == QuickCardTab::media, draft.pendingMedia().has_value()};
             })
    , lock(services.contextSource)
    , lists(services.noteRepository, services.attachmentRepository, errorLine, selection, window)
    , draft(services.mediaStorageService.fileManager(), services.keptDraftsFallbackFolder, lock, statusLine)
    , storedContext(services.contextRepository, services.projectRepository, lock, lists, errorLine, window)
    , mediaPreview({services.panelFactory, services.mediaStorageService, services.pasteboard, services.workspace}, window,
                   lists, selection, statusLine, callbacks.makeMediaPreviewContent)
    , pastedImages({services.noteRepository, services.attachmentRepository, services.mediaStorageService},
                   {draft, selection, errorLine, statusLine, window, storedContext, lock})
    , linkTitles(services.linkMetadataService, services.noteRepository, storedContext)
    , websiteIcons(services.websiteIconService, services.contextRepository, storedContext, lock)
    , refusals(errorLine, statusLine, window)
    , saving(services.noteRepository,
             {draft, lock, storedContext, selection, errorLine, statusLine, window, pastedImages, linkTitles, refusals})
    , editing(services.noteRepository, {draft, selection, lists, storedContext, errorLine, window, refusals})
    , itemActions({services.noteRepository, services.attachmentRepository, services.mediaStorageService,
                   services.pasteboard, services.workspace},
                  {draft, selection, lists, storedContext, mediaPreview, editing, lock, errorLine, statusLine, window})
    , switcher({lock, storedContext, draft, selection, mediaPreview, statusLine})
{
}

} // namespace tallowmark
