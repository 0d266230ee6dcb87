#pragma once

#include "capture/ContextLayerOption.h"
#include "capture/ContextLayerResolver.h"
#include "core/ResolvedContext.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tallowmark {

class OverlayContextSource;

using ContextLayerList = QList<ContextLayerOption>;

// The context the card is locked on while it is shown, the live context it follows meanwhile (the app
// in front), and the layers of the locked context the user may switch to. This program's own contexts
// and the placeholder are never locked or followed.
class ContextLock final : public QObject {
    Q_OBJECT

public:
    explicit ContextLock(OverlayContextSource &source, QObject *parent = nullptr);

    const std::optional<ResolvedContext> &locked() const { return m_locked; }
    const ResolvedContext &live() const { return m_live; }
    bool differsFromLive() const { return m_differsFromLive; }
    const ContextLayerList &layers() const { return m_layers; }
    // The locked context, else the live one.
    const ResolvedContext &visible() const { return m_locked ? *m_locked : m_live; }

    // A context fit to lock: the one given, else (with a warning) the last real one; none when
    // neither is.
    std::optional<ResolvedContext> lockable(const std::optional<ResolvedContext> &context);
    // The same for a live context, without the warning.
    std::optional<ResolvedContext> followable(const std::optional<ResolvedContext> &context);
    // The last real context, else the last app's in front other than this program.
    std::optional<ResolvedContext> fallback();
    // The context a layer stands for; none (with a warning) for a layer of this program.
    std::optional<ResolvedContext> contextOf(const ContextLayerOption &layer);

    void setLive(ResolvedContext context);
    // Locks the card on the context, or what stands in for it (lockable).
    void lock(const ResolvedContext &context);
    void setDiffersFromLive(bool differs);
    // The next change of the app in front while locked is logged again.
    void forgetLoggedLiveKey();
    // A hide: the lock goes, the live context falls back to the last real one.
    void unlock();
    void recomputeLayers();
    void clearLayers();
    // A published live context: followed, and whether it differs from the lock is said while the
    // card is open.
    void follow(const ResolvedContext &published, bool cardOpen);
    // A website context's icon, found after the card showed the context.
    void showWebsiteIcon(const QString &contextKey, const QString &iconPath, const QImage &icon);

    // The first layer not selected, for the footer's switch.
    std::optional<ContextLayerOption> alternateLayer() const;
    // This program itself is never offered as a context to switch to.
    bool canSwitchToLive() const;

    // The line under the card's header while the app in front could not be read.
    const std::optional<QString> &frontmostNotice() const { return m_frontmostNotice; }
    void setFrontmostNotice(std::optional<QString> notice);

signals:
    void lockedChanged();
    void liveChanged();
    void differsFromLiveChanged();
    void layersChanged();
    void frontmostNoticeChanged();

private:
    bool isAcceptable(const ResolvedContext &context) const;
    void setLocked(std::optional<ResolvedContext> context);
    void setLayers(ContextLayerList layers);

    OverlayContextSource &m_source;
    ContextLayerResolver m_layerResolver;
    std::optional<ResolvedContext> m_locked;
    ResolvedContext m_live;
    bool m_differsFromLive = false;
    ContextLayerList m_layers;
    std::optional<QString> m_frontmostNotice;
    // What the log said last, so a line is not repeated for every published context.
    std::optional<QString> m_lastLoggedKeyWhileLocked;
    std::optional<QString> m_lastLoggedLiveSignature;
    std::optional<bool> m_lastLoggedSwitchVisibility;
};

} // namespace tallowmark
