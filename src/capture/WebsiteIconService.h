#pragma once

#include "core/GuardedCompletion.h"
#include "platform/FileManager.h"
#include "platform/HttpClient.h"
#include "platform/Logger.h"
#include "platform/UserDefaults.h"
#include "store/SettingsKey.h"
#include "store/TallowMarkDiagnostics.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tallowmark {

// One favicon per website domain, kept as a 128 px PNG in "FaviconCache" inside the application-support
// folder, fetched from a public favicon service when missing. The only writer of that folder.
// Cache reads never touch the network. Every operation runs on the main thread.
class WebsiteIconService final : public QObject {
    Q_OBJECT

public:
    struct Configuration {
        // The favicon service; requests go to its "/s2/favicons" with the keys domain and sz. Empty:
        // favicons are not fetched, only the cache is read.
        QUrl faviconServiceURL = defaultFaviconServiceURL();
        std::chrono::milliseconds requestTimeout{std::chrono::seconds(6)};
    };

    // Completions run on the main thread after the call has returned, and never once their context
    // object is gone. The path is the cached favicon file.
    using Completion = std::function<void(std::optional<QString> path)>;

    // Each saved link's domain goes to the favicon service. The settings file may name another one
    // (an http or https address) or turn fetching off (an empty text); absent, the built-in one.
    static inline const SettingsKey<QString> faviconServiceURLKey{"tallowmark.faviconServiceURL", QString()};

    static WebsiteIconService &shared();
    static QUrl defaultFaviconServiceURL();
    // The service the settings choose; empty when fetching is off. A value that is no http or https
    // address turns fetching off as well (and is logged): domains never go somewhere not meant.
    static QUrl faviconServiceURL(const UserDefaults &defaults);

    WebsiteIconService(FileManager &fileManager, HttpClient &httpClient, QObject *parent = nullptr);
    WebsiteIconService(FileManager &fileManager, HttpClient &httpClient, Configuration configuration,
                       QObject *parent = nullptr);

    // Empty when no folder could be found for it; nothing is cached then.
    QString cacheDirectory() const { return m_cacheDirectory; }

    // Present exactly when the cache file exists.
    std::optional<QString> cachedIconPath(const QString &domain) const;
    // The cached favicon when its file decodes to an image of positive size.
    std::optional<QImage> cachedIcon(const QString &domain) const;

    // The cached file, fetched first when it is missing or when a refresh is forced (at most once per
    // domain per run). Callers for a domain whose fetch is running join it.
    void fetchAndCacheFavicon(const QString &domain, bool forceRefresh, QObject *context, Completion completion);
    // The forced refresh that runs at most once per domain per run.
    void refreshFaviconIfNeeded(const QString &domain, QObject *context, Completion completion);

    // Normalised domains whose fetch has ended since start; never cleared.
    const QSet<QString> &refreshedDomainsThisSession() const { return m_refreshedDomainsThisSession; }

    // The cache file's name without ".png": the normalised domain in [a-z0-9.-], never empty.
    static QString sanitizedCacheFilename(const QString &domain);
    // The image drawn centred into a transparent square canvas, aspect kept, as PNG.
    static std::optional<QByteArray> normalizedPNGData(const QImage &image, QSize target);

private:
    using Waiter = GuardedCompletion<std::optional<QString>>;

    QString cacheFilePath(const QString &normalizedDomain) const;
    QUrl faviconRequestURL(const QString &normalizedDomain) const;
    void startFetch(const QString &normalizedDomain);
    void finishFetch(const QString &normalizedDomain, std::optional<QString> path);
    std::optional<QString> saveFavicon(const QString &normalizedDomain, const HttpResult &result);
    void completeLater(QObject *context, Completion completion, std::optional<QString> path);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    FileManager &m_fileManager;
    HttpClient &m_httpClient;
    Configuration m_configuration;
    QString m_cacheDirectory;
    Logger m_logger;
    QHash<QString, std::vector<Waiter>> m_inFlightFetches;
    QSet<QString> m_refreshedDomainsThisSession;
};

} // namespace tallowmark
