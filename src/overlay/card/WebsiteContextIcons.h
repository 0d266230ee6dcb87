#pragma once

#include "store/ContextRecord.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

namespace tallowmark {

class ContextLock;
class ContextRepository;
class StoredContext;
class WebsiteIconService;

// The favicons of website contexts: shown from the stored row or the cache as soon as the context's
// row is written, fetched or refreshed in the background, and kept in the row.
class WebsiteContextIcons final : public QObject {
    Q_OBJECT

public:
    WebsiteContextIcons(WebsiteIconService &icons, ContextRepository &contexts, StoredContext &storedContext,
                        ContextLock &lock, QObject *parent = nullptr);

    void repairIfNeeded(const ContextRecord &contextRecord, const QUrl &url, const QString &domain);

private:
    void refreshInBackground(const ContextRecord &contextRecord, const QString &domain);
    void storeIconPath(const ContextRecord &contextRecord, const QString &iconPath);

    WebsiteIconService &m_icons;
    ContextRepository &m_contexts;
    StoredContext &m_storedContext;
    ContextLock &m_lock;
};

} // namespace tallowmark
