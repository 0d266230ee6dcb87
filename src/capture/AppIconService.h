#pragma once

#include "capture/AppIconProvider.h"
#include "core/ActiveAppContext.h"
#include "platform/FileManager.h"
#include "platform/Logger.h"
#include "platform/Workspace.h"
#include "store/TallowMarkDiagnostics.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

namespace tallowmark {

struct ContextRecord;
class WebsiteIconService;

// Icons of applications and of stored contexts. Every live application icon is redrawn into a
// 128-pixel PNG in "AppIconCache"; the cache answers only when no live source does, and a letter
// icon stands in when nothing at all does.
class AppIconService final : public AppIconProvider {
public:
    static constexpr int iconSide = 128;

    AppIconService(FileManager &fileManager, Workspace &workspace, WebsiteIconService &websiteIconService);

    // Never null.
    QImage icon(const ActiveAppContext &app) override;
    // Nothing means the view draws its own fallback.
    std::optional<QImage> icon(const ContextRecord &record);

    // Empty when no folder could be found for it; nothing is cached then.
    const QString &cacheDirectory() const { return m_cacheDirectory; }

    static QString cacheKey(const ActiveAppContext &app);
    static QString sanitize(const QString &text);
    static std::optional<QByteArray> pngData(const QImage &image, QSize target);
    static QRectF aspectFitRect(QSizeF sourceSize, QSizeF targetSize);
    static QImage makeLetterIcon(const QString &name);

private:
    std::optional<QImage> normalizedCachedIcon(const QImage &image, const QString &key);
    // Scaled, saved under path (none: not saved) and read back as saved.
    std::optional<QImage> normalizedIcon(const QImage &image, const QString &path, const QString &key);
    std::optional<QImage> sourceAppIcon(const ContextRecord &record);
    static std::optional<QString> websiteDomain(const ContextRecord &record);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    FileManager &m_fileManager;
    Workspace &m_workspace;
    WebsiteIconService &m_websiteIconService;
    QString m_cacheDirectory;
    // The icon last normalised for each key and what it was made from: an app's icon, read again at
    // every switch to it, is scaled, encoded and saved only when it changed.
    struct Normalized {
        QImage source;
        QImage icon;
    };
    QHash<QString, Normalized> m_normalized;
    Logger m_logger{QStringLiteral("AppIcon")};
};

} // namespace tallowmark
