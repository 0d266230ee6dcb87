#include "overlay/card/WebsiteContextIcons.h"

#include "capture/WebsiteIconService.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/ContextLock.h"
#include "overlay/card/StoredContext.h"
#include "store/ContextRepository.h"

#include <QImage>

namespace tallowmark {

namespace {

bool isDrawable(const QImage &image)
{
    return !image.isNull() && image.width() > 0 && image.height() > 0;
}

} // namespace

WebsiteContextIcons::WebsiteContextIcons(WebsiteIconService &icons, ContextRepository &contexts,
                                         StoredContext &storedContext, ContextLock &lock, QObject *parent)
    : QObject(parent)
    , m_icons(icons)
    , m_contexts(contexts)
    , m_storedContext(storedContext)
    , m_lock(lock)
{
    connect(&m_storedContext, &StoredContext::websiteContextStored, this, &WebsiteContextIcons::repairIfNeeded);
}

void WebsiteContextIcons::repairIfNeeded(const ContextRecord &contextRecord, const QUrl &, const QString &domain)
{
    const QString facts = QStringLiteral("contextId=") + contextRecord.id + QStringLiteral(" domain=") + domain;
    if (contextRecord.iconPath && !contextRecord.iconPath->isEmpty()) {
        const QImage stored(*contextRecord.iconPath);
        if (isDrawable(stored)) {
            m_lock.showWebsiteIcon(contextRecord.key, *contextRecord.iconPath, stored);
            cardLog(QStringLiteral("website favicon loaded from context icon_path ") + facts + QStringLiteral(" path=")
                    + *contextRecord.iconPath);
            refreshInBackground(contextRecord, domain);
            return;
        }
        cardLog(QStringLiteral("website favicon load failed ") + facts + QStringLiteral(" path=") + *contextRecord.iconPath,
                TallowMarkDiagnosticsLevel::error);
    }

    const std::optional<QString> cachedPath = m_icons.cachedIconPath(domain);
    const std::optional<QImage> cachedIcon = m_icons.cachedIcon(domain);
    if (cachedPath && cachedIcon) {
        storeIconPath(contextRecord, *cachedPath);
        m_lock.showWebsiteIcon(contextRecord.key, *cachedPath, *cachedIcon);
        cardLog(QStringLiteral("website favicon repaired from cache ") + facts + QStringLiteral(" path=") + *cachedPath);
        refreshInBackground(contextRecord, domain);
        return;
    }

    // The lists do not wait for the network; the answer comes back to the main thread, and not at
    // all once the card is gone.
    m_icons.fetchAndCacheFavicon(domain, false, this, [this, contextRecord, domain, facts](std::optional<QString> path) {
        if (!path) {
            cardLog(QStringLiteral("website favicon unavailable; fallback remains ") + facts,
                    TallowMarkDiagnosticsLevel::error);
            return;
        }
        storeIconPath(contextRecord, *path);
        if (const QImage image(*path); isDrawable(image))
            m_lock.showWebsiteIcon(contextRecord.key, *path, image);
        cardLog(QStringLiteral("website favicon fetched and saved ") + facts + QStringLiteral(" path=") + *path);
    });
}

void WebsiteContextIcons::refreshInBackground(const ContextRecord &contextRecord, const QString &domain)
{
    m_icons.refreshFaviconIfNeeded(domain, this, [this, contextRecord, domain](std::optional<QString> path) {
        if (!path)
            return;
        storeIconPath(contextRecord, *path);
        if (const QImage image(*path); isDrawable(image))
            m_lock.showWebsiteIcon(contextRecord.key, *path, image);
        cardLog(QStringLiteral("website favicon refreshed contextId=") + contextRecord.id + QStringLiteral(" domain=")
                + domain + QStringLiteral(" path=") + *path);
    });
}

void WebsiteContextIcons::storeIconPath(const ContextRecord &contextRecord, const QString &iconPath)
{
    try {
        m_contexts.updateIconPath(contextRecord.id, iconPath);
    } catch (const std::exception &error) {
        cardLog(QStringLiteral("context.icon_path update failed contextId=") + contextRecord.id
                    + QStringLiteral(" error=") + errorText(error),
                TallowMarkDiagnosticsLevel::error);
        return;
    }
    m_storedContext.setIconPath(contextRecord.id, iconPath);
    cardLog(QStringLiteral("context.icon_path updated contextId=") + contextRecord.id + QStringLiteral(" path=") + iconPath);
}

} // namespace tallowmark
