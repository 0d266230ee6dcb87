#pragma once

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <optional>

namespace tallowmark {

// Images from disk (thumbnails, favicons, stored images) for the views: decoded on worker threads,
// scaled down to a bounded side, and kept in a cache bounded in bytes, so painting never reads a
// file. A view asks for a path and repaints when imageLoaded names it. Main thread only.
class ImageCache final : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultMaximumSide = 512;
    static constexpr qint64 defaultMaximumBytes = 48LL * 1024 * 1024;

    explicit ImageCache(int maximumSide = defaultMaximumSide, qint64 maximumBytes = defaultMaximumBytes,
                        QObject *parent = nullptr);
    ~ImageCache() override;

    // The decoded image when it is cached. Otherwise nothing, and the file is read on a worker unless
    // a read is already running; a file that did not read is tried again only after a pause.
    std::optional<QImage> image(const QString &path);
    // True once a read of the path failed (the caller shows its placeholder).
    bool hasFailed(const QString &path) const;

    // What the decoded images held now take, and the most they may take.
    qint64 cachedBytes() const { return qint64(m_images.totalCost()) * 1024; }
    qint64 maximumBytes() const { return qint64(m_images.maxCost()) * 1024; }

    // Lets go of the decoded images beyond the most recently used `bytes` (all of them at 0), for a
    // window that closed; what is let go is read again when asked for.
    void keepAtMost(qint64 bytes);

    // Waits for every running read and delivers its result (tests and benchmarks).
    void waitForLoads();

signals:
    void imageLoaded(const QString &path);

private:
    void deliver(const QString &path, const QImage &image);

    QThreadPool m_pool;
    int m_maximumSide;
    QCache<QString, QImage> m_images;
    QSet<QString> m_loading;
    QHash<QString, qint64> m_failedAt; // ms on m_clock
    QElapsedTimer m_clock;
};

} // namespace tallowmark
