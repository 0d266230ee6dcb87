// Favicons of website contexts: shown from the stored row or the cache, fetched in the background.
#include "overlay/OverlayWindowController.h"

#include "capture/WebsiteIconService.h"
#include "store/ContextRepository.h"

#include <QImage>

namespace tallowmark {

namespace {

bool isDrawable(const QImage &image)
{
    return !image.isNull() && image.width() > 0 && image.height() > 0;
}

} // namespace

void OverlayWindowController::repairWebsiteContextIconIfNeeded(const ContextRecord &contextRecord, const QUrl &,
                                                               const QString &domain)
{
    const QString facts = QStringLiteral("contextId=") + contextRecord.id + QStringLiteral(" domain=") + domain;
    if (contextRecord.iconPath && !contextRecord.iconPath->isEmpty()) {
        const QImage stored(*contextRecord.iconPath);
        if (isDrawable(stored)) {
            m_contextLock.showWebsiteIcon(contextRecord.key, *contextRecord.iconPath, stored);
            log(QStringLiteral("website favicon loaded from context icon_path ") + facts + QStringLiteral(" path=")
                + *contextRecord.iconPath);
            refreshWebsiteFaviconInBackground(contextRecord, domain);
            return;
        }
        log(QStringLiteral("website favicon load failed ") + facts + QStringLiteral(" path=") + *contextRecord.iconPath, TallowMarkDiagnosticsLevel::error);
    }

    const std::optional<QString> cachedPath = m_websiteIconService.cachedIconPath(domain);
    const std::optional<QImage> cachedIcon = m_websiteIconService.cachedIcon(domain);
    if (cachedPath && cachedIcon) {
        updateContextIconPath(contextRecord, *cachedPath);
        m_contextLock.showWebsiteIcon(contextRecord.key, *cachedPath, *cachedIcon);
        log(QStringLiteral("website favicon repaired from cache ") + facts + QStringLiteral(" path=") + *cachedPath);
        refreshWebsiteFaviconInBackground(contextRecord, domain);
        return;
    }

    // The lists do not wait for the network; the answer comes back to the main thread, and not at
    // all once the controller is gone.
    m_websiteIconService.fetchAndCacheFavicon(
        domain, false, this, [this, contextRecord, domain, facts](std::optional<QString> path) {
            if (!path) {
                log(QStringLiteral("website favicon unavailable; fallback remains ") + facts, TallowMarkDiagnosticsLevel::error);
                return;
            }
            updateContextIconPath(contextRecord, *path);
            if (const QImage image(*path); isDrawable(image))
                m_contextLock.showWebsiteIcon(contextRecord.key, *path, image);
            log(QStringLiteral("website favicon fetched and saved ") + facts + QStringLiteral(" path=") + *path);
        });
}

void OverlayWindowController::refreshWebsiteFaviconInBackground(const ContextRecord &contextRecord,
                                                                const QString &domain)
{
    m_websiteIconService.refreshFaviconIfNeeded(domain, this, [this, contextRecord, domain](std::optional<QString> path) {
        if (!path)
            return;
        updateContextIconPath(contextRecord, *path);
        if (const QImage image(*path); isDrawable(image))
            m_contextLock.showWebsiteIcon(contextRecord.key, *path, image);
        log(QStringLiteral("website favicon refreshed contextId=") + contextRecord.id + QStringLiteral(" domain=")
            + domain + QStringLiteral(" path=") + *path);
    });
}

void OverlayWindowController::updateContextIconPath(const ContextRecord &contextRecord, const QString &iconPath)
{
    try {
        m_contextRepository.updateIconPath(contextRecord.id, iconPath);
    } catch (const std::exception &error) {
        log(QStringLiteral("context.icon_path update failed contextId=") + contextRecord.id + QStringLiteral(" error=")
            + errorText(error), TallowMarkDiagnosticsLevel::error);
        return;
    }
    m_storedContext.setIconPath(contextRecord.id, iconPath);
    log(QStringLiteral("context.icon_path updated contextId=") + contextRecord.id + QStringLiteral(" path=") + iconPath);
}

} // namespace tallowmark
