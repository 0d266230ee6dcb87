#pragma once

#include "overlay/PanelSurface.h"
#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardLists.h"
#include "overlay/card/CardMediaPreview.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardServices.h"
#include "overlay/card/CardStatusLine.h"
#include "overlay/card/CardWindow.h"
#include "overlay/card/ComposerDraft.h"
#include "overlay/card/ComposerRefusals.h"
#include "overlay/card/ComposerSaving.h"
#include "overlay/card/ContextLock.h"
#include "overlay/card/ContextSwitcher.h"
#include "overlay/card/ItemActions.h"
#include "overlay/card/ItemEditing.h"
#include "overlay/card/LinkTitleLookup.h"
#include "overlay/card/PastedImages.h"
#include "overlay/card/StoredContext.h"
#include "overlay/card/WebsiteContextIcons.h"

namespace tallowmark {

// The parts of the quick card, each built after the parts it uses and handed them. The overlay
// controller owns one and forwards to them; nothing else holds them.
struct CardParts {
    // panelCallbacks: what the card's panel reports (keys, the pointer leaving it).
    CardParts(const CardServices &services, const CardCallbacks &callbacks, OverlayPanelCallbacks panelCallbacks);

    CardWindow window;
    CardStatusLine statusLine;
    CardErrorLine errorLine;
    ContextLock lock;
    CardSelection selection;
    CardLists lists;
    ComposerDraft draft;
    StoredContext storedContext;
    CardMediaPreview mediaPreview;
    PastedImages pastedImages;
    LinkTitleLookup linkTitles;
    WebsiteContextIcons websiteIcons;
    ComposerRefusals refusals;
    ComposerSaving saving;
    ItemEditing editing;
    ItemActions itemActions;
    ContextSwitcher switcher;
};

} // namespace tallowmark
