#pragma once

#include "capture/ContextLayerOption.h"
#include "core/ResolvedContext.h"

namespace tallowmark {

class CardMediaPreview;
class CardSelection;
class CardStatusLine;
class ComposerDraft;
class ContextLock;
class StoredContext;

// The two ways the user moves the card's lock while it is shown: the footer's switch to the live
// context, and the layer switcher. The selection and editing belong to the old lock, the layers and
// lists to the new one.
class ContextSwitcher final {
public:
    struct Parts {
        ContextLock &lock;
        StoredContext &storedContext;
        ComposerDraft &draft;
        CardSelection &selection;
        CardMediaPreview &mediaPreview;
        CardStatusLine &statusLine;
    };

    explicit ContextSwitcher(Parts parts);

    void switchToLiveContext();
    void switchToLayer(const ContextLayerOption &layer);

private:
    void moveLock(const ResolvedContext &context, bool differsFromLive);

    const Parts m_parts;
};

} // namespace tallowmark
