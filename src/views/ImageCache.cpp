#include "views/ImageCache.h"

#include "store/ImageDecoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

namespace tallowmark {

namespace {

constexpr qint64 retryAfterMs = 2000;

QImage readScaled(const QString &path, int maximumSide)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = ImageDecoding::readScaled(file, maximumSide);
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

ImageCache::ImageCache(int maximumSide, qint64 maximumBytes, QObject *parent)
    : QObject(parent)
    , m_maximumSide(maximumSide)
    , m_images(int(std::min<qint64>(maximumBytes / 1024, std::numeric_limits<int>::max())))
{
    m_pool.setMaxThreadCount(2);
    m_clock.start();
}

ImageCache::~ImageCache()
{
    m_pool.waitForDone();
}

std::optional<QImage> ImageCache::image(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    if (const QImage *cached = m_images.object(path))
        return *cached;
    if (m_loading.contains(path))
        return std::nullopt;
    const auto failed = m_failedAt.constFind(path);
    if (failed != m_failedAt.constEnd() && m_clock.elapsed() - *failed < retryAfterMs)
        return std::nullopt;

    m_loading.insert(path);
    const int side = m_maximumSide;
    QPointer<ImageCache> self(this);
    (void)QtConcurrent::run(&m_pool, [self, path, side] {
        const QImage image = readScaled(path, side);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, path, image] {
                if (self)
                    self->deliver(path, image);
            },
            Qt::QueuedConnection);
    });
    return std::nullopt;
}

bool ImageCache::hasFailed(const QString &path) const
{
    return m_failedAt.contains(path);
}

void ImageCache::deliver(const QString &path, const QImage &image)
{
    m_loading.remove(path);
    if (image.isNull()) {
        m_failedAt.insert(path, m_clock.elapsed());
    } else {
        m_failedAt.remove(path);
        const qint64 kilobytes = std::max<qint64>(1, image.sizeInBytes() / 1024);
        m_images.insert(path, new QImage(image), int(kilobytes));
    }
    emit imageLoaded(path);
}

void ImageCache::keepAtMost(qint64 bytes)
{
    // Lowering the bound drops the least recently used first.
    const qsizetype bound = m_images.maxCost();
    m_images.setMaxCost(qsizetype(std::clamp<qint64>(bytes / 1024, 0, bound)));
    m_images.setMaxCost(bound);
}

void ImageCache::waitForLoads()
{
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

} // namespace tallowmark

#include "moc_ImageCache.cpp"
